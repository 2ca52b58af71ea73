/*
 * Changes a player profile in memory and turns it into JSON text and back. Setters for display
 * name, avatar, coins and data stamp the last-modified time, while those for account type, id and
 * login time do not. Reading builds a separate profile first and hands it to copyFrom only when
 * every member was accepted, so a refused text changes nothing. The member names written by toJSON
 * are the ones fromJSON looks up, so the two must change together.
 */
#include "anvil/accounts/MutablePlayer.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "anvil/common/logger/Log.h"
#include "anvil/common/utilities/Helpers.h"
#include "engine/JsonLimits.h"
#include "engine/JsonText.h"

namespace Quenlit::Anvil::Services::Accounts {

namespace {

using Json = nlohmann::ordered_json;
using Common::Utilities::Logger::Log;

std::int64_t playerNowMS() { return Common::Utilities::Helpers::getUnixEpochTimestampMS(); }

// Reads one member of a profile object. A missing or null member leaves `out` at the new profile's
// value; a member of the wrong type makes the whole text "not a profile".
template <typename Read>
bool readMember(const Json& object, const char* name, Read&& read) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    return read(*it);
}

// Accepts only JSON integers that fit Int, and leaves out untouched on refusal. For a 32-bit field
// 2147483647 is read, while 3000000000, 1.5 and "7" are refused.
template <typename Int>
bool readInteger(const Json& value, Int& out) {
    // Unsigned must be tested first: the JSON library also reports unsigned numbers as integers,
    // and a value above the signed 64-bit maximum would turn negative if read as int64.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<Int>::min() || number > std::numeric_limits<Int>::max()) return false;
        out = static_cast<Int>(number);
        return true;
    }
    return false;
}

bool readText(const Json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

}  // namespace

bool MutablePlayer::reset() {
    // The statistics are set aside because assigning a new profile replaces every field, the map
    // included. Everything else returns to its default, so last-modified becomes 0 rather than
    // now.
    const StatsMap stats = std::move(_stats);
    *this = MutablePlayer();
    _stats = std::move(stats);
    return true;
}

bool MutablePlayer::setAccountType(::Quenlit::Anvil::Services::Accounts::AccountType type) {
    _accountType = type;
    return true;
}

bool MutablePlayer::setId(std::string_view id) {
    _id = id;
    return true;
}

bool MutablePlayer::setLastLoginTime(const DateTime& time) {
    _lastLoginTime = time;
    return true;
}

bool MutablePlayer::setDisplayName(std::string_view name) {
    _displayName = name;
    _lastModified = playerNowMS();
    return true;
}

bool MutablePlayer::setAvatar(std::string_view link) {
    _avatarURL = link;
    _lastModified = playerNowMS();
    return true;
}

bool MutablePlayer::setCoins(std::int64_t amount) {
    _coins = amount;
    _lastModified = playerNowMS();
    return true;
}

bool MutablePlayer::setData(std::optional<std::string_view> key, std::optional<std::string_view> value) {
    // A missing and an empty argument are refused alike, before the time stamp, so a failed call
    // leaves the profile unmodified. To remove a key, use unsetData; an empty value does not do
    // it.
    if (!key || key->empty() || !value || value->empty()) {
        // The value is a stored value: the line says only whether one was given.
        Log::Error("ACCOUNTS: PLAYER: SetData: {0}: Invalid arguments => key={1}, value={2}", _id,
                   key ? *key : std::string_view(), (value && !value->empty()) ? "<hidden>" : "");
        return false;
    }
    // Stamped even when the key already holds the same value.
    _lastModified = playerNowMS();
    _data[std::string(*key)] = std::string(*value);
    return true;
}

bool MutablePlayer::unsetData(std::optional<std::string_view> key) {
    if (!key || key->empty()) {
        Log::Error("ACCOUNTS: PLAYER: UnsetData: {0}: Invalid argument => key={1}", _id, "");
        return false;
    }
    // The stamp moves only if something is really removed; unsetting an absent key succeeds and
    // leaves last-modified alone.
    if (_data.contains(*key)) {
        _lastModified = playerNowMS();
        _data.erase(*key);
    }
    return true;
}

std::string MutablePlayer::toJSON() const {
    // Written as text directly (this runs on every change of coins or data). Texts that are not
    // valid UTF-8 are written with replacement characters instead of failing: a profile must always
    // be writable.
    using engine::appendJsonNumber;
    using engine::appendJsonString;
    std::string out;
    // An estimate to avoid repeated growth, not a limit: fixed text and numbers, the three
    // strings, and 24 bytes per data entry. Ten entries add 240 to the base of 256; longer content
    // simply makes the string grow.
    out.reserve(256 + _id.size() + _displayName.size() + _avatarURL.size() + 24 * _data.size());
    out += "{\"_version\":";
    appendJsonNumber(out, _version);
    out += ",\"_lastModified\":";
    appendJsonNumber(out, _lastModified);
    out += ",\"_accountType\":";
    appendJsonNumber(out, static_cast<std::int32_t>(_accountType));
    out += ",\"_id\":";
    appendJsonString(out, _id);
    out += ",\"_lastLoginTime\":";
    // Written as ISO 8601 text because fromJSON reads it back with parseISO8601 and refuses the
    // whole profile if that fails.
    appendJsonString(out, _lastLoginTime.toISO8601());
    out += ",\"_displayName\":";
    appendJsonString(out, _displayName);
    out += ",\"_avatarURL\":";
    appendJsonString(out, _avatarURL);
    out += ",\"_data\":{";
    engine::appendJsonMembers(out, _data,
                              [](std::string& o, const std::string& v) { appendJsonString(o, v); });
    out += "},\"_coins\":";
    appendJsonNumber(out, _coins);
    out += ",\"_stats\":{";
    engine::appendJsonMembers(out, _stats, [](std::string& o, std::int32_t v) { appendJsonNumber(o, v); });
    out += "}}";
    return out;
}

bool MutablePlayer::fromJSON(std::string_view text) {
    // Checked before parsing, so that a text nested too deeply never reaches the parser.
    if (engine::jsonNestsDeeperThan(text)) return false;
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // turns into a plain false.
    const Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;

    // Starts with a new profile's values, which is what members absent from the text keep.
    MutablePlayer read;
    // The chain stops at the first member that is refused; whatever was already read stays in the
    // temporary and is dropped with it.
    const bool ok =
        readMember(parsed, "_version", [&](const Json& v) { return readInteger(v, read._version); }) &&
        readMember(parsed, "_lastModified", [&](const Json& v) { return readInteger(v, read._lastModified); }) &&
        readMember(parsed, "_accountType",
                   [&](const Json& v) {
                       std::int32_t number = 0;
                       if (!readInteger(v, number)) return false;
                       read._accountType = static_cast<::Quenlit::Anvil::Services::Accounts::AccountType>(number);
                       return true;
                   }) &&
        readMember(parsed, "_id", [&](const Json& v) { return readText(v, read._id); }) &&
        readMember(parsed, "_lastLoginTime",
                   [&](const Json& v) {
                       if (!v.is_string()) return false;
                       const auto time = DateTime::parseISO8601(v.get_ref<const std::string&>());
                       if (!time) return false;
                       read._lastLoginTime = *time;
                       return true;
                   }) &&
        readMember(parsed, "_displayName", [&](const Json& v) { return readText(v, read._displayName); }) &&
        readMember(parsed, "_avatarURL", [&](const Json& v) { return readText(v, read._avatarURL); }) &&
        readMember(parsed, "_data",
                   [&](const Json& v) {
                       if (!v.is_object()) return false;
                       for (const auto& [key, value] : v.items()) {
                           // One value that is not a string refuses the whole profile, not just
                           // its own entry.
                           if (!value.is_string()) return false;
                           read._data[key] = value.get<std::string>();
                       }
                       return true;
                   }) &&
        readMember(parsed, "_coins", [&](const Json& v) { return readInteger(v, read._coins); }) &&
        readMember(parsed, "_stats", [&](const Json& v) {
            if (!v.is_object()) return false;
            for (const auto& [key, value] : v.items()) {
                std::int32_t number = 0;
                if (!readInteger(value, number)) return false;
                read._stats[key] = number;
            }
            return true;
        });
    if (!ok) return false;
    return copyFrom(&read);
}

// Reads through the Player accessors, so any implementation can be the source. Last-modified is
// taken over rather than stamped, which keeps a loaded profile's own time. A null source or the
// profile itself counts as success with nothing to do.
bool MutablePlayer::copyFrom(const Player* other) {
    if (other == nullptr || other == this) return true;
    _version = other->Version();
    _lastModified = other->LastModified();
    _accountType = other->AccountType();
    _id = other->Id();
    _displayName = other->DisplayName();
    _avatarURL = other->Avatar();
    _lastLoginTime = other->LastLoginTime();
    _coins = other->Coins();
    _data = other->Data();
    _stats = other->Stats();
    return true;
}

// Trims white space, drops one leading plus and requires the rest to be a whole number: " +5 "
// gives 5 and "-3" gives -3, while "5x", "+-5" and "99999999999" give 1.
std::int32_t MutablePlayer::levelFromData(std::string_view key) const {
    const std::string* value = _data.find(key);
    if (value == nullptr || value->empty()) return 1;
    // Read as the platform's integer parse does: white space around the number and a leading sign
    // ("+5", " 5 ") are allowed; anything else, or a number beyond 32 bits, counts as not a number.
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const char* begin = value->data();
    const char* end = begin + value->size();
    while (begin < end && isSpace(*begin)) ++begin;
    while (end > begin && isSpace(end[-1])) --end;
    // from_chars takes a minus sign but not a plus, so the plus is skipped by hand.
    if (begin < end && *begin == '+') {
        ++begin;
        if (begin < end && (*begin == '+' || *begin == '-')) return 1;  // one sign at most
    }
    std::int32_t level = 1;
    const auto [ptr, error] = std::from_chars(begin, end, level);
    // The ptr check rejects trailing characters: for "12a" the parse itself succeeds with 12 but
    // stops before the end.
    if (begin == end || error != std::errc() || ptr != end) return 1;
    return level;
}

}  // namespace Quenlit::Anvil::Services::Accounts
