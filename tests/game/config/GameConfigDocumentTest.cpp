// Reading the configuration document: defaults, types, the override merge and the built-in copy.
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <sstream>

#include "game/config/GameConfigDocument.h"

using namespace Quenlit::Glyphwell;

namespace {

// A file that cannot be opened gives an empty string and no error, because nothing is copied from
// the closed buffer. The built-in copy's test therefore asserts that the text is not empty before
// parsing it, so a wrong assets folder shows up as that and not as bad JSON.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The smallest document the game accepts: the three records it reads without checking.
Json minimalDocument() {
    // The reject helpers below start from this document and spoil one thing in it. It has to stay
    // acceptable by itself, or their cases would be refused for a reason other than the one they
    // test.
    return Json{{"GamePlayConfigData", Json::object()},
                {"BonusWordConfigData", Json::object()},
                {"ChapterConfigData", Json::object()}};
}

// Uses EXPECT because a gtest ASSERT returns without a value and cannot stand in a function that
// returns one. After a refusal the test has already failed but carries on with a default
// GameConfig, so look at the first message, which holds the parser's reason.
GameConfig parseOrFail(const Json& document) {
    std::string error;
    auto config = ParseGameConfigText(document.dump(), error);
    EXPECT_TRUE(config.has_value()) << error;
    return config.value_or(GameConfig{});
}

// Every key of `shape` (at every depth, into the first element of arrays) is present in `document`.
void expectSameKeys(const Json& shape, const Json& document, const std::string& path) {
    // Walks the shape and looks each key up in the document. The path grows with the depth for the
    // messages: a key missing from a chapter map entry is reported as
    // ChapterConfigData.ChapterLevelMapData[].ChapterUpTo.
    for (const auto& [name, value] : shape.items()) {
        auto found = document.find(name);
        // Has to be an ASSERT, since found is dereferenced below. It leaves just this call: the
        // callers higher up go on to their next key, so one run can report several missing keys.
        ASSERT_NE(found, document.end()) << "built-in copy lacks " << path << name;
        if (value.is_object()) expectSameKeys(value, *found, path + name + ".");
        if (value.is_array() && !value.empty() && value.front().is_object()) {
            // The shape's first element stands for the whole list, and all the document's elements
            // are compared with it, so a key left out of a later entry is found too.
            for (const auto& element : *found) expectSameKeys(value.front(), element, path + name + "[].");
        }
    }
    // The opposite direction, at this depth; the recursion above repeats it for nested records.
    // The parser accepts unknown keys, so a misspelt key in the file would otherwise go unnoticed
    // while its default was used.
    for (const auto& [name, value] : document.items()) {
        EXPECT_TRUE(shape.contains(name))
            << "built-in copy has a key the game does not read: " << path << name;
    }
}

TEST(BuiltInGameConfigTest, ParsesAndHoldsEveryKeyWithPlayableValues) {
    const std::string text = readFile(std::string(GLW_ASSETS_DIR) + "/config/game-config.json");
    ASSERT_FALSE(text.empty());
    std::string error;
    auto config = ParseGameConfigText(text, error);
    ASSERT_TRUE(config.has_value()) << error;

    // The raw text is parsed a second time because the config already has defaults in place of
    // absent keys. Comparing its full key set with the untouched JSON shows which keys the file
    // itself leaves out.
    std::string ignored;
    const Json document = *ParseJsonObject(text, ignored);
    expectSameKeys(ToJson(*config), document, "");

    const auto& play = *config->GamePlayConfigData;
    EXPECT_EQ(play.LevelCount, 2000);
    ASSERT_TRUE(play.DailyBonus.has_value());
    EXPECT_GE(play.DailyBonus->Min, 0);
    EXPECT_LE(play.DailyBonus->Max, 999);  // three reels of digits
    EXPECT_LE(play.DailyBonus->Min, play.DailyBonus->Max);
    ASSERT_TRUE(play.BonusStarWord.has_value());
    EXPECT_FALSE(play.BonusStarWord->empty());

    const auto& chapters = *config->ChapterConfigData;
    ASSERT_TRUE(chapters.ChapterBonusList.has_value());
    EXPECT_FALSE(chapters.ChapterBonusList->empty());
    for (const auto& bonus : *chapters.ChapterBonusList) {
        ASSERT_TRUE(bonus.Bonus.has_value());
        EXPECT_LE(bonus.Bonus->Min, bonus.Bonus->Max);
    }
    ASSERT_TRUE(chapters.ChapterLevelMapData.has_value());
    const auto& map = *chapters.ChapterLevelMapData;
    ASSERT_FALSE(map.empty());
    // ChapterUpTo is a running chapter number and Levels is the count per chapter, so an entry
    // covers the chapters after the previous entry's end. Entries of up to 2 with 5 levels and up
    // to 10 with 20 levels would give 2 * 5 + 8 * 20 = 170 levels.
    int levels = 0, previous = 0;
    for (const auto& entry : map) {
        // Starting from 0, this also requires the first entry to cover at least one chapter. An
        // entry that did not climb would add nothing to the sum, or subtract from it.
        EXPECT_GT(entry.ChapterUpTo, previous) << "chapter map entries must climb";
        EXPECT_GT(entry.Levels, 0);
        levels += (entry.ChapterUpTo - previous) * entry.Levels;
        previous = entry.ChapterUpTo;
    }
    EXPECT_EQ(levels, play.LevelCount) << "the chapter map must describe exactly the game's levels";
    // The comparison is strict, so a map with a single entry fails here as well: it would be
    // compared with itself.
    EXPECT_LT(map.front().Levels, map.back().Levels) << "the first chapters are the short ones";
}

TEST(GameConfigDocumentTest, MissingRecordsAndKeysKeepTheirDefaults) {
    Json document = minimalDocument();
    document["GamePlayConfigData"] = Json{{"LevelCount", 500}};
    document["BonusWordConfigData"] = Json{{"WordCountStart", 3}};
    const GameConfig config = parseOrFail(document);

    // Compares the whole absent record with a default-constructed one, which covers fields not
    // listed here. The literals that follow pin the defaults themselves, so changing one in the
    // struct fails this test.
    EXPECT_EQ(ToJson(config)["GameDataConfig"], ToJson(GameConfig{})["GameDataConfig"]);
    EXPECT_EQ(config.GameDataConfig.RatingCoinReward, 200);
    EXPECT_EQ(config.GameDataConfig.FBLoginBonus, 500);
    EXPECT_EQ(config.GameDataConfig.RatingDialogText, "Rate us and get 200 FREE COINS");
    EXPECT_NE(config.GameDataConfig.PrivacyPolicyLink.find("/content/glw/docs/privacy.html"),
              std::string::npos);

    EXPECT_EQ(config.GamePlayConfigData->LevelCount, 500);
    EXPECT_EQ(config.GamePlayConfigData->HintCoins, 120);
    EXPECT_EQ(config.GamePlayConfigData->InitialCoinDeposite, 200);
    // These fields have no default value to fall back on: an absent key leaves them empty, and a
    // reader has to check before dereferencing.
    EXPECT_FALSE(config.GamePlayConfigData->DailyBonus.has_value());
    EXPECT_FALSE(config.GamePlayConfigData->BonusStarWord.has_value());
    EXPECT_EQ(config.BonusWordConfigData->WordCountStart, 3);
    EXPECT_EQ(config.BonusWordConfigData->WordCountMax, 50);
    EXPECT_EQ(config.BonusWordConfigData->StepRepeateTime, 2);
    EXPECT_FALSE(config.ChapterConfigData->ChapterLevelMapData.has_value());
}

TEST(GameConfigDocumentTest, TheDailyPuzzleTableIsReadWithItsDefaultsAndWrittenBack) {
    EXPECT_FALSE(parseOrFail(minimalDocument()).DailyPuzzleConfigData);
    Json document = minimalDocument();
    document["DailyPuzzleConfigData"] = {{"StreakCoins", {10, 20}}};
    const GameConfig config = parseOrFail(document);
    ASSERT_TRUE(config.DailyPuzzleConfigData);
    EXPECT_EQ(config.DailyPuzzleConfigData->StreakCoins, (std::vector<std::int64_t>{10, 20}));
    // The struct's own default is the reference here, while the written-back JSON below pins the
    // number, 25.
    EXPECT_EQ(config.DailyPuzzleConfigData->PastDayCoins, GameConfig::DailyPuzzleConfig{}.PastDayCoins);
    EXPECT_EQ(ToJson(config)["DailyPuzzleConfigData"],
              (Json{{"StreakCoins", {10, 20}}, {"PastDayCoins", 25}}));
}

TEST(GameConfigDocumentTest, UnknownKeysNullsAndWholeFloatsAreAccepted) {
    Json document = minimalDocument();
    document["SomethingNew"] = Json{{"x", 1}};
    // 90.0 is stored as a float but has no fraction, so it is taken as the integer 90; the reject
    // cases below show 1.5 refused for the same key. A null counts as an absent key: the optional
    // stays empty and the integer keeps its default of 500.
    document["GamePlayConfigData"] = Json{{"HintCoins", 90.0}, {"DailyBonus", nullptr}, {"Extra", "y"}};
    document["GameDataConfig"] = Json{{"FBLoginBonus", nullptr}, {"ShowMoreGameLink", false}};
    const GameConfig config = parseOrFail(document);
    EXPECT_EQ(config.GamePlayConfigData->HintCoins, 90);
    EXPECT_FALSE(config.GamePlayConfigData->DailyBonus.has_value());
    EXPECT_EQ(config.GameDataConfig.FBLoginBonus, 500);
    EXPECT_FALSE(config.GameDataConfig.ShowMoreGameLink);
}

TEST(GameConfigDocumentTest, AndroidOverrideReplacesValuesAppendsListsAndLeavesTheRest) {
    Json base = Json::parse(readFile(std::string(GLW_ASSETS_DIR) + "/config/game-config.json"));
    const GameConfig before = parseOrFail(base);

    // The override is JSON text inside a string, hence the dump: the outer document sees a plain
    // string, and that string is parsed and merged afterwards. An override given as a number is
    // refused below.
    base["androidOverride"] =
        Json{{"GamePlayConfigData", {{"HintCoins", 60}, {"BonusStarWord", {200, 300}}}},
             {"GameDataConfig", {{"FBLoginBonus", nullptr}, {"MoreGameLink", "https://x/"}}}}
            .dump();
    // Must have no effect. If this override were merged as well, HintCoins could come out as 1
    // instead of 60.
    base["iOSOverride"] = Json{{"GamePlayConfigData", {{"HintCoins", 1}}}}.dump();
    const GameConfig after = parseOrFail(base);

    EXPECT_EQ(after.GamePlayConfigData->HintCoins, 60);
    std::vector<std::int32_t> stars = *before.GamePlayConfigData->BonusStarWord;
    stars.insert(stars.end(), {200, 300});
    EXPECT_EQ(*after.GamePlayConfigData->BonusStarWord, stars);
    EXPECT_EQ(after.GameDataConfig.FBLoginBonus, before.GameDataConfig.FBLoginBonus);
    EXPECT_EQ(after.GameDataConfig.MoreGameLink, "https://x/");

    // Everything the override does not name is as it was.
    Json expected = ToJson(before);
    // The expected document is the earlier one with three edits, so a change to any other written
    // field fails the comparison.
    expected["GamePlayConfigData"]["HintCoins"] = 60;
    expected["GamePlayConfigData"]["BonusStarWord"] = stars;
    expected["GameDataConfig"]["MoreGameLink"] = "https://x/";
    Json actual = ToJson(after);
    // The two documents were given different override texts, so these keys are left out of the
    // comparison. Erasing a key that is not there does nothing.
    actual.erase("androidOverride");
    actual.erase("iOSOverride");
    expected.erase("androidOverride");
    expected.erase("iOSOverride");
    EXPECT_EQ(actual, expected);
}

// The three documents are JSON texts. They are parsed before comparing, so spacing in the table
// does not matter.
struct MergeCase {
    const char* name;
    const char* base;
    const char* overlay;
    const char* expected;
};

TEST(GameConfigDocumentTest, MergeFollowsTheLibraryRules) {
    // Lists are joined without removing duplicates: [1,2] with [2,3] gives [1,2,2,3]. A null in
    // the overlay cannot delete or blank a value, and when the kinds differ the overlay's value
    // wins outright.
    const std::vector<MergeCase> cases = {
        {"value replaces", R"({"a":1,"b":2})", R"({"a":3})", R"({"a":3,"b":2})"},
        {"new key added", R"({"a":1})", R"({"b":2})", R"({"a":1,"b":2})"},
        {"objects merge at every depth", R"({"o":{"p":{"x":1,"y":2}}})", R"({"o":{"p":{"y":5,"z":6}}})",
         R"({"o":{"p":{"x":1,"y":5,"z":6}}})"},
        {"arrays append", R"({"l":[1,2]})", R"({"l":[2,3]})", R"({"l":[1,2,2,3]})"},
        {"arrays of objects append", R"({"l":[{"a":1}]})", R"({"l":[{"a":2}]})",
         R"({"l":[{"a":1},{"a":2}]})"},
        {"null ignored", R"({"a":1,"o":{"b":2}})", R"({"a":null,"o":{"b":null}})", R"({"a":1,"o":{"b":2}})"},
        {"object over value replaces", R"({"a":1})", R"({"a":{"b":2}})", R"({"a":{"b":2}})"},
        {"value over object replaces", R"({"a":{"b":2}})", R"({"a":7})", R"({"a":7})"},
        {"array over value replaces", R"({"a":"x"})", R"({"a":[1]})", R"({"a":[1]})"},
        {"empty overlay", R"({"a":1})", R"({})", R"({"a":1})"},
    };
    for (const auto& c : cases) {
        Json base = Json::parse(c.base);
        // The merge changes its first argument in place, which is why each case parses a new base.
        MergeJson(base, Json::parse(c.overlay));
        EXPECT_EQ(base, Json::parse(c.expected)) << c.name;
    }
}

struct RejectCase {
    const char* name;
    // Owns its text because several cases build it from temporaries; the two pointers refer to
    // string literals, which outlive the test run.
    std::string text;
    const char* reasonPart;  // the reason names what is wrong
    friend void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }
};

class GameConfigRejectTest : public ::testing::TestWithParam<RejectCase> {};

// The reason is matched as a substring, so the wording around it may change. A document refused
// for some other reason still fails its case.
TEST_P(GameConfigRejectTest, BadDocumentsAreRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(ParseGameConfigText(GetParam().text, error).has_value());
    EXPECT_NE(error.find(GetParam().reasonPart), std::string::npos) << error;
}

// Replaces the whole play record, so the given value is the one defect and the other two required
// records remain.
std::string withPlay(const Json& play) {
    Json document = minimalDocument();
    document["GamePlayConfigData"] = play;
    return document.dump();
}

std::string without(const char* record) {
    Json document = minimalDocument();
    document.erase(record);
    return document.dump();
}

std::string withDaily(const Json& daily) {
    Json document = minimalDocument();
    document["DailyPuzzleConfigData"] = daily;
    return document.dump();
}

// The overlay is stored as it is, without parsing, so broken text such as {oops still sits in a
// valid outer document and the refusal has to come from reading the override.
std::string withOverride(const std::string& overlay) {
    Json document = minimalDocument();
    document["androidOverride"] = overlay;
    return document.dump();
}

// Some cases also fix the order of the checks. The 100 nested lists are not an object either, yet
// the depth must be the reason given, and the documents for ShowMoreGameLink and the numeric
// override lack the required records, yet the wrong type must be reported. The number limits
// differ by field: 3000000000 exceeds the int32 maximum of 2147483647, while 1e30 is whole but
// exceeds the int64 maximum of about 9.2e18.
INSTANTIATE_TEST_SUITE_P(
    Documents, GameConfigRejectTest,
    ::testing::Values(
        RejectCase{"empty", "", "not valid JSON"}, RejectCase{"html", "<html>502</html>", "not valid JSON"},
        RejectCase{"truncated", R"({"GamePlayConfigData": {)", "not valid JSON"},
        RejectCase{"array", "[1,2]", "not a JSON object"},
        RejectCase{"string", R"("config")", "not a JSON object"},
        RejectCase{"deep", std::string(100, '[') + std::string(100, ']'), "deeper"},
        RejectCase{"deep object", withPlay(Json::parse(std::string(50, '[') + std::string(50, ']'))),
                   "deeper"},
        RejectCase{"text for integer", withPlay({{"HintCoins", "120"}}), "GamePlayConfigData.HintCoins"},
        RejectCase{"fraction", withPlay({{"HintCoins", 1.5}}), "GamePlayConfigData.HintCoins"},
        RejectCase{"int32 overflow", withPlay({{"LevelCount", 3000000000LL}}),
                   "GamePlayConfigData.LevelCount"},
        RejectCase{"int64 overflow", withPlay({{"HintCoins", 1e30}}), "GamePlayConfigData.HintCoins"},
        RejectCase{"list of texts", withPlay({{"BonusStarWord", {"a"}}}),
                   "GamePlayConfigData.BonusStarWord[0]"},
        RejectCase{"record as list", withPlay({{"DailyBonus", {1, 2}}}), "GamePlayConfigData.DailyBonus"},
        RejectCase{"boolean as number", R"({"GameDataConfig":{"ShowMoreGameLink":1}})", "ShowMoreGameLink"},
        RejectCase{"record as text",
                   R"({"GamePlayConfigData":"x","BonusWordConfigData":{},"ChapterConfigData":{}})",
                   "GamePlayConfigData"},
        RejectCase{"no play record", without("GamePlayConfigData"), "no GamePlayConfigData"},
        RejectCase{"no bonus-word record", without("BonusWordConfigData"), "no BonusWordConfigData"},
        RejectCase{"no chapter record", without("ChapterConfigData"), "no ChapterConfigData"},
        RejectCase{"null record",
                   R"({"GamePlayConfigData":null,"BonusWordConfigData":{},"ChapterConfigData":{}})",
                   "no GamePlayConfigData"},
        RejectCase{"daily coins empty", withDaily({{"StreakCoins", Json::array()}}), "DailyPuzzleConfigData"},
        RejectCase{"daily coins negative", withDaily({{"StreakCoins", {50, -5}}}), "DailyPuzzleConfigData"},
        RejectCase{"past-day coins negative", withDaily({{"PastDayCoins", -1}}), "DailyPuzzleConfigData"},
        RejectCase{"daily coins as text", withDaily({{"StreakCoins", "50"}}),
                   "DailyPuzzleConfigData.StreakCoins"},
        RejectCase{"override not JSON", withOverride("{oops"), "androidOverride"},
        RejectCase{"override not an object", withOverride("[1]"), "androidOverride"},
        RejectCase{"override with a wrong type", withOverride(R"({"GamePlayConfigData":{"HintCoins":true}})"),
                   "GamePlayConfigData.HintCoins"},
        RejectCase{"override as number", R"({"androidOverride":5})", "androidOverride"},
        RejectCase{"chapter count beyond any game",
                   R"({"GamePlayConfigData":{},"BonusWordConfigData":{},"ChapterConfigData":)"
                   R"({"ChapterLevelMapData":[{"ChapterUpTo":2000000000,"Levels":5}]}})",
                   "ChapterLevelMapData[0].ChapterUpTo"}),
    [](const auto& info) {
        // gtest allows just letters, digits and underscores in these names, so "past-day coins
        // negative" becomes past_day_coins_negative. Names must also stay distinct after the
        // replacement: "a b" and "a-b" would collide.
        std::string name = info.param.name;
        for (auto& c : name) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

}  // namespace
