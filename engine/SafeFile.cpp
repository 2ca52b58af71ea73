#include "engine/SafeFile.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/FileFaults.h"
#include "engine/JsonLimits.h"

namespace engine {
namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

FileRead failed(FileProblem problem, std::string reason, int error = 0) {
    FileRead r;
    r.problem = problem;
    r.reason = std::move(reason);
    r.error = error;
    return r;
}

FileRead unreadable(int error) {
    return failed(FileProblem::Unreadable, "cannot be read: " + SafeFile::describeError(error), error);
}

// Opens `name` below the folder `dirfd` without leaving it: the kernel refuses any step of the
// path (a link, "..") that would lead out. -1 with errno set; EXDEV for a way out.
int openBeneath(int dirfd, const std::filesystem::path& name, int flags, bool& unsupported) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    for (;;) {
        const long fd = ::syscall(SYS_openat2, dirfd, name.c_str(), &how, sizeof how);
        if (fd >= 0) return static_cast<int>(fd);
        if (errno == EINTR || errno == EAGAIN) continue;
        // Kernels before 5.6, and sandboxes that filter the call, answer these.
        unsupported = errno == ENOSYS || errno == EPERM || errno == E2BIG;
        return -1;
    }
}

// The same without openat2: the path's real place must lie inside the folder's real place.
int openBeneathByHand(const std::filesystem::path& folder, const std::filesystem::path& name, int flags) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::canonical(folder, ec);
    if (ec) {
        errno = ec.value();
        return -1;
    }
    const std::filesystem::path real = std::filesystem::canonical(base / name, ec);
    if (ec) {
        errno = ec.value();
        return -1;
    }
    const std::string b = base.string(), r = real.string();
    if (r.size() <= b.size() || r.compare(0, b.size(), b) != 0 || (b != "/" && r[b.size()] != '/')) {
        errno = EXDEV;
        return -1;
    }
    return ::open(real.c_str(), flags | O_NOFOLLOW);
}

std::string notAFileReason(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a regular file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

// "a level file's", "an audio table's".
std::string kindsOwn(const FileKind& kind) {
    const bool vowel =
        !kind.name.empty() && std::string_view("aeiou").find(kind.name[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(kind.name) + "'s";
}

std::string tooLargeReason(std::uintmax_t size, const FileKind& kind) {
    return "is " + std::to_string(size) + " bytes, more than " + kindsOwn(kind) + " " +
           std::to_string(kind.maxBytes);
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// The names of the files kept aside beside a file ("<prefix><stamp>[-NN]"), sorted: by time.
std::vector<std::string> keptAsideNames(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.starts_with(prefix) &&
            std::isdigit(static_cast<unsigned char>(name[prefix.size()])))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the `keep` newest of them, and always `justKept` (a clock set back could sort it first).
void pruneKeptAside(const std::filesystem::path& folder, const std::string& prefix,
                    const std::string& justKept, int keep) {
    std::vector<std::string> names = keptAsideNames(folder, prefix);
    std::erase(names, justKept);
    // Only plain files and links are removed (unlink never follows a link); a folder of that name
    // is not ours to delete.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) <= names.size(); ++i)
        ::unlink((folder / names[i]).c_str());
}

}  // namespace

FileRead::FileRead(std::optional<std::string> text) {
    if (text) {
        problem = FileProblem::None;
        bytes = std::move(*text);
    } else {
        reason = "is missing";
    }
}

std::optional<std::string> FileRead::text() const {
    if (!ok()) return std::nullopt;
    return bytes;
}

FileRead SafeFile::read(const std::filesystem::path& file, const FileKind& kind) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    return read(folder, file.filename(), kind);
}

FileRead SafeFile::read(const std::filesystem::path& folder, const std::filesystem::path& name,
                        const FileKind& kind) {
    const std::filesystem::path whole = folder / name;
    if (name.empty() || name.is_absolute()) return failed(FileProblem::Missing, "is not a file name");
    if (int injected = FileFaults::check(FileStep::Open, whole)) return unreadable(injected);

    const Fd dir(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) {
        if (errno == ENOENT)
            return failed(FileProblem::Missing, "is missing (no folder " + folder.string() + ")");
        return unreadable(errno);
    }
    // First a handle that opens nothing (O_PATH): a device or a FIFO is looked at, never opened.
    bool unsupported = false;
    Fd handle(openBeneath(dir.fd, name, O_PATH | O_CLOEXEC, unsupported));
    if (handle.fd < 0 && unsupported) handle.fd = openBeneathByHand(folder, name, O_PATH | O_CLOEXEC);
    if (handle.fd < 0) {
        if (errno == ENOENT) return failed(FileProblem::Missing, "is missing");
        if (errno == EXDEV)
            return failed(FileProblem::LinkOutside, "is a link out of its folder; not followed", errno);
        if (errno == ELOOP)
            return failed(FileProblem::LinkOutside, "is a link that cannot be followed", errno);
        return unreadable(errno);
    }
    struct stat seen {};
    if (::fstat(handle.fd, &seen) != 0) return unreadable(errno);
    if (!S_ISREG(seen.st_mode)) return failed(FileProblem::NotAFile, notAFileReason(seen.st_mode));
    if (static_cast<std::uintmax_t>(seen.st_size) > kind.maxBytes)
        return failed(FileProblem::TooLarge, tooLargeReason(static_cast<std::uintmax_t>(seen.st_size), kind));

    // Then the file itself, checked to be the one just looked at (it could have been swapped).
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Fd in(openBeneath(dir.fd, name, flags, unsupported));
    if (in.fd < 0 && unsupported) in.fd = openBeneathByHand(folder, name, flags);
    if (in.fd < 0) return unreadable(errno);
    struct stat opened {};
    if (::fstat(in.fd, &opened) != 0) return unreadable(errno);
    if (opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino || !S_ISREG(opened.st_mode))
        return failed(FileProblem::Unreadable, "changed while it was opened");

    FileRead r;
    r.problem = FileProblem::None;
    r.bytes.reserve(static_cast<std::size_t>(opened.st_size));
    char buffer[65536];
    for (;;) {
        if (int injected = FileFaults::check(FileStep::Read, whole)) return unreadable(injected);
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return unreadable(errno);
        }
        if (n == 0) break;
        if (r.bytes.size() + static_cast<std::size_t>(n) > kind.maxBytes)
            return failed(FileProblem::TooLarge, "grew past " + kindsOwn(kind) + " " +
                                                     std::to_string(kind.maxBytes) + " bytes while read");
        r.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (kind.maxJsonDepth > 0 && jsonNestsDeeperThan(r.bytes, kind.maxJsonDepth))
        return failed(FileProblem::TooDeep, "nests deeper than " + kindsOwn(kind) + " " +
                                                std::to_string(kind.maxJsonDepth) + " levels");
    return r;
}

std::optional<std::filesystem::path> SafeFile::keepAside(const std::filesystem::path& file,
                                                         std::string* error) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = file.filename().string() + ".bad-";
    const std::string stamp = utcStamp();
    // Within one second the names go on "-02", "-03", ... after the last one taken, never back to a
    // free earlier one: the names must sort in the order the files were kept.
    int next = 1;
    for (const std::string& name : keptAsideNames(folder, prefix)) {
        if (name.compare(prefix.size(), stamp.size(), stamp) != 0) continue;
        const std::string rest = name.substr(prefix.size() + stamp.size());
        const int sequence = rest.empty()                         ? 1
                             : rest.size() == 3 && rest[0] == '-' ? std::atoi(rest.c_str() + 1)
                                                                  : 0;
        next = std::max(next, sequence + 1);
    }
    for (; next <= 99; ++next) {
        const std::string suffix = next == 1 ? "" : (next < 10 ? "-0" : "-") + std::to_string(next);
        const std::string name = prefix + stamp + suffix;
        const std::filesystem::path kept = folder / name;
        if (int injected = FileFaults::check(FileStep::Rename, file)) {
            if (error) *error = describeError(injected);
            return std::nullopt;
        }
        // Never over an earlier copy: the rename refuses when the name is taken.
        int moved = ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && errno == EINVAL) {
            // A file system without that flag: look first, then rename.
            struct stat taken {};
            if (::lstat(kept.c_str(), &taken) == 0) continue;
            moved = ::rename(file.c_str(), kept.c_str());
        }
        if (moved == 0) {
            pruneKeptAside(folder, prefix, name, kKeptAside);
            return kept;
        }
        if (errno == EEXIST) continue;
        if (error) *error = describeError(errno);
        return std::nullopt;
    }
    if (error) *error = "every name to keep it under is taken";
    return std::nullopt;
}

std::string SafeFile::describeError(int error) {
    switch (error) {
        case ENOSPC:
            return "no space left on the device";
        case EDQUOT:
            return "the disk quota is used up";
        case EROFS:
            return "the folder is on a read-only file system";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EIO:
            return "an input/output error";
        case ENOENT:
            return "no such file or folder";
        case ENOTDIR:
            return "a part of the path is not a folder";
        case EISDIR:
            return "it is a folder";
        case ELOOP:
            return "too many links";
        case EMFILE:
        case ENFILE:
            return "too many open files";
        case ENAMETOOLONG:
            return "the name is too long";
        default:
            break;
    }
    std::string text = std::strerror(error);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error,
                         const std::function<void()>& beforeRename) {
    const auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // Never write through a link or over something that is not a plain file: a planted link would
    // send the data elsewhere, and renaming over a device would replace the device.
    struct stat target {};
    if (::lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        return fail(S_ISLNK(target.st_mode) ? "it is a link; nothing written"
                                            : "it is not a regular file; nothing written");
    if (int injected = FileFaults::check(FileStep::Create, path))
        return fail(SafeFile::describeError(injected));
    // A fresh temporary file of a unique name, created exclusively: never an existing file or link.
    std::string pattern = path.string() + ".tmp.XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return fail(SafeFile::describeError(errno));
    const std::filesystem::path tmp = pattern;
    const auto abandon = [&](int cause) {
        ::unlink(tmp.c_str());
        return fail(SafeFile::describeError(cause));
    };
    if (::fchmod(fd, 0600) != 0) {
        const int cause = errno;
        ::close(fd);
        return abandon(cause);
    }
    int cause = FileFaults::check(FileStep::Write, path);
    if (cause == 0 && !writeAll(fd, content)) cause = errno;
    if (cause == 0) cause = FileFaults::check(FileStep::Sync, path);
    if (cause == 0 && ::fsync(fd) != 0) cause = errno;
    if (::close(fd) != 0 && cause == 0) cause = errno;
    if (cause != 0) return abandon(cause);
    if (beforeRename) beforeRename();  // a throwing hook leaves the temporary file, as a crash would
    cause = FileFaults::check(FileStep::Rename, path);
    if (cause == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) cause = errno;
    if (cause != 0) return abandon(cause);
    // Make the rename itself durable.
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
