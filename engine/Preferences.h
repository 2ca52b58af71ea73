// The preferences store: named text entries kept in one file in the data folder
// (<data>/preferences.json, a JSON object of strings).
//
// Saving replaces the file atomically: the document is written to "<file>.tmp", flushed to disk
// (fsync), renamed over the file, and the folder is synced. A crash at any moment therefore
// leaves either the old or the new file. A damaged file is not thrown away: loading it fails
// with a console error, the store starts empty, and the damaged file is kept as "<file>.bad"
// (at once with setAsideDamaged(), else before the next save replaces it). Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
  public:
    Preferences() = default;
    // Loads `file` if it exists.
    explicit Preferences(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }
    // Points the store at a file and loads it (entries not yet saved are dropped). Returns false
    // (with a console error) when the file exists but cannot be read or parsed.
    // A file that is damaged, not a regular file, or beyond any store's size counts as unreadable.
    bool open(std::filesystem::path file);
    // After an open that failed: moves the unreadable file aside as "<file>.bad" (replacing an older
    // one) so the store can start empty. True when nothing needed moving or the move worked.
    bool setAsideDamaged();

    bool has(std::string_view key) const;
    std::optional<std::string> get(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void set(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void clear();
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }
    bool dirty() const { return dirty_; }

    // Writes the file (atomically, see above). Returns false with a console error when it could
    // not be written; the old file then stays as it was. Saving a clean store writes nothing.
    bool save();
    bool saveNow();  // writes even when nothing changed

    // Test hook: runs after the temporary file is written and synced, before the rename. A hook
    // that throws aborts the save at that point, as a crash would.
    void setBeforeRenameHookForTesting(std::function<void()> hook) { beforeRename_ = std::move(hook); }

  private:
    void removeStaleTemporaries() const;

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> entries_;
    std::function<void()> beforeRename_;
    bool dirty_ = false;
    bool keepDamaged_ = false;
    bool tidyNeeded_ = true;  // the next good save looks for stale temporary files
};

// Serialises entries to the file format, and parses it back (no value for a malformed document).
std::string encodePreferences(const std::map<std::string, std::string, std::less<>>& entries);
std::optional<std::map<std::string, std::string, std::less<>>> decodePreferences(
    std::string_view text, std::string* error = nullptr);

// Whether the bytes are well-formed UTF-8.
bool isUtf8Text(std::string_view text);

// Writes `content` to `path` atomically (a new temporary file of a unique name beside it, created
// exclusively; fsync, rename, fsync of the folder). Refuses, writing nothing, when `path` is a link
// or anything but a regular file. `beforeRename` (may be empty) runs between the sync and the
// rename. Returns false and sets `error` on failure; the temporary file is removed then.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                         std::string* error = nullptr, const std::function<void()>& beforeRename = {});

}  // namespace engine
