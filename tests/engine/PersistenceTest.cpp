// What survives: the preferences file (atomic replacement, crashes, damage), the data folder
// choice, resources by path, and a restart of the whole engine on the same data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <vector>

#include "engine/Console.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/FileFaults.h"
#include "engine/JsonText.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "tests/harness/Harness.h"

using namespace engine;
using glwtest::TempDir;

namespace {
// A file that cannot be opened yields an empty string, the same as an empty file, so callers that
// care about the difference check existence separately.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// Truncates what was there. The stream is a temporary that closes at the end of the statement, so
// the bytes can be read back as soon as this returns. A link at the path is followed.
void writeAll(const std::filesystem::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}
// Files kept aside beside `file` ("<file>.bad-<time stamp>"), oldest first.
std::vector<std::filesystem::path> keptAsideBeside(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with(file.filename().string() + ".bad-"))
            kept.push_back(entry.path());
    // A directory iterator gives no order, so the names are sorted. That equals oldest first as
    // long as the time stamps sort as text in the order they were made.
    std::sort(kept.begin(), kept.end());
    return kept;
}
// Temporary files a save left beside `file` ("<file>.tmp.XXXXXX").
int temporariesBeside(const std::filesystem::path& file) {
    // The prefix stops at ".tmp", so a plain "preferences.json.tmp" without a random ending counts
    // as well.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with(file.filename().string() + ".tmp")) ++count;
    return count;
}
}  // namespace

// The first store lives in an inner block and a second one is opened on the same path, so the
// later checks see what came back from disk and not what was still in memory.
TEST(Preferences, EntriesRoundTripThroughTheFile) {
    TempDir dir;
    auto file = dir.path() / "preferences.json";
    {
        Preferences p(file);
        p.set("storage", "eyJhIjoxfQ==");
        // Both the key and the value need escaping here: a quote and a backslash in the key, a
        // line break in the value, followed by a two-byte UTF-8 letter that must come back byte
        // for byte.
        p.set("quote\"and\\slash", "line\nbreak \xC3\xA9");
        p.set("gone", "x");
        // Removed before the first save, so the key must not appear in the file at all.
        p.remove("gone");
        EXPECT_TRUE(p.dirty());
        ASSERT_TRUE(p.save());
        // A successful save clears the dirty mark; the failing saves in later tests leave it set.
        EXPECT_FALSE(p.dirty());
    }
    Preferences again(file);
    EXPECT_EQ(again.get("storage"), "eyJhIjoxfQ==");
    EXPECT_EQ(again.get("quote\"and\\slash"), "line\nbreak \xC3\xA9");
    EXPECT_FALSE(again.has("gone"));
    EXPECT_EQ(again.getString("missing", "fallback"), "fallback");
    EXPECT_EQ(temporariesBeside(file), 0);
}

// The hook runs once the new text is in the temporary file and before the rename. Throwing from it
// leaves the disk as a crash at that moment would.
TEST(Preferences, CrashBetweenWriteAndRenameLeavesTheOldFile) {
    TempDir dir;
    auto file = dir.path() / "preferences.json";
    Preferences p(file);
    p.set("level", "12");
    ASSERT_TRUE(p.save());
    // The raw bytes are kept, so the later comparison also catches a file that was rewritten with
    // an equal meaning.
    std::string old = readAll(file);

    p.set("level", "13");
    // The exception passes out of save(), so no cleanup removes the temporary file. That is why
    // one is expected here, while an ordinary write error leaves none.
    p.setBeforeRenameHookForTesting([] { throw std::runtime_error("power cut"); });
    EXPECT_THROW(p.save(), std::runtime_error);
    EXPECT_EQ(readAll(file), old);          // the old document, whole
    EXPECT_EQ(temporariesBeside(file), 1);  // the new one never got renamed
    // A second store reads the disk while p still holds "13" in memory, which tells the two states
    // apart.
    EXPECT_EQ(Preferences(file).get("level"), "12");

    // Without clearing the hook the next save would throw again.
    p.setBeforeRenameHookForTesting(nullptr);
    ASSERT_TRUE(p.save());  // the next save goes through and tidies the stale temporary file
    EXPECT_EQ(Preferences(file).get("level"), "13");
    EXPECT_EQ(temporariesBeside(file), 0);
}

TEST(Preferences, SaveNeverWritesThroughALink) {
    TempDir dir;
    const auto file = dir.path() / "preferences.json";
    const auto victim = dir.path() / "victim";
    writeAll(victim, "precious");
    // A link planted at the old temporary name is never opened: the temporary file is new each time.
    std::filesystem::create_symlink(victim, file.string() + ".tmp");
    // The link planted above has the fixed name "preferences.json.tmp". A save that opened that
    // name for writing would follow the link and overwrite the victim's text.
    Preferences p(file);
    p.set("a", "b");
    ASSERT_TRUE(p.save());
    EXPECT_EQ(readAll(victim), "precious");
    // The rename has to put a real file at the final name, not move the planted link there.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(Preferences(file).get("a"), "b");

    // The file itself a link (or a device): refused, with an error, and the target left alone.
    std::filesystem::remove(file);
    // Creating a link fails when the name is taken, which is why the saved file is removed first.
    // From here the final name itself leads to the victim.
    std::filesystem::create_symlink(victim, file);
    p.set("a", "c");
    ConsoleCapture capture;
    // Replacing the link by a rename would leave the victim intact too, but it would silently drop
    // the link. The save therefore refuses, and the link is still there afterwards.
    EXPECT_FALSE(p.save());
    EXPECT_TRUE(capture.contains("is a link"));
    EXPECT_EQ(readAll(victim), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    std::string error;
    // Calls the writer directly, with a path that is a device and no link, to reach the second
    // refusal and its own message.
    EXPECT_FALSE(writeFileAtomically("/dev/null", "x", &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// The same moment as in the thrown-hook test, but with a real process death: SIGKILL cannot be
// caught, so no destructor, handler or buffered flush runs in the child.
TEST(Preferences, ProcessKilledBeforeTheRenameLeavesTheOldFileLoadable) {
    TempDir dir;
    auto file = dir.path() / "preferences.json";
    {
        Preferences p(file);
        p.set("coins", "100");
        ASSERT_TRUE(p.save());
    }
    pid_t child = fork();
    // fork() returns -1 on failure. Stopping here keeps that value out of waitpid, where -1 would
    // mean any child.
    ASSERT_GE(child, 0);
    if (child == 0) {
        Preferences p(file);
        p.set("coins", "999");
        p.setBeforeRenameHookForTesting([] { ::raise(SIGKILL); });  // dies with the temp file written
        p.save();
        // Reached if save() returns without the hook killing the process. _exit ends the child
        // without running destructors or returning into the test runner, and the parent then sees
        // a normal exit and fails the WIFSIGNALED check.
        _exit(0);
    }
    int status = 0;
    // Waiting also fixes the order: the child is dead before the parent opens the file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    Preferences after(file);
    EXPECT_EQ(after.get("coins"), "100");
}

TEST(Preferences, DamagedFileIsReportedKeptAndNotTrustedAsData) {
    TempDir dir;
    auto file = dir.path() / "preferences.json";
    // The text begins with a well-formed pair before it breaks, so an empty store below shows that
    // the readable part is not taken over.
    writeAll(file, "{\"storage\": \"abc\", trailing garbage");
    ConsoleCapture capture;
    // Built without a path and opened in a second step, because the result of open() is what is
    // checked here.
    Preferences p;
    EXPECT_FALSE(p.open(file));
    EXPECT_TRUE(capture.contains("damaged"));
    EXPECT_TRUE(p.entries().empty());
    // The store stays usable after a failed open: it has the path, starts empty and can be saved
    // under the original name.
    p.set("storage", "fresh");
    ASSERT_TRUE(p.save());
    // The damaged original is kept beside the new file for inspection.
    const auto kept = keptAsideBeside(file);
    // The size is asserted before kept[0] is read, since indexing an empty vector is undefined.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], p.keptAside());
    EXPECT_EQ(readAll(kept[0]), "{\"storage\": \"abc\", trailing garbage");
    EXPECT_EQ(Preferences(file).get("storage"), "fresh");
}

// Holds a plain pointer, so the text must outlive the case. Literals do, and the generated deep
// document is a namespace-scope string for the same reason.
struct DecodeCase {
    const char* text;
    bool ok;
};
class PreferencesDecoding : public ::testing::TestWithParam<DecodeCase> {};
TEST_P(PreferencesDecoding, AcceptsOnlyAnObjectOfTexts) {
    std::string why;
    // A refusal has two parts, no value and a reason in `why`. The reason is checked in the
    // refused cases and left open for the accepted ones.
    auto r = decodePreferences(GetParam().text, &why);
    EXPECT_EQ(r.has_value(), GetParam().ok) << GetParam().text;
    if (!GetParam().ok) {
        EXPECT_FALSE(why.empty());
    }
}
// 200000 arrays inside each other. A parser that called itself once per bracket would need 200000
// nested calls, so the decoder has to give up on depth before the stack runs out.
const std::string kDeepDocument = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
// The root must be an object and its values must be texts: {"a":1} is valid JSON and still
// refused, as are an array or a bare text at the root. An empty object is a valid, empty store.
INSTANTIATE_TEST_SUITE_P(Documents, PreferencesDecoding,
                         ::testing::Values(DecodeCase{"{}", true}, DecodeCase{"{\"a\":\"b\"}", true},
                                           DecodeCase{"", false}, DecodeCase{"[]", false},
                                           DecodeCase{"{\"a\":1}", false}, DecodeCase{"{\"a\":", false},
                                           DecodeCase{"\"text\"", false},
                                           DecodeCase{kDeepDocument.c_str(), false}));

// A preferences file that was read and is damaged: the game starts on an empty store and the file
// is kept aside at once, as the console line says, under a name of its own.
struct DamageCase {
    // Becomes part of the test's name, so it may hold letters and digits but no spaces or dashes.
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
};
class DamagedPreferencesFile : public ::testing::TestWithParam<DamageCase> {};
TEST_P(DamagedPreferencesFile, IsKeptAsideAndTheDataFolderStillOpens) {
    TempDir dir;
    const auto file = dir.path() / "preferences.json";
    // The damage is done before the engine exists, so the engine meets it on its first load.
    GetParam().damage(file);
    ConsoleCapture capture;
    Engine e;
    // Damage does not stop the start: setDataFolder still succeeds, unlike for the unreadable
    // files further down.
    ASSERT_TRUE(e.setDataFolder(dir.path()));
    EXPECT_TRUE(capture.contains("the file is kept aside"));
    EXPECT_TRUE(e.preferences().entries().empty());
    // Compares whole lists, so it checks in one step that there is exactly one copy and that the
    // store reports that very path.
    EXPECT_EQ(keptAsideBeside(file), std::vector{e.preferences().keptAside()});
    // The file was moved, not copied: the original name is free before anything has been saved.
    EXPECT_FALSE(std::filesystem::exists(file));
    e.preferences().set("k", "v");
    ASSERT_TRUE(e.preferences().save());
    EXPECT_EQ(Preferences(file).get("k"), "v");
}
// The cases reach the same outcome by different routes. TooLarge is well-formed JSON with a text
// of 17 << 20 = 17825792 bytes, so nothing but its size speaks against it, while the others fail
// in their content.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedPreferencesFile,
    ::testing::Values(
        DamageCase{"Empty", [](auto& f) { writeAll(f, ""); }},
        DamageCase{"Truncated", [](auto& f) { writeAll(f, "{\"storage\": \"ab"); }},
        DamageCase{"Garbage", [](auto& f) { writeAll(f, "\x01\x02garbage"); }},
        DamageCase{"NotAnObject", [](auto& f) { writeAll(f, "[\"storage\"]"); }},
        DamageCase{"TooLarge",
                   [](auto& f) { writeAll(f, "{\"a\":\"" + std::string(17 << 20, 'x') + "\"}"); }},
        DamageCase{"TooDeep", [](auto& f) { writeAll(f, "{\"a\":" + std::string(40, '[') + "}"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A preferences file that could not be read at all may hold good progress: it is left exactly as
// it is, the data folder is refused with the file and the cause named, and nothing saves over it.
struct UnreadableCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    // A fragment that must appear in the problem text next to the file's path.
    const char* cause;
    // Left empty where the object on disk is refused by its kind. A permission or device error is
    // injected, because a mode change would not stop a test that runs as root.
    std::optional<FileFaults::Injector> fault = std::nullopt;
};
class UnreadablePreferencesFile : public ::testing::TestWithParam<UnreadableCase> {};
TEST_P(UnreadablePreferencesFile, IsLeftAsItIsAndTheDataFolderIsRefusedNamingIt) {
    TempDir dir;
    const auto file = dir.path() / "preferences.json";
    GetParam().make(file);
    // symlink_status does not follow links, so the link to the zero device is recorded as a link
    // and not as the device behind it.
    const auto before = std::filesystem::symlink_status(file).type();
    // Other kinds are not read: opening a FIFO would wait for a writer, and the zero device has no
    // end.
    const std::string content = before == std::filesystem::file_type::regular ? readAll(file) : "";
    {
        // Declared before the engine and therefore destroyed after it, so the fault also covers
        // whatever the engine does while it is being destroyed. The optional allows cases without
        // a fault.
        std::optional<FileFaults::Scope> faults;
        if (GetParam().fault) faults.emplace(*GetParam().fault);
        ConsoleCapture capture;
        Engine e;
        std::string problem;
        EXPECT_FALSE(e.setDataFolder(dir.path(), &problem));
        EXPECT_TRUE(e.preferences().unreadable());
        EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
        EXPECT_NE(problem.find(GetParam().cause), std::string::npos) << problem;
        // The reason goes back through `problem` alone. A console line from the engine as well
        // would report the same thing twice.
        EXPECT_TRUE(capture.lines().empty()) << "the caller names it, in one line of its own";
        // Nothing the game does afterwards replaces it.
        e.preferences().set("level", "1");
        // An in-memory change is accepted, but saving it is refused with a reason of its own,
        // because an empty store written here would replace progress that may be intact.
        EXPECT_FALSE(e.preferences().saveNow());
        EXPECT_NE(e.preferences().saveProblem().find("not replaced"), std::string::npos);
    }
    // Checked after the block, so a write made while the engine was being destroyed would show up
    // too.
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
    if (before == std::filesystem::file_type::regular) {
        EXPECT_EQ(readAll(file), content);
    }
    // Setting aside is for files that were read and found damaged. Moving one that could not be
    // read would take good progress away from its name.
    EXPECT_TRUE(keptAsideBeside(file).empty());
}
// The first two cases write good JSON and depend on the injected error. The other three need no
// fault, since a folder, a FIFO and a link out of the folder are refused for what they are.
INSTANTIATE_TEST_SUITE_P(
    Unreadable, UnreadablePreferencesFile,
    ::testing::Values(
        UnreadableCase{"NoPermission", [](auto& f) { writeAll(f, "{\"storage\": \"progress\"}"); },
                       "cannot be read: permission denied",
                       FileFaults::failing(FileStep::Open, "preferences.json", EACCES)},
        UnreadableCase{"InputOutputError", [](auto& f) { writeAll(f, "{\"storage\": \"progress\"}"); },
                       "an input/output error", FileFaults::failing(FileStep::Read, "preferences.json", EIO)},
        UnreadableCase{"Directory", [](auto& f) { std::filesystem::create_directory(f); }, "is a folder"},
        UnreadableCase{"Fifo", [](auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "is a FIFO"},
        UnreadableCase{"LinkToTheZeroDevice",
                       [](auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
                       "link out of its folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A disk that fills up while the game runs: every change still lands in memory, the console says
// why once (not at every word found), the next change tries again, and the first save that works
// writes everything and ends the problem.
TEST(Preferences, AFailedSaveKeepsTheChangesSaysWhyOnceAndTheNextGoodSaveWritesThemAll) {
    TempDir dir;
    const auto file = dir.path() / "preferences.json";
    // One store is used for the whole test, because both the pending changes and the memory of
    // having reported the problem live in it.
    Preferences p(file);
    p.set("level", "8");
    ASSERT_TRUE(p.save());
    {
        // Fails the write step with "no space" until the end of this block. The save after the
        // block then meets a working disk.
        FileFaults::Scope full(FileFaults::failing(FileStep::Write, "preferences.json", ENOSPC));
        ConsoleCapture capture;
        p.set("level", "9");
        EXPECT_FALSE(p.save());
        // A new change followed by a second failing save: the store tries again, yet the console
        // must still hold one line at the end.
        p.set("coins", "250");
        EXPECT_FALSE(p.save());
        EXPECT_EQ(p.saveProblem(), "no space left on the device");
        EXPECT_TRUE(p.dirty());
        // Two failed saves and one line. The assertion also guards the indexing below it.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, ConsoleLevel::Error);
        EXPECT_NE(capture.lines()[0].text.find("no space left on the device"), std::string::npos);
        EXPECT_EQ(Preferences(file).get("level"), "8") << "the file on disk is the last good one";
    }
    // Another change after the disk has recovered. The save that follows must write "level" and
    // "coins" from the failed attempts along with it, not just this entry.
    p.set("hint", "1");
    EXPECT_TRUE(p.save());
    EXPECT_TRUE(p.saveProblem().empty());
    Preferences again(file);
    EXPECT_EQ(again.get("level"), "9");
    EXPECT_EQ(again.get("coins"), "250");
    EXPECT_EQ(again.get("hint"), "1");
}

// Three damaged stores in a row: each is kept, none deletes the one before.
TEST(Preferences, EachDamagedStoreIsKeptBesideTheEarlierOnes) {
    TempDir dir;
    const auto file = dir.path() / "preferences.json";
    // Every round writes to the original name, which the round before left free by moving its file
    // aside, and starts a new engine, so nothing carries over in memory.
    for (int i = 0; i < 3; ++i) {
        writeAll(file, "damaged " + std::to_string(i));
        ConsoleCapture capture;
        Engine e;
        ASSERT_TRUE(e.setDataFolder(dir.path()));
        // Checked in the round itself, so a wrong path is noticed before later rounds add more
        // copies.
        EXPECT_EQ(readAll(e.preferences().keptAside()), "damaged " + std::to_string(i));
    }
    const auto kept = keptAsideBeside(file);
    ASSERT_EQ(kept.size(), 3u);
    // Position i must hold "damaged i". The three copies are made in quick succession, so this
    // also needs names that differ and still sort in the order of creation.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readAll(kept[static_cast<std::size_t>(i)]), "damaged " + std::to_string(i));
}

TEST(Preferences, SaveIntoAMissingFolderFailsWithAnErrorAndKeepsTheEntries) {
    TempDir dir;
    Preferences p;
    // The result is not checked. What counts is that the store now has a path whose parent folders
    // do not exist; save() reports that and does not create them.
    p.open(dir.path() / "no" / "such" / "preferences.json");
    p.set("k", "v");
    ConsoleCapture capture;
    EXPECT_FALSE(p.save());
    EXPECT_TRUE(capture.contains("saving"));
    // The dirty mark and the entry both survive the failure, so the change still counts as
    // unsaved.
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ(p.get("k"), "v");
}

struct FolderCase {
    const char* name;
    // Views without storage of their own; the cases fill them with literals, which live as long as
    // the program.
    std::vector<std::string_view> args;
    std::map<std::string, std::string> env;
    // No value means that no folder can be chosen, which is different from choosing an empty path.
    std::optional<std::string> expected;
};
class DataFolderChoice : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderChoice, FollowsFlagThenXdgThenHome) {
    const auto& c = GetParam();
    // A lookup into the case's own map stands in for the process environment, so the machine's
    // real HOME has no influence. It returns no value for an unset name and an empty text for one
    // set to nothing; emptyXdgIgnored relies on that difference.
    auto env = [&](std::string_view n) -> std::optional<std::string> {
        // The map compares std::string keys and has no lookup by string_view, hence the
        // conversion.
        auto it = c.env.find(std::string(n));
        if (it == c.env.end()) return std::nullopt;
        return it->second;
    };
    auto got = resolveDataFolder(std::span<const std::string_view>(c.args), env);
    if (!c.expected) {
        EXPECT_FALSE(got.has_value()) << c.name;
    } else {
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(got->string(), *c.expected) << c.name;
    }
}

// A flag's folder is used as given: "/tmp/d" stays "/tmp/d". The others get a suffix: XDG "/x"
// gives "/x/glyphwell", HOME "/h" gives "/h/.local/share/glyphwell". A relative or empty XDG value
// is passed over in favour of HOME, but a flag without its value is an error and does not fall
// back, even with HOME set.
INSTANTIATE_TEST_SUITE_P(
    Sources, DataFolderChoice,
    ::testing::Values(
        FolderCase{"flag",
                   {"glyphwell", "--data-dir", "/tmp/d"},
                   {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}},
                   "/tmp/d"},
        FolderCase{"flagEquals", {"--frames", "3", "--data-dir=/tmp/e"}, {{"HOME", "/h"}}, "/tmp/e"},
        FolderCase{"flagMissingValue", {"--data-dir"}, {{"HOME", "/h"}}, std::nullopt},
        FolderCase{"xdg", {}, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/glyphwell"},
        FolderCase{"relativeXdgIgnored",
                   {},
                   {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}},
                   "/h/.local/share/glyphwell"},
        FolderCase{
            "emptyXdgIgnored", {}, {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/glyphwell"},
        FolderCase{"home", {}, {{"HOME", "/h"}}, "/h/.local/share/glyphwell"},
        FolderCase{"nothing", {}, {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct ResourceCase {
    const char* path;
    std::optional<std::string> file;  // relative to the root
};
class ResourcePaths : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(ResourcePaths, MapToFilesBelowTheRootAndRefuseEscapes) {
    // No file is created under this root, so the answers are about the mapping of names and not
    // about what exists.
    Resources r("/assets");
    auto got = r.resolve(GetParam().path);
    if (!GetParam().file) {
        EXPECT_FALSE(got.has_value()) << GetParam().path;
    } else {
        ASSERT_TRUE(got.has_value()) << GetParam().path;
        EXPECT_EQ(got->string(), "/assets/" + *GetParam().file);
    }
}

// The first segment is lowered, the rest keeps its case and ".json" is added: "Levels/Sub/Name"
// becomes "levels/Sub/Name.json". Refused are "..", an absolute path, an empty segment as in
// "Levels//x", backslashes and the empty path.
INSTANTIATE_TEST_SUITE_P(Paths, ResourcePaths,
                         ::testing::Values(ResourceCase{"Levels/level-0001", "levels/level-0001.json"},
                                           ResourceCase{"Config/game-config", "config/game-config.json"},
                                           ResourceCase{"Levels/Sub/Name", "levels/Sub/Name.json"},
                                           ResourceCase{"Levels/../../etc/passwd", std::nullopt},
                                           ResourceCase{"/etc/passwd", std::nullopt},
                                           ResourceCase{"Levels//x", std::nullopt},
                                           ResourceCase{"Levels\\..\\x", std::nullopt},
                                           ResourceCase{"", std::nullopt}));

TEST(Resources, LoadsTextAndAnswersMissingWithNoValue) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "levels");
    writeAll(dir.path() / "levels" / "level-0001.json", "{\"level\":1}");
    Resources r(dir.path());
    EXPECT_EQ(r.loadText("Levels/level-0001"), "{\"level\":1}");
    EXPECT_FALSE(r.loadText("Levels/level-9999").has_value());
    EXPECT_FALSE(r.loadText("Levels").has_value());  // a folder is not a resource
    EXPECT_TRUE(r.exists("Levels/level-0001"));
    // loadFile takes the file's real relative path, with lower case and extension, where loadText
    // takes the resource name. Both reach the same bytes.
    EXPECT_EQ(r.loadFile("levels/level-0001.json", kTextResource), "{\"level\":1}");
}

TEST(Application, FactsComeFromTheBuildAndLinksAreRecorded) {
    Engine e;
    EXPECT_EQ(e.application().packageIdentifier(), "com.quenlit.glyphwell");
    EXPECT_FALSE(e.application().version().empty());
    std::vector<std::string> opened;
    // Without a hook the call reports failure, but the address is still recorded; the count of 2
    // below includes it.
    EXPECT_FALSE(e.application().openURL("https://example.invalid/a"));  // no platform hook yet
    e.application().setOpenURLHook([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    EXPECT_TRUE(e.application().openURL("https://example.invalid/b"));
    // Only the second address reached the hook: setting one does not replay earlier requests.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/b"}));
    EXPECT_EQ(e.application().openedUrls().size(), 2u);
    EXPECT_FALSE(e.application().quitRequested());
    // quit() records a request and returns, so the test can go on using the engine.
    e.application().quit();
    EXPECT_TRUE(e.application().quitRequested());
}

TEST(Restart, PreferencesSurviveQuitAndStartOnTheSameDataFolder) {
    // Writes a preference at the last possible moment. It survives only if the save on quitting
    // comes after the components were notified.
    struct Saver : Component {
        void onApplicationQuit() override { engine().preferences().set("quitSeen", "yes"); }
    };
    glwtest::Harness::Options opts;
    // Kept in the options and not run once by hand, so the harness can build the same scene again
    // for the engine that follows the restart.
    opts.sceneBuilder = [](Engine& e) { e.scene().createObject("Saver")->addComponent<Saver>(); };
    // The process-wide reset runs with no engine alive, after the old one has quit.
    bool engineAliveAtReset = true;
    // The flag above starts as true, so the final check for false can pass only if the reset ran
    // and found no engine. The counter shows that it ran once.
    int resets = 0;
    opts.processReset = [&] {
        engineAliveAtReset = Engine::current() != nullptr;
        ++resets;
    };
    glwtest::Harness h(opts);
    h.engine().preferences().set("level", "7");
    h.step(3);
    // A copy taken before the restart, to compare with the folder the new engine uses.
    auto folder = h.dataDir();
    h.restart();  // quit notification saves; a fresh engine loads
    EXPECT_EQ(h.dataDir(), folder);
    EXPECT_EQ(h.engine().preferences().get("level"), "7");
    EXPECT_EQ(h.engine().preferences().get("quitSeen"), "yes");
    // Three frames were stepped before the restart, so zero shows a new engine and not the old one
    // carried on.
    EXPECT_EQ(h.engine().time().frameCount(), 0);
    EXPECT_NE(h.find("Saver"), nullptr);  // the scene builder ran again
    EXPECT_TRUE(std::filesystem::exists(folder / "preferences.json"));
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(engineAliveAtReset);
}

TEST(Preferences, TextThatIsNotUtf8IsReportedWithoutItsValue) {
    TempDir dir;
    Preferences p(dir.path() / "preferences.json");
    ConsoleCapture capture;
    // The length 8 is the six letters of "secret" plus the bytes FF and FE, which cannot occur in
    // UTF-8.
    p.set("blob", std::string("secret\xFF\xFE", 8));
    // The warning comes from set() itself, before any save, and is the one line captured.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, ConsoleLevel::Warning);
    EXPECT_NE(capture.lines()[0].text.find("\"blob\""), std::string::npos);
    EXPECT_EQ(capture.lines()[0].text.find("secret"), std::string::npos);  // no stored value in a log line
    EXPECT_TRUE(p.save());
    // Just the key is checked. JSON text cannot carry these two bytes as they are, so the value is
    // not expected back unchanged.
    EXPECT_TRUE(Preferences(dir.path() / "preferences.json").has("blob"));
}

// The saved documents are written as text directly; the bytes must be what the JSON library writes,
// so that files written before and after compare equal and every reader takes them.
TEST(Preferences, SavedTextIsWhatTheJsonLibraryWrites) {
    // Indent -1 writes on one line, `false` leaves non-ASCII letters unescaped, and the replace
    // handler puts U+FFFD in place of invalid bytes, where the library's default would throw.
    const auto library = [](const std::string& s) {
        return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // Beyond the usual escapes, the list covers the ways UTF-8 can be broken: a lead byte without
    // its follower, a surrogate, an overlong form, a value above the Unicode range and a sequence
    // cut off by the end. The number of replacement characters must agree too. The text with a NUL
    // needs its length of 5 spelled out, or it would end after "nul".
    std::vector<std::string> texts = {
        "",
        "plain",
        "[\"ACT\",\"CAT\"]",
        "back\\slash",
        "tab\tnew\nline\rfeed\fbell\b",
        std::string("nul\0x", 5),
        "\x01\x1f\x7f",
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
        "broken \xc3 here",
        "\xed\xa0\x80 surrogate",
        "\xc0\xaf overlong",
        "\xf5\x80\x80\x80 too high",
        "trailing \xe2\x82",
    };
    // A fixed seed, so a failing text turns up again on the next run.
    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i) {
        // Lengths run from 0 to 23 and the bytes over the full range 0 to 255, which mixes valid
        // and broken sequences at arbitrary places.
        std::string s(random() % 24, '\0');
        for (char& c : s) c = static_cast<char>(random() % 256);
        texts.push_back(s);
    }
    std::map<std::string, std::string, std::less<>> entries;
    for (const std::string& s : texts) {
        std::string ours;
        appendJsonString(ours, s);
        ASSERT_EQ(ours, library(s)) << testing::PrintToString(s);
        // The text serves as key and as value, so the document comparison below covers the
        // escaping of both. A text that occurs twice is kept once.
        entries.emplace(s, s);
    }
    // Keeps the order of insertion. It is filled from the sorted map, so both documents list their
    // keys in the same order.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (auto& [k, v] : entries) doc[k] = v;
    // One tab of indent for each level and a line break at the end, which dump() does not add
    // itself.
    EXPECT_EQ(encodePreferences(entries),
              doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n");
    // An empty store stays on one line, with no break between the braces.
    EXPECT_EQ(encodePreferences({}), "{}\n");
}
