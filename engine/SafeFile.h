// The one way the game reads and writes its files: the player's data folder (the store, the
// reminders schedule) and the assets (levels, the configuration, the audio list, fonts, pictures,
// sounds).
//
// Reading takes regular files only. A file is opened without blocking (a FIFO in its place never
// holds the game up) and looked at before a byte is read: a folder, a FIFO, a device or a socket is
// refused unopened, and so is a link that leads out of the file's folder (links are followed only
// while they stay inside it; a link to /dev/zero never feeds the game without end). Each kind of
// file has a largest size, checked before reading, and JSON kinds a deepest nesting, checked before
// parsing. The answer says what went wrong in words that can follow the file's name in one log line.
// The callers decide what a bad file means: going on without it, and for the player's own data
// setting it aside with keepAside(), which never deletes an earlier copy kept aside (the last five
// are kept).
//
// Writing replaces a file atomically (writeFileAtomically). Every step of both goes through
// FileFaults, where tests inject the failures a real machine has (see FileFaults.h).
//
// Thread-safe: no state of its own. Reports nothing on the console: the callers do.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a kind of file may be: its name in messages ("a level file's"), its largest size, and for
// JSON its deepest nesting of arrays and objects (0: not JSON).
struct FileKind {
    std::string_view name;
    std::size_t maxBytes;
    int maxJsonDepth = 0;
};

// The engine's own kinds. Far beyond any real file of the kind, far below what hurts to read.
inline constexpr FileKind kStoreFile{"store", std::size_t(16) << 20, 32};
inline constexpr FileKind kTextResource{"text resource", std::size_t(4) << 20, 32};
inline constexpr FileKind kFontFile{"font", std::size_t(32) << 20, 0};
inline constexpr FileKind kPictureFile{"picture", std::size_t(64) << 20, 0};
inline constexpr FileKind kSoundFile{"sound", std::size_t(64) << 20, 0};

enum class FileProblem {
    None,         // read whole
    Missing,      // no such file: a normal answer
    NotAFile,     // a folder, a FIFO, a device or a socket: never opened for reading
    LinkOutside,  // a link that leads out of the file's folder: not followed
    Unreadable,   // opening or reading failed (permissions, an I/O error)
    TooLarge,     // bigger than its kind allows: not read
    TooDeep,      // read, but its JSON nests deeper than its kind allows
};

struct FileRead {
    FileProblem problem = FileProblem::Missing;
    std::string bytes;   // the file, when problem is None
    std::string reason;  // what went wrong, to follow the file's name: "is a FIFO, not a regular file"
    int error = 0;       // the errno behind Unreadable

    FileRead() = default;
    // A source of texts that knows only "text or nothing" (a test's table of files).
    FileRead(std::optional<std::string> text);  // NOLINT: implicit on purpose

    bool ok() const { return problem == FileProblem::None; }
    bool missing() const { return problem == FileProblem::Missing; }
    // It was looked at and is not a file of its kind: the caller may set it aside.
    bool damaged() const { return problem == FileProblem::TooLarge || problem == FileProblem::TooDeep; }
    // It could not be read at all; the file itself may be fine, so it is never set aside or
    // replaced on this evidence.
    bool unreadable() const {
        return problem == FileProblem::NotAFile || problem == FileProblem::LinkOutside ||
               problem == FileProblem::Unreadable;
    }
    // The bytes when read, else no value.
    std::optional<std::string> text() const;
};

class SafeFile {
  public:
    // Reads `name` (a relative path, one or more elements) below `folder` as a file of `kind`.
    static FileRead read(const std::filesystem::path& folder, const std::filesystem::path& name,
                         const FileKind& kind);
    // Reads `file`, its folder being the one it is in.
    static FileRead read(const std::filesystem::path& file, const FileKind& kind);

    // Moves a damaged `file` aside as "<file>.bad-<UTC time stamp>" ("...-02", "-03" when more come in
    // the same second, so the names sort in the order the files were kept), never over an earlier
    // one; only the five newest of that form are kept (an older "<file>.bad" is left alone).
    // Returns the name it was kept as, or no value with `error` set (and the file left in place).
    static std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file,
                                                          std::string* error = nullptr);
    static constexpr int kKeptAside = 5;

    // The cause behind an errno, in words for a player: "no space left on the device".
    static std::string describeError(int error);
};

// Writes `content` to `path` atomically (a new temporary file of a unique name beside it, created
// exclusively, mode 0600; fsync, rename, fsync of the folder). Refuses, writing nothing, when `path`
// is a link or anything but a regular file. `beforeRename` (may be empty) runs between the sync and
// the rename. Returns false and sets `error` to the cause on failure ("no space left on the
// device"); the temporary file is removed then.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                         std::string* error = nullptr, const std::function<void()>& beforeRename = {});

}  // namespace engine
