// The one file layer: what reading takes and refuses (without blocking, without following a link
// out, without reading what is too large), setting a damaged file aside without losing an older
// copy, replacing a file when the machine fails at each step, and the data folder's mode. Failures
// that root does not feel (permissions, read-only folders, a full disk) are injected through
// FileFaults, since the suite may run as root.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/FileFaults.h"
#include "engine/SafeFile.h"
#include "tests/harness/Harness.h"

using namespace engine;
using glwtest::TempDir;
namespace fs = std::filesystem;

namespace {

// Replaces the content. The temporary stream is closed when the statement ends, so the code under
// test finds the complete file.
void writeAll(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// Names in the folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // Takes in every entry of whatever kind, so a leftover temporary file shows up in comparisons
    // against a full list.
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Limits small enough to cross cheaply: 1024 bytes and 8 levels of nesting. The cases below go one
// past each, with 1025 bytes and 9 brackets.
constexpr FileKind kTestKind{"test file", 1024, 8};

struct ReadCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;  // makes dir/f.json (or what the case names)
    FileProblem problem;
    const char* reason;  // a fragment of the reason
    // Relative to the data folder. The default serves most cases; one that injects a fault has to
    // spell it out to reach the next member.
    const char* file = "f.json";
    std::optional<FileFaults::Injector> fault = std::nullopt;
};

class SafeFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SafeFileRead, TakesRegularFilesInsideTheFolderAndRefusesTheRestWithItsReason) {
    const ReadCase& c = GetParam();
    TempDir dir;
    // One level below the temporary folder, so the cases can place files that are outside the data
    // folder and still inside the test's own space.
    const fs::path folder = dir.path() / "data";
    fs::create_directories(folder);
    c.make(folder);
    // Armed after the files are made and kept until the end of the test, so it covers the read
    // below.
    std::optional<FileFaults::Scope> faults;
    if (c.fault) faults.emplace(*c.fault);
    const FileRead read = SafeFile::read(folder, c.file, kTestKind);
    EXPECT_EQ(read.problem, c.problem) << read.reason;
    // Cases that succeed give an empty fragment, which is found in any text, so their reason is
    // not examined.
    EXPECT_NE(read.reason.find(c.reason), std::string::npos) << read.reason;
    if (c.problem == FileProblem::None) {
        EXPECT_EQ(read.bytes, "{\"a\":[1]}");
    } else {
        // A refusal hands out no bytes, even when the content was read before its nesting was
        // found too deep.
        EXPECT_TRUE(read.bytes.empty());
        EXPECT_FALSE(read.text().has_value());
    }
    // Only what could not be looked at or read at all is "unreadable": never to be set aside.
    const bool unreadable = c.problem == FileProblem::NotAFile || c.problem == FileProblem::LinkOutside ||
                            c.problem == FileProblem::Unreadable;
    EXPECT_EQ(read.unreadable(), unreadable);
    // Damaged means that the file could be examined and broke a limit. A missing file is neither
    // damaged nor unreadable.
    EXPECT_EQ(read.damaged(), c.problem == FileProblem::TooLarge || c.problem == FileProblem::TooDeep);
}

// The cases pair what lies at the path with the expected class of problem. Links are judged by
// where they lead: one to a neighbour is read normally, one that leaves the folder is refused even
// when its target is a good file.
INSTANTIATE_TEST_SUITE_P(
    Files, SafeFileRead,
    ::testing::Values(
        ReadCase{"Regular", [](auto& d) { writeAll(d / "f.json", "{\"a\":[1]}"); }, FileProblem::None, ""},
        ReadCase{"Missing", [](auto&) {}, FileProblem::Missing, "is missing"},
        ReadCase{"MissingFolder", [](auto& d) { fs::remove(d); }, FileProblem::Missing, "is missing"},
        ReadCase{"LinkInsideTheFolder",
                 [](auto& d) {
                     writeAll(d / "real.json", "{\"a\":[1]}");
                     // A relative target is resolved from the link's own folder, so this one stays
                     // inside.
                     fs::create_symlink("real.json", d / "f.json");
                 },
                 FileProblem::None, ""},
        ReadCase{"InASubfolder",
                 [](auto& d) {
                     fs::create_directory(d / "levels");
                     writeAll(d / "levels" / "f.json", "{\"a\":[1]}");
                 },
                 FileProblem::None, "", "levels/f.json"},
        ReadCase{"LinkToTheZeroDevice", [](auto& d) { fs::create_symlink("/dev/zero", d / "f.json"); },
                 FileProblem::LinkOutside, "link out of its folder"},
        ReadCase{"RelativeLinkUpAndOut",
                 [](auto& d) {
                     writeAll(d.parent_path() / "outside.json", "{\"a\":[1]}");
                     // From data/ this leads to the temporary folder above. The target is a
                     // regular file with valid content, so its place is the sole reason for
                     // refusing it.
                     fs::create_symlink("../outside.json", d / "f.json");
                 },
                 FileProblem::LinkOutside, "link out of its folder"},
        ReadCase{"SubfolderThatIsALinkOut",
                 [](auto& d) {
                     fs::create_directory(d.parent_path() / "elsewhere");
                     writeAll(d.parent_path() / "elsewhere" / "f.json", "{\"a\":[1]}");
                     // Here the last part of the path is an ordinary file and the folder before it
                     // is the link, so checking just the final name would miss it.
                     fs::create_directory_symlink(d.parent_path() / "elsewhere", d / "levels");
                 },
                 FileProblem::LinkOutside, "link out of its folder", "levels/f.json"},
        ReadCase{"LinkLoop", [](auto& d) { fs::create_symlink("f.json", d / "f.json"); },
                 FileProblem::LinkOutside, "cannot be followed"},
        ReadCase{"Folder", [](auto& d) { fs::create_directory(d / "f.json"); }, FileProblem::NotAFile,
                 "is a folder"},
        // Opening a FIFO to read would wait for a writer for ever.
        ReadCase{"Fifo", [](auto& d) { ASSERT_EQ(::mkfifo((d / "f.json").c_str(), 0600), 0); },
                 FileProblem::NotAFile, "is a FIFO"},
        ReadCase{"Socket",
                 [](auto& d) {
                     const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                     sockaddr_un address{};
                     address.sun_family = AF_UNIX;
                     const std::string path = (d / "f.json").string();
                     // A socket path must fit the fixed array in the address. Being strictly
                     // shorter also leaves a zero byte at the end, since the address was zeroed.
                     ASSERT_LT(path.size(), sizeof address.sun_path);
                     std::copy(path.begin(), path.end(), address.sun_path);
                     // Binding creates the entry in the folder. It stays there after the socket is
                     // closed, which is what the read then meets.
                     ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
                     ::close(s);
                 },
                 FileProblem::NotAFile, "is a socket"},
        // A sparse gigabyte: refused by its size, so the test would take seconds if it were read.
        ReadCase{"FarTooLarge",
                 [](auto& d) {
                     writeAll(d / "f.json", "");
                     // 1 << 30 is 1073741824, the number the expected reason quotes. Growing the
                     // file this way writes no data.
                     fs::resize_file(d / "f.json", 1u << 30);
                 },
                 FileProblem::TooLarge, "1073741824 bytes, more than a test file's 1024"},
        ReadCase{"JustTooLarge", [](auto& d) { writeAll(d / "f.json", std::string(1025, ' ')); },
                 FileProblem::TooLarge, "more than a test file's 1024"},
        ReadCase{"NestedTooDeep",
                 [](auto& d) { writeAll(d / "f.json", std::string(9, '[') + std::string(9, ']')); },
                 FileProblem::TooDeep, "nests deeper than a test file's 8 levels"},
        ReadCase{"NoPermission", [](auto& d) { writeAll(d / "f.json", "{\"a\":[1]}"); },
                 FileProblem::Unreadable, "cannot be read: permission denied", "f.json",
                 FileFaults::failing(FileStep::Open, "f.json", EACCES)},
        ReadCase{"InputOutputErrorWhileReading", [](auto& d) { writeAll(d / "f.json", "{\"a\":[1]}"); },
                 FileProblem::Unreadable, "cannot be read: an input/output error", "f.json",
                 FileFaults::failing(FileStep::Read, "f.json", EIO)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafeFileKeepAside, KeepsEveryEarlierCopyUpToTheFiveNewestAndNeverAnOlderBadFile) {
    TempDir dir;
    const fs::path file = dir.path() / "preferences.json";
    writeAll(file.string() + ".bad", "from an older version");
    std::vector<fs::path> kept;
    // Seven rounds go two past the limit, so the removal of old copies happens twice.
    for (int i = 0; i < 7; ++i) {
        writeAll(file, "damaged " + std::to_string(i));
        std::string error;
        const auto name = SafeFile::keepAside(file, &error);
        ASSERT_TRUE(name.has_value()) << error;
        EXPECT_FALSE(fs::exists(file));
        // Read at once, because the first two copies are gone by the end of the loop.
        EXPECT_EQ(readAll(*name), "damaged " + std::to_string(i));
        kept.push_back(*name);
    }
    // Seven set aside, the two oldest given way; the names sort in the order they were kept.
    std::vector<std::string> expected = {"preferences.json.bad"};
    // Copies 0 and 1 have been dropped, which leaves 2 to 6. With the plain ".bad" file the folder
    // must hold exactly six names.
    for (int i = 2; i < 7; ++i) expected.push_back(kept[static_cast<std::size_t>(i)].filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_EQ(readAll(file.string() + ".bad"), "from an older version");
    std::vector<fs::path> sorted = kept;
    std::sort(sorted.begin(), sorted.end());
    // Sorting changes nothing, so the names follow the order of creation even when several are
    // made in quick succession. Choosing the oldest by name depends on that.
    EXPECT_EQ(sorted, kept);
}

TEST(SafeFileKeepAside, WhenTheMoveFailsTheFileStaysAndTheCauseIsGiven) {
    TempDir dir;
    const fs::path file = dir.path() / "notifications.json";
    writeAll(file, "damaged");
    // The injector matches on the file's name and fails the rename, the step that moves the file
    // aside.
    FileFaults::Scope faults(FileFaults::failing(FileStep::Rename, "notifications.json", EROFS));
    std::string error;
    EXPECT_FALSE(SafeFile::keepAside(file, &error).has_value());
    EXPECT_EQ(error, "the folder is on a read-only file system");
    // The full listing shows that the original is still there and that no partial copy was left
    // beside it.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"notifications.json"});
}

// One row gives the step that fails, the error number it fails with and the exact text the caller
// must receive.
struct WriteFault {
    const char* name;
    FileStep step;
    int error;
    const char* cause;
};
class SafeFileReplace : public ::testing::TestWithParam<WriteFault> {};

TEST_P(SafeFileReplace, AFailureAtAnyStepLeavesTheOldFileWholeAndNamesTheCause) {
    TempDir dir;
    const fs::path file = dir.path() / "preferences.json";
    writeAll(file, "old");
    {
        // Limited to this block, so the checks and the second write after it run on a working file
        // system.
        FileFaults::Scope faults(FileFaults::failing(GetParam().step, "preferences.json", GetParam().error));
        std::string error;
        EXPECT_FALSE(writeFileAtomically(file, "new", &error));
        EXPECT_EQ(error, GetParam().cause);
    }
    EXPECT_EQ(readAll(file), "old");
    // A failure that save code sees for itself must also remove its temporary file. At the Create
    // step none exists yet; at the later steps there is one to delete.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"preferences.json"}) << "no temporary file left";
    std::string error;
    // The same call without the fault succeeds, so the failed attempt left nothing behind that
    // blocks the next one.
    ASSERT_TRUE(writeFileAtomically(file, "new", &error)) << error;
    EXPECT_EQ(readAll(file), "new");
}

// The steps run from creating the temporary file through writing and flushing to the rename. The
// text follows the error number and not the step: EACCES reads "permission denied" both when
// creating and when renaming.
INSTANTIATE_TEST_SUITE_P(
    Steps, SafeFileReplace,
    ::testing::Values(WriteFault{"ReadOnlyFolder", FileStep::Create, EROFS,
                                 "the folder is on a read-only file system"},
                      WriteFault{"UnwritableFolder", FileStep::Create, EACCES, "permission denied"},
                      WriteFault{"FullDisk", FileStep::Write, ENOSPC, "no space left on the device"},
                      WriteFault{"QuotaUsedUp", FileStep::Write, EDQUOT, "the disk quota is used up"},
                      WriteFault{"FlushFails", FileStep::Sync, EIO, "an input/output error"},
                      WriteFault{"RenameRefused", FileStep::Rename, EACCES, "permission denied"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, IsCreatedForItsOwnerOnlyAndAnExistingOneKeepsItsMode) {
    TempDir dir;
    // Under this mask a folder made with the usual 0777 would come out as 0755, so the 0700
    // expected below must have been asked for explicitly. The old mask is kept because it belongs
    // to the whole process.
    const mode_t saved = ::umask(022);
    const fs::path folder = dir.path() / "share" / "glyphwell";
    std::string error;
    ASSERT_TRUE(ensureFolder(folder, &error)) << error;
    ::umask(saved);
    const auto mode = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        // Drops the bits for the file type and keeps the permissions with the set-id and sticky
        // bits.
        return st.st_mode & 07777;
    };
    EXPECT_EQ(mode(folder), 0700u);
    // "share" did not exist either, and the folders created on the way get the same private mode
    // as the last one.
    EXPECT_EQ(mode(folder.parent_path()), 0700u);

    const fs::path chosen = dir.path() / "chosen";
    fs::create_directory(chosen);
    ::chmod(chosen.c_str(), 0755);
    // The folder exists already, so the call succeeds and leaves 0755 as its owner set it.
    ASSERT_TRUE(ensureFolder(chosen, &error));
    EXPECT_EQ(mode(chosen), 0755u);

    writeAll(dir.path() / "a-file", "");
    // A regular file where the folder should be is an error with a reason, not an existing folder
    // to accept.
    EXPECT_FALSE(ensureFolder(dir.path() / "a-file", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
