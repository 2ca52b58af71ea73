#include "engine/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/JsonLimits.h"
#include "engine/JsonText.h"

namespace engine {

std::string encodePreferences(const std::map<std::string, std::string, std::less<>>& entries) {
    // One entry a line, tab-indented. JSON holds UTF-8 only: stray invalid bytes become U+FFFD
    // rather than failing the whole save.
    if (entries.empty()) return "{}\n";
    std::string out = "{";
    appendJsonMembers(
        out, entries, [](std::string& o, const std::string& v) { appendJsonString(o, v); }, "\n\t", ",\n\t",
        ": ");
    out += "\n}\n";
    return out;
}

std::optional<std::map<std::string, std::string, std::less<>>> decodePreferences(std::string_view text,
                                                                                 std::string* error) {
    if (jsonNestsDeeperThan(text)) {
        if (error) *error = "nested too deeply";
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "not a JSON document";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string()) {
            if (error) *error = "entry \"" + it.key() + "\" is not text";
            return std::nullopt;
        }
        out.emplace(it.key(), it.value().get<std::string>());
    }
    return out;
}

Preferences::Preferences(std::filesystem::path file) {
    open(std::move(file));
}

bool Preferences::open(std::filesystem::path file) {
    file_ = std::move(file);
    entries_.clear();
    dirty_ = false;
    tidyNeeded_ = true;
    keepDamaged_ = false;
    unreadable_ = false;
    openProblem_.clear();
    saveProblem_.clear();
    keptAside_.clear();
    const FileRead read = SafeFile::read(file_, kStoreFile);
    if (read.missing()) return true;
    if (read.unreadable()) {
        // Nothing says it is damaged: it may hold the player's progress. Left alone, never replaced.
        unreadable_ = true;
        openProblem_ = file_.string() + " " + read.reason;
        return false;
    }
    std::string why;
    std::optional<std::map<std::string, std::string, std::less<>>> parsed;
    if (read.ok()) parsed = decodePreferences(read.bytes, &why);
    if (!parsed) {
        openProblem_ = file_.string() + " " + (read.ok() ? "is damaged (" + why + ")" : read.reason);
        Console::error("ENGINE: PREFERENCES: " + openProblem_ + "; starting empty, the file is kept aside");
        keepDamaged_ = true;
        return false;
    }
    entries_ = std::move(*parsed);
    return true;
}

bool Preferences::setAsideDamaged() {
    if (!keepDamaged_) return true;
    std::string error;
    const auto kept = SafeFile::keepAside(file_, &error);
    if (!kept) {
        Console::error("ENGINE: PREFERENCES: cannot keep " + file_.string() + " aside: " + error);
        return false;
    }
    keptAside_ = *kept;
    keepDamaged_ = false;
    return true;
}

bool Preferences::has(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

std::optional<std::string> Preferences::get(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? std::string(fallback) : it->second;
}

bool isUtf8Text(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

void Preferences::set(std::string_view key, std::string_view value) {
    // The file is JSON: say so when bytes will not survive the trip (the key only; never the value).
    if (!isUtf8Text(key) || !isUtf8Text(value))
        Console::warning("ENGINE: PREFERENCES: entry \"" + std::string(isUtf8Text(key) ? key : "?") +
                         "\" is not UTF-8 text; invalid bytes are stored as U+FFFD");
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second == value) return;
    if (it == entries_.end())
        entries_.emplace(std::string(key), std::string(value));
    else
        it->second = std::string(value);
    dirty_ = true;
}

void Preferences::remove(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void Preferences::clear() {
    if (entries_.empty()) return;
    entries_.clear();
    dirty_ = true;
}

bool Preferences::save() {
    return dirty_ ? saveNow() : true;
}

bool Preferences::saveNow() {
    if (file_.empty()) return true;  // a memory-only store
    if (unreadable_) return saveFailed("it could not be read, so it is not replaced");
    // Keep the damaged file for inspection instead of overwriting the only copy.
    if (keepDamaged_ && !setAsideDamaged()) return saveFailed("the damaged file could not be kept aside");
    // Stale temporary files come from a save that did not finish (here or in an earlier run): the
    // first good save after opening tidies them, and so does the first good save after one that
    // failed or was cut short. Other saves skip the folder scan.
    const bool tidy = tidyNeeded_;
    tidyNeeded_ = true;
    std::string error;
    if (!writeFileAtomically(file_, encodePreferences(entries_), &error, beforeRename_))
        return saveFailed(error);
    dirty_ = false;
    if (!saveProblem_.empty()) {
        Console::log("ENGINE: PREFERENCES: saving " + file_.string() + " works again");
        saveProblem_.clear();
    }
    if (tidy) removeStaleTemporaries();
    tidyNeeded_ = false;
    return true;
}

bool Preferences::saveFailed(std::string cause) {
    // Every change tries again; one line per cause keeps the console readable on a full disk.
    if (cause != saveProblem_)
        Console::error("ENGINE: PREFERENCES: saving " + file_.string() + " failed: " + cause);
    saveProblem_ = std::move(cause);
    return false;
}

void Preferences::removeStaleTemporaries() const {
    // A crash between writing and renaming leaves "<file>.tmp.XXXXXX" behind; the next good save
    // tidies them (only plain files of that exact form; a link is unlinked, never followed).
    const std::string prefix = file_.filename().string() + ".tmp.";
    std::error_code ec;
    std::filesystem::directory_iterator it(file_.parent_path().empty() ? "." : file_.parent_path(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && !it->is_directory(ec)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace engine
