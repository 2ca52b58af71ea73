#include "engine/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Console.h"

namespace engine {

std::string encodePreferences(const std::map<std::string, std::string, std::less<>>& entries) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (auto& [k, v] : entries) doc[k] = v;
    // JSON holds UTF-8 only: stray invalid bytes become U+FFFD rather than failing the whole save.
    return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<std::map<std::string, std::string, std::less<>>> decodePreferences(std::string_view text,
                                                                                 std::string* error) {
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

namespace {
std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(std::size_t(n));
    }
    return true;
}
}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error,
                         const std::function<void()>& beforeRename) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = errnoText("open");
        return false;
    }
    bool ok = writeAll(fd, content);
    if (!ok && error) *error = errnoText("write");
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        if (error) *error = errnoText("fsync");
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        if (error) *error = errnoText("close");
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (beforeRename) beforeRename();  // a throwing hook leaves the temporary file, as a crash would
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = errnoText("rename");
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

Preferences::Preferences(std::filesystem::path file) {
    open(std::move(file));
}

bool Preferences::open(std::filesystem::path file) {
    file_ = std::move(file);
    entries_.clear();
    dirty_ = false;
    keepDamaged_ = false;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return true;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream ss;
    if (in) ss << in.rdbuf();
    if (!in || in.bad()) {
        Console::error("ENGINE: PREFERENCES: cannot read " + file_.string());
        keepDamaged_ = true;
        return false;
    }
    std::string why;
    auto parsed = decodePreferences(ss.str(), &why);
    if (!parsed) {
        Console::error("ENGINE: PREFERENCES: " + file_.string() + " is damaged (" + why +
                       "); starting empty, the file is kept as .bad");
        keepDamaged_ = true;
        return false;
    }
    entries_ = std::move(*parsed);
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

namespace {
bool validUtf8(std::string_view s) {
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
}  // namespace

void Preferences::set(std::string_view key, std::string_view value) {
    // The file is JSON: say so when bytes will not survive the trip (the key only; never the value).
    if (!validUtf8(key) || !validUtf8(value))
        Console::warning("ENGINE: PREFERENCES: entry \"" + std::string(validUtf8(key) ? key : "?") +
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
    if (keepDamaged_) {
        // Keep the unreadable file for inspection instead of overwriting the only copy.
        std::filesystem::path bad = file_;
        bad += ".bad";
        std::error_code ec;
        std::filesystem::copy_file(file_, bad, std::filesystem::copy_options::overwrite_existing, ec);
        keepDamaged_ = false;
    }
    std::string error;
    if (!writeFileAtomically(file_, encodePreferences(entries_), &error, beforeRename_)) {
        Console::error("ENGINE: PREFERENCES: saving " + file_.string() + " failed: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
