// The preferences store: named text entries kept in one file in the data folder
// (<data>/preferences.json, a JSON object of strings).
//
// Saving replaces the file atomically: the document is written to a new temporary file, flushed to
// disk (fsync), renamed over the file, and the folder is synced. A crash at any moment therefore
// leaves either the old or the new file. A save that fails keeps the entries in memory (the store
// stays dirty, so the next save tries again) and says why through saveProblem() until a save works.
//
// Opening tells two bad files apart. One that was read and is damaged (not a JSON object of texts,
// nested too deep, far too large) is never thrown away: the store starts empty and the file is kept
// aside under a time-stamped name (at once with setAsideDamaged(), else before the next save
// replaces it; earlier copies are kept). One that could not be read at all (permissions, an I/O
// error, not a regular file, a link out of the folder) may hold good progress: it is left exactly as
// it is, unreadable() says so, and the store refuses to save over it. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SafeFile.h"

namespace engine {

class Preferences {
  public:
    Preferences() = default;
    // Loads `file` if it exists.
    explicit Preferences(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }
    // Points the store at a file and loads it (entries not yet saved are dropped). True when it was
    // read, or when there is no file yet. False when it is damaged (with a console error; the store
    // starts empty) or could not be read (unreadable(); nothing is said, the caller names it).
    bool open(std::filesystem::path file);
    // After an open that found a damaged file: moves it aside as "<file>.bad-<time stamp>" (keeping
    // the earlier ones, the newest five of them) so the store can start empty. True when nothing
    // needed moving or the move worked.
    bool setAsideDamaged();
    // The last open could not read the file: it is left as it is and saves are refused.
    bool unreadable() const { return unreadable_; }
    // Why the last open failed ("<file> cannot be read: permission denied"); empty when it did not.
    const std::string& openProblem() const { return openProblem_; }
    // Where the damaged file of the last open was kept; empty when none was.
    const std::filesystem::path& keptAside() const { return keptAside_; }

    bool has(std::string_view key) const;
    std::optional<std::string> get(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void set(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void clear();
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }
    bool dirty() const { return dirty_; }

    // Writes the file (atomically, see above). Returns false when it could not be written; the old
    // file then stays as it was and the entries stay in memory, to go out with the next save. A
    // console error says so when the cause is new. Saving a clean store writes nothing.
    bool save();
    bool saveNow();  // writes even when nothing changed
    // The cause of the last failed save ("no space left on the device"); empty once a save works.
    const std::string& saveProblem() const { return saveProblem_; }

    // Test hook: runs after the temporary file is written and synced, before the rename. A hook
    // that throws aborts the save at that point, as a crash would.
    void setBeforeRenameHookForTesting(std::function<void()> hook) { beforeRename_ = std::move(hook); }

  private:
    void removeStaleTemporaries() const;
    bool saveFailed(std::string cause);

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> entries_;
    std::function<void()> beforeRename_;
    bool dirty_ = false;
    bool keepDamaged_ = false;
    bool unreadable_ = false;
    bool tidyNeeded_ = true;  // the next good save looks for stale temporary files
    std::string openProblem_;
    std::string saveProblem_;
    std::filesystem::path keptAside_;
};

// Serialises entries to the file format, and parses it back (no value for a malformed document).
std::string encodePreferences(const std::map<std::string, std::string, std::less<>>& entries);
std::optional<std::map<std::string, std::string, std::less<>>> decodePreferences(
    std::string_view text, std::string* error = nullptr);

// Whether the bytes are well-formed UTF-8.
bool isUtf8Text(std::string_view text);

}  // namespace engine
