// Reading and writing the configuration document: text to JSON object, JSON to records (with every
// value's type checked), the override merge, and records back to JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/config/GameConfig.h"

namespace Quenlit::Glyphwell {

using Json = nlohmann::ordered_json;

// Deeper documents are refused: no configuration needs more than a few levels.
inline constexpr int MAX_CONFIG_DEPTH = 32;
// The most chapters a configuration may describe (the built-in one has about a hundred).
inline constexpr int MAX_CHAPTERS = 100000;

// The text as a JSON object; nothing and a reason otherwise (not JSON, not an object, too deep).
std::optional<Json> ParseJsonObject(std::string_view text, std::string& error);

// Merges `overlay` into `base`: objects key by key at every depth, arrays appended (the overlay's
// elements follow the base's), nulls in the overlay ignored, every other value replaced.
void MergeJson(Json& base, const Json& overlay);

// The records of `document` over their defaults. Unknown keys are ignored and a null counts as missing
// (a null record or text would leave its readers with nothing to read); a value of the wrong type or out
// of its field's range fails with the key's path in `error`.
std::optional<GameConfig> ReadGameConfig(const Json& document, std::string& error);

// The whole reading of a document text: parse, read, apply androidOverride, and require the three
// records the game reads without checking (GamePlayConfigData, BonusWordConfigData,
// ChapterConfigData). On failure the result is empty and `error` says why.
std::optional<GameConfig> ParseGameConfigText(std::string_view text, std::string& error);

// Every field of the records, in the document's key order; absent records and lists are left out.
Json ToJson(const GameConfig& config);

}  // namespace Quenlit::Glyphwell
