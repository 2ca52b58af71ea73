// The seam through which tests make file operations fail as a real machine would: a store that
// cannot be read (EACCES, EIO), a data folder that cannot be written (EACCES, EROFS), a full disk
// (ENOSPC). The suite may run as root, where modes and read-only folders stop nothing, so the
// failures are injected here instead, at the one place every file of the game is opened, read,
// created, written, synced and renamed (SafeFile).
//
// Without an injector (the game, always) every check answers 0 at the cost of one atomic load.
// Thread-safe: the injector may be called from any thread that reads a file.
#pragma once

#include <filesystem>
#include <functional>

namespace engine {

// The steps of reading and writing a file, in the order they happen.
enum class FileStep {
    Open,    // opening a file to read it
    Read,    // reading its bytes
    Create,  // creating the temporary file a replacement is written to
    Write,   // writing the replacement's bytes
    Sync,    // flushing them to the disk
    Rename,  // renaming the replacement (or a damaged file set aside) into place
};

class FileFaults {
  public:
    // Answers the errno a step on `path` fails with, or 0 to let it run. `path` is the file the
    // caller named (for a replacement: the file being replaced, not its temporary name).
    using Injector = std::function<int(FileStep step, const std::filesystem::path& path)>;

    // The errno to fail with, or 0.
    static int check(FileStep step, const std::filesystem::path& path);

    // Installs an injector for its lifetime (one at a time; the previous one comes back after).
    class Scope {
      public:
        explicit Scope(Injector injector);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Injector previous_;
    };

    // The common case: every `step` on a file whose name is `fileName` fails with `error`.
    static Injector failing(FileStep step, std::string fileName, int error);
};

}  // namespace engine
