// Every file the game reads, walked through the same table of bad files: the store and the
// reminders schedule in the data folder, and the level files, the built-in configuration, the audio
// table, the fonts and the pictures among the assets. Whatever is in a file's place, its reader goes
// on without it, says so in one line naming it, and never hangs, feeds without end or crashes; the
// player's own data that was read and is damaged is kept aside, and what could not be read at all
// is left as it is (the store is then refused, so that nothing saves over the player's progress).
//
// Then the game itself: 900 headless frames with a schedule file that is a link to the zero device
// or a FIFO, and a store of mode 000 read by another user than its owner.
#include <SDL_ttf.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/logger/Log.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/FileFaults.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/Png.h"
#include "game/config/GameConfig.h"
#include "game/level/GameLevelLoader.h"
#include "game/scene/AudioScene.h"
#include "platform/native/DesktopNotifications.h"
#include "tests/harness/Harness.h"

namespace {

namespace fs = std::filesystem;
using engine::FileFaults;
using engine::FileStep;
using Quenlit::Anvil::Common::Utilities::Logger::Log;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void writeAll(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}
const fs::path kAssets = GLW_ASSETS_DIR;

// What a reader made of its file.
struct Outcome {
    bool accepted = false;           // it took the file's content
    bool refused = false;            // the store only: the data folder was refused
    std::vector<std::string> lines;  // what it said (console, log, or the error it handed back)
};

// The console lines and the log lines of one read.
class Listening {
  public:
    Listening() { Log::Flush(); }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& line : console_.lines()) out.push_back(line.text);
        for (const auto& entry : Log::bufferedEntries()) out.push_back(entry.second);
        Log::Flush();
        return out;
    }

  private:
    engine::ConsoleCapture console_;
};

struct Reader {
    const char* name;
    fs::path file;           // below the test's root: data/... or assets/...
    const char* label;       // what each of its lines names
    std::string valid;       // a good file of its kind
    std::string wrongTypes;  // its shape, with members of the wrong types
    bool playersOwn;         // in the data folder: damaged is kept aside
    std::function<Outcome(const fs::path& root)> read;
};

platform::native::LocalNotification aReminder() {
    platform::native::LocalNotification n;
    n.alertBody = "Your daily bonus is ready!";
    n.fireDate = 4102444800;
    n.repeatInterval = platform::native::RepeatInterval::DAY;
    return n;
}

std::vector<Reader> readers() {
    platform::native::NotificationSchedule schedule;
    schedule.nextId = 2;
    schedule.notifications.push_back(aReminder());
    schedule.notifications.back().id = "glw-1";
    return {
        {"Store", "data/preferences.json", "preferences.json", "{\"k\": \"v\"}", "{\"k\": 5}", true,
         [](const fs::path& root) {
             Outcome o;
             Listening listening;
             engine::Engine e;
             std::string problem;
             o.refused = !e.setDataFolder(root / "data", &problem);
             o.accepted = !o.refused && !e.preferences().entries().empty();
             o.lines = listening.lines();
             if (o.refused) o.lines.push_back(problem);
             return o;
         }},
        {"RemindersSchedule", "data/notifications.json", "notifications.json",
         platform::native::writeSchedule(schedule), R"({"nextId": "seven", "notifications": {}})", true,
         [](const fs::path& root) {
             Outcome o;
             Listening listening;
             platform::native::DesktopNotifications reminders;
             reminders.setFolder(root / "data");
             reminders.setClock([] { return std::int64_t(4000000000); });
             reminders.setShower([](const std::string&, const std::string&) { return std::string(); });
             o.accepted = !reminders.scheduled().empty();
             // The game reads it again at every frame and every change: still one line.
             for (int frame = 0; frame < 5; ++frame) reminders.poll();
             const std::string id = reminders.schedule(aReminder());
             const auto after = reminders.scheduled();
             EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](auto& n) { return n.id == id; }))
                 << "a reminder scheduled afterwards is kept";
             o.lines = listening.lines();
             return o;
         }},
        {"LevelFile", "assets/levels/level-0001.json", "level-0001",
         readAll(kAssets / "levels/level-0001.json"), R"({"level": "one", "main": "ATE", "letters": 3})",
         false,
         [](const fs::path& root) {
             Outcome o;
             engine::EngineConfig config;
             config.assetsDir = root / "assets";
             engine::Engine e(config);
             Listening listening;
             Quenlit::Glyphwell::GameLevelLoader loader;
             o.accepted = loader.GetPuzzle(1) != nullptr;
             o.lines = listening.lines();
             return o;
         }},
        {"Configuration", "assets/config/game-config.json", "built-in config",
         readAll(kAssets / "config/game-config.json"), R"({"GameDataConfig": [], "GamePlayConfigData": 5})",
         false,
         [](const fs::path& root) {
             using Quenlit::Glyphwell::GameConfig;
             Outcome o;
             engine::EngineConfig config;
             config.assetsDir = root / "assets";
             engine::Engine e(config);
             GameConfig::ResetForRestart();
             Listening listening;
             GameConfig::LoadGameConfig({});
             e.step(1.0 / 60);
             e.step(1.0 / 60);
             o.accepted = GameConfig::Config() != nullptr;
             for (const std::string& line : listening.lines())
                 if (line.find("GameConfig No content server") == std::string::npos) o.lines.push_back(line);
             Quenlit::Anvil::Common::Core::resetProcessState();
             return o;
         }},
        {"AudioTable", "assets/audio/audio-atlas.json", "audio atlas table",
         readAll(kAssets / "audio/audio-atlas.json"), R"({"sampleRate": "fast", "files": {}, "music": 1})",
         false,
         [](const fs::path& root) {
             Outcome o;
             std::string error;
             o.accepted =
                 Quenlit::Glyphwell::Scene::AudioScene::LoadTable(engine::Resources(root / "assets"), error)
                     .has_value();
             if (!error.empty()) o.lines.push_back(error);
             return o;
         }},
        {"Font", "assets/fonts/Quicksand-Medium.ttf", "Quicksand-Medium.ttf",
         readAll(kAssets / "fonts/Quicksand-Medium.ttf"), readAll(kAssets / "icons/glyphwell-128.png"), false,
         [](const fs::path& root) {
             Outcome o;
             Listening listening;
             engine::sdl::FontLibrary fonts(root / "assets" / "fonts");
             o.accepted = !fonts.check().has_value();
             o.lines = listening.lines();
             return o;
         }},
        {"Picture", "assets/icons/glyphwell-128.png", "glyphwell-128.png",
         readAll(kAssets / "icons/glyphwell-128.png"), readAll(kAssets / "fonts/Quicksand-Medium.ttf"), false,
         [](const fs::path& root) {
             Outcome o;
             std::string error;
             const auto picture =
                 engine::sdl::loadPicture(root / "assets" / "icons" / "glyphwell-128.png", error);
             o.accepted = error.empty() && picture.width > 0;
             if (!error.empty()) o.lines.push_back(error);
             return o;
         }},
    };
}

// What is in the file's place. `unreadable`: nothing can be read of it, so nothing says it is
// damaged; the rest was read (or measured) and is not a file of its kind.
struct BadFile {
    const char* name;
    bool unreadable;
    std::function<void(const fs::path& file, const Reader& reader)> make;
    bool injectUnreadable = false;
};

std::string garbage() {
    std::mt19937 random(25);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

const std::vector<BadFile>& badFiles() {
    static const std::vector<BadFile> table = {
        {"Empty", false, [](auto& f, auto&) { writeAll(f, ""); }},
        {"Truncated", false, [](auto& f, auto& r) { writeAll(f, r.valid.substr(0, r.valid.size() / 2)); }},
        {"Garbage", false, [](auto& f, auto&) { writeAll(f, garbage()); }},
        // A sparse gigabyte, beyond every kind's size: refused by its size, never read.
        {"Huge", false,
         [](auto& f, auto&) {
             writeAll(f, "");
             fs::resize_file(f, std::uintmax_t(1) << 30);
         }},
        {"Deep", false,
         [](auto& f, auto&) { writeAll(f, std::string(100000, '[') + std::string(100000, ']')); }},
        {"WrongTypes", false, [](auto& f, auto& r) { writeAll(f, r.wrongTypes); }},
        {"LinkToTheZeroDevice", true,
         [](auto& f, auto&) {
             fs::create_directories(f.parent_path());
             fs::create_symlink("/dev/zero", f);
         }},
        {"Fifo", true,
         [](auto& f, auto&) {
             fs::create_directories(f.parent_path());
             ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
         }},
        {"Folder", true, [](auto& f, auto&) { fs::create_directories(f); }},
        // Mode 000 stops no root, so the refusal is injected where the file is opened.
        {"Unreadable", true, [](auto& f, auto& r) { writeAll(f, r.valid); }, true},
    };
    return table;
}

// The kind and, for a regular file, the size and (when small) the bytes of what is at `p`.
std::string describe(const fs::path& p) {
    const auto status = fs::symlink_status(p);
    std::ostringstream out;
    out << static_cast<int>(status.type());
    if (status.type() == fs::file_type::regular) {
        out << ":" << fs::file_size(p);
        if (fs::file_size(p) < (1u << 20)) out << ":" << std::hash<std::string>{}(readAll(p));
    }
    return out.str();
}

std::vector<fs::path> keptAside(const fs::path& file) {
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(file.parent_path()))
        if (e.path().filename().string().starts_with(file.filename().string() + ".bad-"))
            kept.push_back(e.path());
    return kept;
}

class FileReaders : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {
  protected:
    static void SetUpTestSuite() {
        // The font library's own start (the desktop backend does it with the window).
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
    static void TearDownTestSuite() { TTF_Quit(); }
};

TEST_P(FileReaders, GoOnWithoutABadFileSayingSoInOneLineAndKeepThePlayersData) {
    const Reader reader = readers()[std::get<0>(GetParam())];
    const BadFile& bad = badFiles()[std::get<1>(GetParam())];
    if (std::string(reader.name) == "Configuration" && !Quenlit::Glyphwell::GameConfig::ConfigUrl().empty())
        GTEST_SKIP() << "this build downloads its configuration first";
    glwtest::TempDir root;
    fs::create_directories(root.path() / "data");
    const fs::path file = root.path() / reader.file;
    bad.make(file, reader);
    const std::string before = describe(file);

    Outcome outcome;
    {
        std::optional<FileFaults::Scope> faults;
        if (bad.injectUnreadable)
            faults.emplace(FileFaults::failing(FileStep::Open, file.filename(), EACCES));
        outcome = reader.read(root.path());
    }

    EXPECT_FALSE(outcome.accepted);
    ASSERT_EQ(outcome.lines.size(), 1u) << testing::PrintToString(outcome.lines);
    EXPECT_NE(outcome.lines[0].find(reader.label), std::string::npos) << outcome.lines[0];
    if (bad.injectUnreadable) {
        EXPECT_NE(outcome.lines[0].find("permission denied"), std::string::npos) << outcome.lines[0];
    }

    if (reader.playersOwn && !bad.unreadable) {
        // Read and damaged: kept aside whole, and the reader goes on afresh.
        const auto kept = keptAside(file);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(describe(kept[0]), before);
        EXPECT_FALSE(outcome.refused);
    } else {
        // Not read, or not the player's: left exactly as it is.
        EXPECT_EQ(describe(file), before);
        EXPECT_TRUE(keptAside(file).empty());
        if (std::string(reader.name) == "Store") {
            EXPECT_TRUE(outcome.refused) << "the game must not start over a store it cannot read";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, FileReaders,
                         ::testing::Combine(::testing::Range<std::size_t>(0, readers().size()),
                                            ::testing::Range<std::size_t>(0, badFiles().size())),
                         [](const auto& info) {
                             return std::string(readers()[std::get<0>(info.param)].name) + "_" +
                                    badFiles()[std::get<1>(info.param)].name;
                         });

TEST(FileReadersTable, EveryReaderTakesAGoodFileOfItsKind) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (const Reader& reader : readers()) {
        if (std::string(reader.name) == "Configuration" &&
            !Quenlit::Glyphwell::GameConfig::ConfigUrl().empty())
            continue;
        glwtest::TempDir root;
        fs::create_directories(root.path() / "data");
        writeAll(root.path() / reader.file, reader.valid);
        const Outcome outcome = reader.read(root.path());
        EXPECT_TRUE(outcome.accepted) << reader.name << ": " << testing::PrintToString(outcome.lines);
        EXPECT_TRUE(outcome.lines.empty()) << reader.name << ": " << testing::PrintToString(outcome.lines);
    }
    TTF_Quit();
}

// The game as a process -------------------------------------------------------------------------

const fs::path kGame = fs::path(GLW_BINARY_DIR) / "glyphwell";

struct GameRun {
    int code = -1;  // exit status; 126 when the game could not be started as that user
    bool hung = false;
    std::vector<std::string> lines;  // its output, stdout and stderr together
};

// Runs the game headless to its end, as `user` when given (the test is root then). A run that has
// not ended after two minutes is a hang (the FIFO case, once), killed and reported as such.
GameRun runGame(const std::vector<std::string>& options, const fs::path& log,
                std::optional<passwd> user = {}) {
    std::vector<std::string> args = {kGame.string(), "--headless"};
    args.insert(args.end(), options.begin(), options.end());
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        if (user &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0))
            ::_exit(125);
#if !defined(__SANITIZE_ADDRESS__)
        // A reader that feeds on the zero device meets this limit instead of the machine's memory.
        const rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(errno == EACCES ? 126 : 127);
    }
    ::close(out);
    GameRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            run.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream text(readAll(log));
    for (std::string line; std::getline(text, line);) run.lines.push_back(line);
    return run;
}

std::vector<std::string> naming(const std::vector<std::string>& lines, std::string_view what) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.find(what) != std::string::npos) out.push_back(line);
    return out;
}

struct ScheduleInPlace {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};
class BadScheduleFile : public ::testing::TestWithParam<ScheduleInPlace> {};

// The game reads the schedule at every frame: before, a link to the zero device took it to 18 GB
// and a kill, and a FIFO held its start for ever.
TEST_P(BadScheduleFile, The900FramesRunWithItAndItIsLeftAsItIs) {
    glwtest::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    GetParam().make(data / "notifications.json");
    const auto before = describe(data / "notifications.json");
    const GameRun run = runGame({"--frames", "900", "--data-dir", data.string()}, dir.path() / "log");
    ASSERT_FALSE(run.hung);
    EXPECT_EQ(run.code, 0) << testing::PrintToString(run.lines);
    const auto said = naming(run.lines, "notifications.json");
    ASSERT_EQ(said.size(), 1u) << testing::PrintToString(run.lines);
    EXPECT_NE(said[0].find(GetParam().reason), std::string::npos) << said[0];
    EXPECT_EQ(describe(data / "notifications.json"), before);
}
INSTANTIATE_TEST_SUITE_P(
    InPlace, BadScheduleFile,
    ::testing::Values(
        ScheduleInPlace{"LinkToTheZeroDevice", [](auto& f) { fs::create_symlink("/dev/zero", f); },
                        "link out of its folder"},
        ScheduleInPlace{"Fifo", [](auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "FIFO"}),
    [](const auto& info) { return std::string(info.param.name); });

// A player's store that its owner cannot read (mode 000): the game says so in one line and exits
// non-zero, and nothing in the folder changes. Root reads anything, so as root the game runs as
// "nobody", the owner of that folder.
TEST(UnreadableStore, OfMode000IsLeftAsItIsAndTheGameExitsNamingIt) {
    glwtest::TempDir dir;
    const fs::path data = dir.path() / "data";
    ASSERT_EQ(runGame({"--frames", "30", "--data-dir", data.string()}, dir.path() / "first.log").code, 0);
    const fs::path store = data / "preferences.json";
    ASSERT_TRUE(fs::exists(store));
    std::optional<passwd> user;
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) GTEST_SKIP() << "no user to run the game as";
        user = *nobody;
        ::chmod(dir.path().c_str(), 0755);
        for (const fs::path& p : {data, store})
            ASSERT_EQ(::chown(p.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    ASSERT_EQ(::chmod(store.c_str(), 0), 0);
    struct stat before {};
    ::stat(store.c_str(), &before);
    ::chmod(store.c_str(), 0600);
    const std::string bytes = readAll(store);
    ::chmod(store.c_str(), 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());

    const GameRun run = runGame({"--frames", "30", "--data-dir", data.string()}, dir.path() / "log", user);
    if (run.code == 126 || run.code == 125) GTEST_SKIP() << "the game cannot be run as another user here";
    ASSERT_FALSE(run.hung);
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.lines.size(), 1u) << testing::PrintToString(run.lines);
    EXPECT_NE(run.lines[0].find(store.string()), std::string::npos) << run.lines[0];
    EXPECT_NE(run.lines[0].find("permission denied"), std::string::npos) << run.lines[0];

    struct stat after {};
    ::stat(store.c_str(), &after);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mtime, before.st_mtime);
    std::vector<std::string> namesAfter;
    for (const auto& e : fs::directory_iterator(data)) namesAfter.push_back(e.path().filename().string());
    EXPECT_EQ(namesAfter, names) << "nothing set aside, nothing new";
    ::chmod(store.c_str(), 0600);
    EXPECT_EQ(readAll(store), bytes);
}

}  // namespace
