/*
 * Turns configuration text into checked records and back again. The text is parsed into a JSON
 * tree, and a Reader walks that tree from the root, choosing a value overload by each field's C++
 * type and a fields overload by each record's type. The first fault is kept in the Reader and
 * stops the rest of the walk, so a caller gets either a whole configuration or one reason. An
 * override is merged into the tree rather than into the records, and the tree is then read a
 * second time, so overridden values pass the same checks. Writing uses the same key names as
 * reading.
 */
#include "game/config/GameConfigDocument.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Quenlit::Glyphwell {

namespace {

// The phrases carry their article because they are put straight into error sentences. Signed and
// unsigned integers share one phrase, as the difference is the parser's and means nothing to
// whoever wrote the document.
const char* typeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
        default:
            return "an unsupported value";
    }
}

// Walks one document and remembers the first fault with the path of the key that holds it.
class Reader {
  public:
    // An empty error_ is the sole sign of success, so a message must never be empty.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Later faults are dropped, so the message names the one met first. A list in place of the
    // override text, for example, gives "androidOverride: expected a string, found an array". An
    // empty path stands for the root.
    void fail(const std::string& path, const std::string& expected, const Json& value) {
        if (!failed())
            error_ = (path.empty() ? "the document" : path) + ": expected " + expected + ", found " +
                     typeName(value);
    }

    // Leaves out untouched on failure. bool is excluded because it is an integral type too and
    // would otherwise compete with its own overload below.
    template <typename Int>
    void value(const Json& v, const std::string& path, Int& out) requires std::is_integral_v<Int> &&
        (!std::is_same_v<Int, bool>) {
        const char* expected = sizeof(Int) == 4 ? "an int32 integer" : "an int64 integer";
        // This test must come before is_number_integer, which is also true for unsigned values: a
        // figure above the int64 maximum would wrap to a negative one if it were fetched as int64.
        if (v.is_number_unsigned()) {
            const auto n = v.get<std::uint64_t>();
            // For an int32 field, 2147483647 passes and 3000000000 is refused instead of being cut
            // down by the cast.
            if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
                return fail(path, expected, v);
            out = static_cast<Int>(n);
        } else if (v.is_number_integer()) {
            const auto n = v.get<std::int64_t>();
            if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) {
                return fail(path, expected, v);
            }
            out = static_cast<Int>(n);
        } else if (v.is_number_float()) {
            // 120.0 is an integer written loosely; 120.5 is not.
            const double d = v.get<double>();
            // The upper bound is written as minus the minimum because that is a power of two,
            // which a double holds exactly; the int64 maximum would round up to 2^63 and let that
            // value through to an overflowing cast. For int32, 2147483647.0 passes and
            // 2147483648.0 does not. Integers too large for uint64 also arrive here, since the
            // parser stores them as floating point.
            if (!std::isfinite(d) || d != std::floor(d) ||
                d < static_cast<double>(std::numeric_limits<Int>::min()) ||
                d >= -static_cast<double>(std::numeric_limits<Int>::min())) {
                return fail(path, expected, v);
            }
            out = static_cast<Int>(d);
        } else {
            fail(path, expected, v);
        }
    }

    // Strict on purpose of type: 0, 1 and "true" are refused, not converted.
    void value(const Json& v, const std::string& path, bool& out) {
        if (!v.is_boolean()) return fail(path, "a boolean", v);
        out = v.get<bool>();
    }

    // As a non-template this wins over the record overload, which would also accept std::string
    // because it is a class type.
    void value(const Json& v, const std::string& path, std::string& out) {
        if (!v.is_string()) return fail(path, "a string", v);
        out = v.get<std::string>();
    }

    // A list in the document replaces the default list instead of adding to it. Elements do not
    // pass through key, so a null element is a fault here, not a missing value. Paths gain the
    // index, as in "DailyPuzzleConfigData.StreakCoins[2]".
    template <typename T>
    void value(const Json& v, const std::string& path, std::vector<T>& out) {
        if (!v.is_array()) return fail(path, "an array", v);
        out.clear();
        // Stops after the first bad element. That element is still pushed, which does no harm
        // because ReadGameConfig drops the whole configuration on failure.
        for (std::size_t i = 0; i < v.size() && !failed(); ++i) {
            T item{};
            value(v[i], path + "[" + std::to_string(i) + "]", item);
            out.push_back(std::move(item));
        }
    }

    // Reached through key when the value is present and not null, so a record that is there but
    // has no keys, {}, still sets the optional. The item starts from T's own defaults, not from
    // what out held before.
    template <typename T>
    void value(const Json& v, const std::string& path, std::optional<T>& out) {
        T item{};
        value(v, path, item);
        out = std::move(item);
    }

    // A record: created with its defaults, then filled from the keys that are present.
    template <typename Record>
    void value(const Json& v, const std::string& path, Record& out) requires std::is_class_v<Record> {
        if (!v.is_object()) return fail(path, "an object", v);
        fields(v, path, out);
    }

    // One key of an object; a missing key or a null keeps the default.
    template <typename T>
    void key(const Json& object, const std::string& path, const char* name, T& out) {
        // This early return lets the fields functions list their keys one after another without
        // testing for failure between them.
        if (failed()) return;
        auto found = object.find(name);
        if (found == object.end() || found->is_null()) return;
        // Root keys stand alone in the path and deeper ones are joined with dots, as in
        // "GamePlayConfigData.DailyBonus.Min".
        value(*found, path.empty() ? std::string(name) : path + "." + name, out);
    }

    // Each fields overload maps one record's keys to its members. A name must match the one ToJson
    // writes: unknown keys are ignored, so a mismatch raises no error and the field just keeps its
    // default.
    void fields(const Json& o, const std::string& p, GameConfig::BonusRange& r) {
        key(o, p, "Min", r.Min);
        key(o, p, "Max", r.Max);
    }
    void fields(const Json& o, const std::string& p, GameConfig::GameData& d) {
        key(o, p, "AppBranchLink", d.AppBranchLink);
        key(o, p, "ShowMoreGameLink", d.ShowMoreGameLink);
        key(o, p, "MoreGameLink", d.MoreGameLink);
        key(o, p, "MarlowPromotionalLink", d.MarlowPromotionalLink);
        key(o, p, "KestrelPromotionalLink", d.KestrelPromotionalLink);
        key(o, p, "PrivacyPolicyLink", d.PrivacyPolicyLink);
        key(o, p, "MaximumInvitesAtATime", d.MaximumInvitesAtATime);
        key(o, p, "InvitesFriendPageSize", d.InvitesFriendPageSize);
        key(o, p, "FirstFBLoginAfterLevel", d.FirstFBLoginAfterLevel);
        key(o, p, "RateUsAfterLevelInterval", d.RateUsAfterLevelInterval);
        key(o, p, "RatingCoinReward", d.RatingCoinReward);
        key(o, p, "RatingDialogText", d.RatingDialogText);
        key(o, p, "FBLoginPromptTimeSeconds", d.FBLoginPromptTimeSeconds);
        key(o, p, "FBLoginBonus", d.FBLoginBonus);
    }
    // The spellings in the strings, such as "InitialCoinDeposite" here and "StepRepeateTime"
    // below, belong to the document format. Changing one would make existing documents fall back
    // to the default for that field.
    void fields(const Json& o, const std::string& p, GameConfig::GamePlayConfig& g) {
        key(o, p, "InitialCoinDeposite", g.InitialCoinDeposite);
        key(o, p, "HintCoins", g.HintCoins);
        key(o, p, "DailyBonus", g.DailyBonus);
        key(o, p, "DailyBonusTimeSeconds", g.DailyBonusTimeSeconds);
        key(o, p, "LevelCount", g.LevelCount);
        key(o, p, "AskAFriendAfterLevel", g.AskAFriendAfterLevel);
        key(o, p, "FirstDailySpinAfterLevel", g.FirstDailySpinAfterLevel);
        key(o, p, "ThemeDialogAfterLevel", g.ThemeDialogAfterLevel);
        key(o, p, "PrizeBoxAfterLevel", g.PrizeBoxAfterLevel);
        key(o, p, "BonusStarWord", g.BonusStarWord);
    }
    void fields(const Json& o, const std::string& p, GameConfig::BonusWordConfig& b) {
        key(o, p, "Enabled", b.Enabled);
        key(o, p, "WordCountStart", b.WordCountStart);
        key(o, p, "WordCountMax", b.WordCountMax);
        key(o, p, "WordCountAdderStep", b.WordCountAdderStep);
        key(o, p, "StepRepeateTime", b.StepRepeateTime);
        key(o, p, "CoinBonusStart", b.CoinBonusStart);
        key(o, p, "CoinBonusAdderStep", b.CoinBonusAdderStep);
        key(o, p, "AdditionalBonusStart", b.AdditionalBonusStart);
        key(o, p, "AdditionalBonusAdderStep", b.AdditionalBonusAdderStep);
    }
    void fields(const Json& o, const std::string& p, GameConfig::ChapterBonus& c) {
        key(o, p, "Chapter", c.Chapter);
        key(o, p, "Bonus", c.Bonus);
    }
    void fields(const Json& o, const std::string& p, GameConfig::ChapterLevelMap& m) {
        // The range check that follows runs on the default too when the key is absent, and its
        // o.at call throws for an absent key, so the record's default must stay between 0 and
        // MAX_CHAPTERS.
        key(o, p, "ChapterUpTo", m.ChapterUpTo);
        // The level loader builds one map entry per chapter up to the last ChapterUpTo, so a hostile
        // or mistyped figure (two billion) would exhaust memory; no game has more chapters than this.
        if (!failed() && (m.ChapterUpTo < 0 || m.ChapterUpTo > MAX_CHAPTERS))
            fail(p + ".ChapterUpTo", "a chapter number from 0 to " + std::to_string(MAX_CHAPTERS),
                 o.at("ChapterUpTo"));
        key(o, p, "Levels", m.Levels);
    }
    void fields(const Json& o, const std::string& p, GameConfig::ChapterConfig& c) {
        key(o, p, "ChapterBonusList", c.ChapterBonusList);
        key(o, p, "ChapterLevelMapData", c.ChapterLevelMapData);
    }
    void fields(const Json& o, const std::string& p, GameConfig::DailyPuzzleConfig& d) {
        key(o, p, "StreakCoins", d.StreakCoins);
        key(o, p, "PastDayCoins", d.PastDayCoins);
        // The checks below look at both fields together, so they wait until both have been read
        // without a fault; otherwise they would judge half-read values.
        if (failed()) return;
        const bool negative = d.PastDayCoins < 0 || std::any_of(d.StreakCoins.begin(), d.StreakCoins.end(),
                                                                [](std::int64_t c) { return c < 0; });
        // Defaults are judged as well as values from the document. [10, 20] with PastDayCoins 5
        // passes, while [] or [10, -5] fails. The fault is reported against the whole record,
        // since either field may be the cause.
        if (d.StreakCoins.empty() || negative)
            fail(p, "StreakCoins with at least one entry and no negative coins", o);
    }
    // The order of these calls decides which fault is reported when a document has several. The
    // overrides are read here as plain text; ParseGameConfigText parses and applies
    // androidOverride afterwards.
    void fields(const Json& o, const std::string& p, GameConfig& g) {
        key(o, p, "iOSOverride", g.iOSOverride);
        key(o, p, "androidOverride", g.androidOverride);
        key(o, p, "GameDataConfig", g.GameDataConfig);
        key(o, p, "GamePlayConfigData", g.GamePlayConfigData);
        key(o, p, "BonusWordConfigData", g.BonusWordConfigData);
        key(o, p, "ChapterConfigData", g.ChapterConfigData);
        key(o, p, "DailyPuzzleConfigData", g.DailyPuzzleConfigData);
    }

  private:
    std::string error_;
};

// A braced list of pairs that each start with a string becomes a JSON object, not an array of
// arrays. ToJson relies on the same rule throughout.
Json toJson(const GameConfig::BonusRange& r) {
    return Json{{"Min", r.Min}, {"Max", r.Max}};
}

}  // namespace

// error is written on failure and left as it was on success, so callers must test the result and
// not the message.
std::optional<Json> ParseJsonObject(std::string_view text, std::string& error) {
    bool tooDeep = false;
    // The callback sees every value with its depth; a document deeper than any configuration is refused
    // before anything recursive (merge, conversion) walks it.
    Json::parser_callback_t limitDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > MAX_CONFIG_DEPTH) tooDeep = true;
        // Returning false discards a value but does not stop the parser. As tooDeep stays set,
        // everything that follows is discarded too and the tree does not go on growing.
        return !tooDeep;
    };
    Json document = Json::parse(text.begin(), text.end(), limitDepth, /*allow_exceptions=*/false);
    // Tested first because the discarding above can leave a result that looks like bad JSON or a
    // wrong root type, which would hide the real reason.
    if (tooDeep) {
        error = "the document is nested deeper than " + std::to_string(MAX_CONFIG_DEPTH) + " levels";
        return std::nullopt;
    }
    if (document.is_discarded()) {
        error = "the text is not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = std::string("the document is ") + typeName(document) + ", not a JSON object";
        return std::nullopt;
    }
    return document;
}

// For example, {"a": {"x": 1}, "l": [1, 2]} merged with {"a": {"y": 2}, "l": [3]} gives {"a":
// {"x": 1, "y": 2}, "l": [1, 2, 3]}. The two arguments must be separate trees, because base grows
// while overlay is being iterated. If either is not an object, nothing happens.
void MergeJson(Json& base, const Json& overlay) {
    if (!base.is_object() || !overlay.is_object()) return;
    for (const auto& [name, value] : overlay.items()) {
        // An overlay therefore cannot remove a key or reset it to its default by giving null.
        if (value.is_null()) continue;
        auto found = base.find(name);
        if (found == base.end()) {
            base[name] = value;
        } else if (found->is_object() && value.is_object()) {
            // The recursion goes no deeper than the shallower tree, which ParseJsonObject keeps
            // within MAX_CONFIG_DEPTH.
            MergeJson(*found, value);
        } else if (found->is_array() && value.is_array()) {
            // Duplicates are kept, and an overlay can lengthen a list but not shorten or replace
            // it.
            for (const auto& element : value) found->push_back(element);
        } else {
            *found = value;
        }
    }
}

// The empty path marks the root. A fault discards the partly filled config, so callers never
// receive a mixture of read values and defaults left by an aborted walk.
std::optional<GameConfig> ReadGameConfig(const Json& document, std::string& error) {
    Reader reader;
    GameConfig config;
    reader.value(document, "", config);
    if (reader.failed()) {
        error = reader.error();
        return std::nullopt;
    }
    return config;
}

std::optional<GameConfig> ParseGameConfigText(std::string_view text, std::string& error) {
    auto document = ParseJsonObject(text, error);
    if (!document) return std::nullopt;
    // The document must be valid by itself before its override is looked at: an override cannot
    // repair a value of the wrong type, because this first read already fails on it.
    auto config = ReadGameConfig(*document, error);
    if (!config) return std::nullopt;
    if (!config->androidOverride.empty()) {
        // A separate message lets the prefix below tell a fault in the override text from one in
        // the document around it.
        std::string overrideError;
        auto overlay = ParseJsonObject(config->androidOverride, overrideError);
        if (!overlay) {
            error = "androidOverride: " + overrideError;
            return std::nullopt;
        }
        MergeJson(*document, *overlay);
        // Reads again from fresh defaults, so merged values get the same type and range checks. If
        // the overlay has an androidOverride key of its own, that text ends up in the result but
        // is not applied, which rules out a chain of overrides.
        config = ReadGameConfig(*document, error);
        if (!config) return std::nullopt;
    }
    // Checked after the merge, so the override may supply a record the document lacks. A null
    // record counts as absent, and the first one missing in this order is named.
    for (auto [present, name] : {std::pair{config->GamePlayConfigData.has_value(), "GamePlayConfigData"},
                                 std::pair{config->BonusWordConfigData.has_value(), "BonusWordConfigData"},
                                 std::pair{config->ChapterConfigData.has_value(), "ChapterConfigData"}}) {
        if (!present) {
            error = std::string("the document has no ") + name;
            return std::nullopt;
        }
    }
    return config;
}

// ordered_json keeps keys in the order they are inserted, so the order of these statements is the
// order of the output. Reading back does not depend on it, since key looks names up.
Json ToJson(const GameConfig& config) {
    Json out;
    out["iOSOverride"] = config.iOSOverride;
    out["androidOverride"] = config.androidOverride;
    const auto& d = config.GameDataConfig;
    out["GameDataConfig"] = Json{{"AppBranchLink", d.AppBranchLink},
                                 {"ShowMoreGameLink", d.ShowMoreGameLink},
                                 {"MoreGameLink", d.MoreGameLink},
                                 {"MarlowPromotionalLink", d.MarlowPromotionalLink},
                                 {"KestrelPromotionalLink", d.KestrelPromotionalLink},
                                 {"PrivacyPolicyLink", d.PrivacyPolicyLink},
                                 {"MaximumInvitesAtATime", d.MaximumInvitesAtATime},
                                 {"InvitesFriendPageSize", d.InvitesFriendPageSize},
                                 {"FirstFBLoginAfterLevel", d.FirstFBLoginAfterLevel},
                                 {"RateUsAfterLevelInterval", d.RateUsAfterLevelInterval},
                                 {"RatingCoinReward", d.RatingCoinReward},
                                 {"RatingDialogText", d.RatingDialogText},
                                 {"FBLoginPromptTimeSeconds", d.FBLoginPromptTimeSeconds},
                                 {"FBLoginBonus", d.FBLoginBonus}};
    if (const auto& g = config.GamePlayConfigData) {
        Json play{{"InitialCoinDeposite", g->InitialCoinDeposite}, {"HintCoins", g->HintCoins}};
        // Inserted between the other keys to hold its place in the output. When it is absent the
        // key is left out altogether.
        if (g->DailyBonus) play["DailyBonus"] = toJson(*g->DailyBonus);
        play["DailyBonusTimeSeconds"] = g->DailyBonusTimeSeconds;
        play["LevelCount"] = g->LevelCount;
        play["AskAFriendAfterLevel"] = g->AskAFriendAfterLevel;
        play["FirstDailySpinAfterLevel"] = g->FirstDailySpinAfterLevel;
        play["ThemeDialogAfterLevel"] = g->ThemeDialogAfterLevel;
        play["PrizeBoxAfterLevel"] = g->PrizeBoxAfterLevel;
        if (g->BonusStarWord) play["BonusStarWord"] = *g->BonusStarWord;
        out["GamePlayConfigData"] = std::move(play);
    }
    if (const auto& b = config.BonusWordConfigData) {
        out["BonusWordConfigData"] = Json{{"Enabled", b->Enabled},
                                          {"WordCountStart", b->WordCountStart},
                                          {"WordCountMax", b->WordCountMax},
                                          {"WordCountAdderStep", b->WordCountAdderStep},
                                          {"StepRepeateTime", b->StepRepeateTime},
                                          {"CoinBonusStart", b->CoinBonusStart},
                                          {"CoinBonusAdderStep", b->CoinBonusAdderStep},
                                          {"AdditionalBonusStart", b->AdditionalBonusStart},
                                          {"AdditionalBonusAdderStep", b->AdditionalBonusAdderStep}};
    }
    if (const auto& daily = config.DailyPuzzleConfigData)
        out["DailyPuzzleConfigData"] =
            Json{{"StreakCoins", daily->StreakCoins}, {"PastDayCoins", daily->PastDayCoins}};
    if (const auto& c = config.ChapterConfigData) {
        // Starts as an object because a default Json is null. With neither list present, null
        // would be read back as a missing record and ParseGameConfigText would refuse the
        // document; {} is read as present.
        Json chapters = Json::object();
        if (c->ChapterBonusList) {
            // An explicit array keeps an empty list as []. Without it the value would be null, and
            // reading back would treat the list as absent.
            Json list = Json::array();
            for (const auto& entry : *c->ChapterBonusList) {
                Json item{{"Chapter", entry.Chapter}};
                if (entry.Bonus) item["Bonus"] = toJson(*entry.Bonus);
                list.push_back(std::move(item));
            }
            chapters["ChapterBonusList"] = std::move(list);
        }
        if (c->ChapterLevelMapData) {
            Json list = Json::array();
            for (const auto& entry : *c->ChapterLevelMapData) {
                list.push_back(Json{{"ChapterUpTo", entry.ChapterUpTo}, {"Levels", entry.Levels}});
            }
            chapters["ChapterLevelMapData"] = std::move(list);
        }
        out["ChapterConfigData"] = std::move(chapters);
    }
    return out;
}

}  // namespace Quenlit::Glyphwell
