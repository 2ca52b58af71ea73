// The controller's saved progress: the player's level, the grid words found in it, the bonus words
// found per level, the bonus-word prize count and ladder, and the migration of the older bonus-word
// keys. Every value is text in the local player's data map (decimal numbers, compact JSON arrays).
//
// Only this program writes these values, so one that does not parse means a damaged profile: it is
// read as absent, with a warning that names the key (never the value), and the stored text is left
// as it is until the game next writes that key.
#include <algorithm>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/logger/Log.h"
#include "game/controller/GameBehaviour.h"
#include "game/level/GameLevelLoader.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;
using Anvil::Services::Accounts::AccountManager;
using Anvil::Services::Accounts::Player;
using Anvil::Services::Accounts::ReturnCode;

namespace {

std::string key(std::string_view a, std::string_view b) {
    std::string k(a);
    k += b;
    return k;
}

std::string levelKey(std::int32_t level) {
    return key(GameBehaviour::BONUS_WORDS, std::to_string(level));
}

// Decimal text as the game writes it; surrounding white space is tolerated.
std::optional<std::int64_t> parseDecimal(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::vector<std::string>> parseWordList(std::string_view text) {
    const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& entry : doc) {
        if (!entry.is_string()) return std::nullopt;
        out.push_back(entry.get<std::string>());
    }
    return out;
}

std::optional<std::vector<std::int32_t>> parseLevelList(std::string_view text) {
    const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_array()) return std::nullopt;
    std::vector<std::int32_t> out;
    for (const auto& entry : doc) {
        if (!entry.is_number_integer()) return std::nullopt;
        const auto v = entry.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        out.push_back(static_cast<std::int32_t>(v));
    }
    return out;
}

std::string toJSON(const std::vector<std::string>& words) {
    return nlohmann::json(words).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string toJSON(const std::vector<std::int32_t>& levels) {
    return nlohmann::json(levels).dump();
}

void warnUnreadable(std::string_view k) {
    Log::Warning("GAME: PROGRESS: Stored value under {0} does not parse; read as absent", k);
}

std::optional<std::string> dataOf(const Player& player, std::string_view k) {
    const std::string* value = player.Data().find(k);
    if (value == nullptr || value->empty()) return std::nullopt;
    return *value;
}

}  // namespace

// Data map access ----------------------------------------------------------------------------------

std::optional<std::string> GameBehaviour::_readData(std::string_view k) const {
    return dataOf(AccountManager::LocalPlayer(), k);
}

void GameBehaviour::_writeData(std::vector<DataChange> changes) {
    if (changes.empty()) return;
    std::vector<AccountManager::DataChange> batch;
    batch.reserve(changes.size());
    for (auto& [k, value] : changes) batch.push_back({std::move(k), std::move(value)});
    // One write of the profile for the whole batch: a crash leaves all of it or none.
    const bool removalsOnly =
        std::all_of(batch.begin(), batch.end(), [](const AccountManager::DataChange& c) { return !c.value; });
    AccountManager::Instance()->updateData(batch, [removalsOnly](ReturnCode rc) {
        if (rc == ReturnCode::OK) return;
        if (removalsOnly)
            Log::Error("GameBehaviour::RemoveDataCallback Error while removing data from account");
        else
            Log::Error("GameBehaviour::AddDataCallback Error while adding data to account");
    });
}

std::int32_t GameBehaviour::_readNumber(std::string_view k, std::int32_t absent) const {
    const auto text = _readData(k);
    if (!text) return absent;
    const auto value = parseDecimal(*text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        warnUnreadable(k);
        return absent;
    }
    return static_cast<std::int32_t>(*value);
}

void GameBehaviour::_writeNumber(std::string_view k, std::int64_t value) {
    _writeData({{std::string(k), std::to_string(value)}});
}

// Stored level -------------------------------------------------------------------------------------

std::int32_t GameBehaviour::GetPlayerLevel() const {
    return GetPlayerLevel(AccountManager::LocalPlayer());
}

std::int32_t GameBehaviour::GetPlayerLevel(const Player& aPlayer) {
    const std::string k = key(GAME_PLAY_SAVE_DATA, CURRENT_LEVEL);
    const auto text = dataOf(aPlayer, k);
    if (!text) return 1;
    const auto value = parseDecimal(*text);
    // Level 0 or below was never written by the game: a damaged value like any other.
    if (!value || *value < 1 || *value > std::numeric_limits<std::int32_t>::max()) {
        warnUnreadable(k);
        return 1;
    }
    return static_cast<std::int32_t>(*value);
}

void GameBehaviour::SetPlayerLevel(std::int32_t a_iLevel) {
    _writeNumber(key(GAME_PLAY_SAVE_DATA, CURRENT_LEVEL), a_iLevel);
}

// Found grid words ---------------------------------------------------------------------------------

std::vector<std::string> GameBehaviour::GetDetectedWords() const {
    const std::string k = key(GAME_PLAY_SAVE_DATA, WORDS_DETECTED);
    const auto text = _readData(k);
    if (!text) return {};
    auto words = parseWordList(*text);
    if (!words) {
        warnUnreadable(k);
        return {};
    }
    return std::move(*words);
}

void GameBehaviour::SaveDetectedWords(const std::vector<std::string>& a_lstWords) {
    _writeData({{key(GAME_PLAY_SAVE_DATA, WORDS_DETECTED), toJSON(a_lstWords)}});
}

// Letters bought with hints ------------------------------------------------------------------------

namespace {

// {"CAT":1,"HORSE":2}: grid words and how many of their first letters are shown. Anything else
// (not an object, a count that is not a positive integer) is refused whole.
std::optional<std::vector<std::pair<std::string, std::int32_t>>> parseHintedLetters(std::string_view text) {
    const auto doc = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return std::nullopt;
    std::vector<std::pair<std::string, std::int32_t>> out;
    for (const auto& [word, count] : doc.items()) {
        if (!count.is_number_integer()) return std::nullopt;
        const auto n = count.get<std::int64_t>();
        if (n < 1 || n > 64) return std::nullopt;
        out.emplace_back(word, static_cast<std::int32_t>(n));
    }
    return out;
}

std::string toJSON(const std::vector<std::pair<std::string, std::int32_t>>& hinted) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [word, count] : hinted) doc[word] = count;
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::vector<std::pair<std::string, std::int32_t>> GameBehaviour::GetHintedLetters() const {
    const std::string k = key(GAME_PLAY_SAVE_DATA, HINTED_LETTERS);
    const auto text = _readData(k);
    if (!text) return {};
    auto hinted = parseHintedLetters(*text);
    if (!hinted) {
        warnUnreadable(k);
        return {};
    }
    return std::move(*hinted);
}

std::vector<GameBehaviour::DataChange> GameBehaviour::_hintChanges(const std::string& word,
                                                                   std::int32_t revealed) {
    auto hinted = GetHintedLetters();
    const auto it =
        std::find_if(hinted.begin(), hinted.end(), [&](const auto& e) { return e.first == word; });
    const bool complete = revealed >= static_cast<std::int32_t>(word.size());
    std::vector<DataChange> changes;
    if (complete) {
        // The whole word is shown: it counts as found, like a typed one.
        if (it != hinted.end()) hinted.erase(it);
        auto found = GetDetectedWords();
        if (std::find(found.begin(), found.end(), word) == found.end()) found.push_back(word);
        changes.emplace_back(key(GAME_PLAY_SAVE_DATA, WORDS_DETECTED), toJSON(found));
    } else if (it != hinted.end()) {
        it->second = revealed;
    } else {
        hinted.emplace_back(word, revealed);
    }
    if (hinted.empty())
        changes.emplace_back(key(GAME_PLAY_SAVE_DATA, HINTED_LETTERS), std::nullopt);
    else
        changes.emplace_back(key(GAME_PLAY_SAVE_DATA, HINTED_LETTERS), toJSON(hinted));
    return changes;
}

// Found bonus words --------------------------------------------------------------------------------

std::vector<std::int32_t> GameBehaviour::GetAllBonusWordsLevels() const {
    const auto text = _readData(ALL_BONUS_WORDS_DETETCTED);
    if (!text) return {};
    auto levels = parseLevelList(*text);
    if (!levels) {
        warnUnreadable(ALL_BONUS_WORDS_DETETCTED);
        return {};
    }
    return std::move(*levels);
}

std::vector<std::string> GameBehaviour::GetDetectedBonusWords(std::int32_t a_iLevel) {
    const auto all = GetAllBonusWordsLevels();
    if (std::find(all.begin(), all.end(), a_iLevel) != all.end()) {
        const auto* words = GameLevelLoader::Instance()->GetBonusWords(a_iLevel);
        return words != nullptr ? *words : std::vector<std::string>{};
    }
    const std::string k = levelKey(a_iLevel);
    const auto text = _readData(k);
    if (!text) return {};
    auto words = parseWordList(*text);
    if (!words) {
        warnUnreadable(k);
        return {};
    }
    return std::move(*words);
}

std::vector<GameBehaviour::DataChange> GameBehaviour::_bonusWordsChanges(
    std::int32_t a_iLevel, const std::vector<std::string>& words) {
    const auto* levelWords = GameLevelLoader::Instance()->GetBonusWords(a_iLevel);
    if (levelWords != nullptr && words.size() == levelWords->size()) {
        auto all = GetAllBonusWordsLevels();
        all.push_back(a_iLevel);
        // The level moves into "abw" and its own list goes, in one write.
        return {{ALL_BONUS_WORDS_DETETCTED, toJSON(all)}, {levelKey(a_iLevel), std::nullopt}};
    }
    return {{levelKey(a_iLevel), toJSON(words)}};
}

void GameBehaviour::SaveDetectedBonusWords(std::int32_t a_iLevel,
                                           const std::vector<std::string>& a_lstBonusWords) {
    _writeData(_bonusWordsChanges(a_iLevel, a_lstBonusWords));
}

// Prize count and ladder ---------------------------------------------------------------------------

std::int32_t GameBehaviour::GetDetectedBonusWordCount() const {
    return _readNumber(BONUS_WORDS, 0);
}
void GameBehaviour::SetDetectedBonusWordCount(std::int32_t a_iCount) {
    _writeNumber(BONUS_WORDS, a_iCount);
}
std::int32_t GameBehaviour::GetDetectedBonusWordProgress() const {
    return _readNumber(key(GAME_PLAY_SAVE_DATA, BONUS_WORDS_PROGRESS), 0);
}
void GameBehaviour::SetDetectedBonusWordProgress(std::int32_t a_iWordProgress) {
    _writeNumber(key(GAME_PLAY_SAVE_DATA, BONUS_WORDS_PROGRESS), a_iWordProgress);
}
std::int32_t GameBehaviour::GetDetectedBonusWordProgressStepRepeate() const {
    return _readNumber(key(GAME_PLAY_SAVE_DATA, BONUS_WORDS_PROGRESS_STEP_REPEATE), 2);
}
void GameBehaviour::SetDetectedBonusWordProgressStepRepeate(std::int32_t a_iWordProgressStepRepeate) {
    _writeNumber(key(GAME_PLAY_SAVE_DATA, BONUS_WORDS_PROGRESS_STEP_REPEATE), a_iWordProgressStepRepeate);
}

// Key migration ------------------------------------------------------------------------------------

void GameBehaviour::ShortenDetectedBonusWordsKeys() {
    const std::string oldForm = key(GAME_PLAY_SAVE_DATA, BONUS_WORDS_DETECTED);
    std::vector<std::pair<std::string, std::string>> selected;
    for (const auto& [k, value] : AccountManager::LocalPlayer().Data())
        if (k.find(oldForm) != std::string::npos) selected.emplace_back(k, value);
    if (selected.empty()) return;

    std::vector<std::string> newKeys;
    std::vector<DataChange> moves;
    for (const auto& [oldKey, value] : selected) {
        std::string newKey = oldKey;
        for (std::size_t at = newKey.find(oldForm); at != std::string::npos;
             at = newKey.find(oldForm, at + 2))
            newKey.replace(at, oldForm.size(), BONUS_WORDS);
        moves.emplace_back(newKey, value);
        newKeys.push_back(newKey);
    }
    for (const auto& entry : selected) moves.emplace_back(entry.first, std::nullopt);
    // The moved lists land before any is read back below; the old keys go in the same write, so a
    // crash leaves either the old form or the new one.
    _writeData(std::move(moves));

    // The levels found complete join the "abw" list already stored: starting an empty list, as the
    // older migration did, would drop levels completed earlier and let their words count again.
    std::vector<std::int32_t> completed = GetAllBonusWordsLevels();
    for (const std::string& newKey : newKeys) {
        std::string rest;
        for (std::size_t i = 0; i < newKey.size();) {
            if (newKey.compare(i, 2, BONUS_WORDS) == 0) {
                i += 2;
            } else {
                rest += newKey[i++];
            }
        }
        const auto level = parseDecimal(rest);
        if (!level || *level < std::numeric_limits<std::int32_t>::min() ||
            *level > std::numeric_limits<std::int32_t>::max())
            continue;
        const auto lvl = static_cast<std::int32_t>(*level);
        if (!GameLevelLoader::Instance()->IsAllBonusWordCollected(lvl, GetDetectedBonusWords(lvl))) continue;
        if (std::find(completed.begin(), completed.end(), lvl) == completed.end()) completed.push_back(lvl);
        _writeData({{levelKey(lvl), std::nullopt}, {ALL_BONUS_WORDS_DETETCTED, toJSON(completed)}});
    }
}

}  // namespace Quenlit::Glyphwell
