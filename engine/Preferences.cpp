#include "engine/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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
    // Never write through a link or over something that is not a plain file: a planted link would
    // send the data elsewhere, and renaming over a device would replace the device.
    struct stat target {};
    if (::lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        if (error)
            *error = S_ISLNK(target.st_mode) ? "is a link; nothing written"
                                             : "is not a regular file; nothing written";
        return false;
    }
    // A fresh temporary file of a unique name, created exclusively: never an existing file or link.
    std::string pattern = path.string() + ".tmp.XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    const std::filesystem::path tmp = pattern;
    if (fd < 0) {
        if (error) *error = errnoText("create temporary file");
        return false;
    }
    if (::fchmod(fd, 0600) != 0) {
        if (error) *error = errnoText("fchmod");
        ::close(fd);
        ::unlink(tmp.c_str());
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

namespace {
// Far beyond any real store (a few kilobytes); a bigger file is treated as damaged, not read whole.
constexpr std::uintmax_t kMaxPreferencesBytes = 16u << 20;
}  // namespace

bool Preferences::open(std::filesystem::path file) {
    file_ = std::move(file);
    entries_.clear();
    dirty_ = false;
    tidyNeeded_ = true;
    keepDamaged_ = false;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return true;
    const auto size = std::filesystem::is_regular_file(file_, ec) ? std::filesystem::file_size(file_, ec)
                                                                  : std::uintmax_t(-1);
    if (ec || size > kMaxPreferencesBytes) {
        Console::error(
            "ENGINE: PREFERENCES: " + file_.string() +
            (ec || size == std::uintmax_t(-1) ? " is not a readable file" : " is too large to be a store") +
            "; starting empty, the file is kept as .bad");
        keepDamaged_ = true;
        return false;
    }
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream ss;
    if (in) ss << in.rdbuf();
    if (!in || in.bad()) {
        Console::error("ENGINE: PREFERENCES: cannot read " + file_.string() +
                       "; starting empty, the file is kept as .bad");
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

bool Preferences::setAsideDamaged() {
    if (!keepDamaged_) return true;
    std::filesystem::path bad = file_;
    bad += ".bad";
    std::error_code ec;
    std::filesystem::remove_all(bad, ec);  // an older .bad gives way to the newest damaged file
    std::filesystem::rename(file_, bad, ec);
    if (ec) {
        Console::error("ENGINE: PREFERENCES: cannot keep " + file_.string() +
                       " aside as .bad: " + ec.message());
        return false;
    }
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
    // Keep the unreadable file for inspection instead of overwriting the only copy.
    if (keepDamaged_ && !setAsideDamaged()) return false;
    // Stale temporary files come from a save that did not finish (here or in an earlier run): the
    // first good save after opening tidies them, and so does the first good save after one that
    // failed or was cut short. Other saves skip the folder scan.
    const bool tidy = tidyNeeded_;
    tidyNeeded_ = true;
    std::string error;
    if (!writeFileAtomically(file_, encodePreferences(entries_), &error, beforeRename_)) {
        Console::error("ENGINE: PREFERENCES: saving " + file_.string() + " failed: " + error);
        return false;
    }
    dirty_ = false;
    if (tidy) removeStaleTemporaries();
    tidyNeeded_ = false;
    return true;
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
