// The screenshot component on the headless engine: the picture's size, the file's name and place,
// one capture at a time, the work spread over frames, the status texts and console lines, and the
// captures that fail. (The real read-back of a drawn board: ScreenshotBoardTest.)
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/imaging/FrameReader.h"
#include "engine/imaging/Jpeg.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/services/ScreenshotUtil.h"
#include "platform/native/NativePlugin.h"
#include "tests/harness/Harness.h"

namespace {

using Quenlit::Glyphwell::Utilities::ScreenshotUtil;
namespace imaging = engine::imaging;

// std::tm counts years from 1900 and months from 0, so 2018 and 3 are stored as 118 and 2. The
// weekday, day of the year and daylight saving fields stay zero, so the result serves code that
// reads the six fields set here.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// The stream buffer iterators copy bytes unformatted, so bytes that look like white space are
// kept. A file that cannot be opened gives an empty vector, which then fails the comparison or the
// decoding in the calling test.
std::vector<std::uint8_t> readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh harness with one capture component for each test. The component belongs to its scene
// object, so util is a borrowed pointer that is valid only until TearDown resets the harness.
class ScreenshotUtilTest : public ::testing::Test {
  protected:
    void SetUp() override {
        harness = std::make_unique<glwtest::Harness>();
        // The progress lines are written only in a development build, so this has to be on for the
        // tests that compare them.
        harness->engine().application().setDevelopmentBuild(true);
        quiet = std::make_unique<engine::ConsoleCapture>();
        auto* holder = harness->scene().createObject("Screenshots");
        util = holder->addComponent<ScreenshotUtil>();
        // The lambda reads the fixture's member at each call, so a test moves the component's time
        // simply by assigning clock.
        util->LocalTime = [this] { return clock; };
        // The reader is reached through a free function and not through the harness, so a size set
        // by one test would carry over to the next. It is set both here and in TearDown.
        imaging::headlessFrameReader().setSize(1080, 1920);
    }
    void TearDown() override {
        imaging::headlessFrameReader().setSize(1080, 1920);
        harness.reset();
    }
    // Steps frames until the running capture has ended (the file is written on a worker thread, so
    // this waits in real time, a millisecond between frames, at most 10 s); returns the frames run.
    int waitForCapture() {
        // The steady clock is used because a change of the system time cannot shorten or stretch
        // the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int frames = 0;
        // With no capture running this returns 0 at once. On a timeout it returns with the flag
        // still set, which is why tests of failing captures check IsTakingScreenshot afterwards.
        while (util->IsTakingScreenshot() && std::chrono::steady_clock::now() < deadline) {
            harness->step();
            ++frames;
            if (util->IsTakingScreenshot()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }
    // Starts a capture that records its path; returns the frames it took until the callback, or -1
    // when it ended without calling back.
    int captureAndWait(std::vector<std::string>& paths) {
        // The vector may already hold paths of earlier captures, so success is told by its growth
        // and not by its being non-empty.
        const std::size_t before = paths.size();
        // The callback keeps a reference to the caller's vector, which therefore has to outlive
        // the capture.
        util->captureScreenshot([&paths](const std::string& p) { paths.push_back(p); });
        const int frames = waitForCapture();
        return paths.size() > before ? frames : -1;
    }

    std::unique_ptr<engine::ConsoleCapture> quiet;  // keeps the progress lines off the test's output
    std::unique_ptr<glwtest::Harness> harness;
    ScreenshotUtil* util = nullptr;
    // The one-digit month, day and hour parts show whether a format pads with zeros, and 14 tells
    // a 24-hour clock from a 12-hour one.
    std::tm clock = at(2018, 3, 9, 14, 5, 59);
};

TEST_F(ScreenshotUtilTest, TheFileIsNamedAfterTheLocalTimeItStartedAndLivesInTheDataFolder) {
    EXPECT_EQ(ScreenshotUtil::FileNameFor(clock), "85_2018-03-09_14-05-59.jpg");
    // Midnight has to come out as 00-00, not 12 or a single digit.
    EXPECT_EQ(ScreenshotUtil::FileNameFor(at(2026, 12, 31, 0, 0, 7)), "85_2026-12-31_00-00-07.jpg");

    std::vector<std::string> paths;
    // Greater than 0 rules out two cases: -1, when no callback came, and 0, when everything ran
    // inside the call itself.
    ASSERT_GT(captureAndWait(paths), 0);
    const auto expected = harness->dataDir() / "85_2018-03-09_14-05-59.jpg";
    ASSERT_EQ(paths, std::vector<std::string>{expected.string()});
    EXPECT_EQ(util->DiskFile(), expected.string());
    EXPECT_EQ(readAll(expected), util->DiskImageBytes()) << "the file holds the last JPEG";
    // Entries ending in .json are let through, so other data kept in the folder does not fail the
    // test. Anything else beside the picture does.
    for (const auto& entry : std::filesystem::directory_iterator(harness->dataDir()))
        EXPECT_TRUE(entry.path() == expected || entry.path().extension() == ".json")
            << "no temporary file is left: " << entry.path();
}

// The player's pictures folder, where the native plug-in has one: a Glyphwell folder made in it;
// without one, or when that folder cannot be made, the data folder.
TEST_F(ScreenshotUtilTest, ThePictureGoesToThePlayersPicturesFolderWhenThereIsOne) {
    auto plugin = std::make_shared<platform::native::FakeNativePlugin>();
    platform::native::setNativePlugin(plugin);
    const auto pictures = harness->dataDir() / "Pictures";
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(harness->dataDir() / "Blocked");
    std::ofstream(harness->dataDir() / "Blocked" / "Glyphwell") << "a file where the folder would go";
    struct Case {
        const char* what;
        std::optional<std::filesystem::path> pictures;
        std::filesystem::path folder;
    } cases[] = {{"a pictures folder", pictures, pictures / "Glyphwell"},
                 {"none", std::nullopt, harness->dataDir()},
                 {"its Glyphwell folder cannot be made", harness->dataDir() / "Blocked", harness->dataDir()}};
    for (const Case& c : cases) {
        plugin->pictures = c.pictures;
        std::vector<std::string> paths;
        ASSERT_GT(captureAndWait(paths), 0) << c.what;
        EXPECT_EQ(std::filesystem::path(paths.at(0)).parent_path(), c.folder) << c.what;
        EXPECT_TRUE(std::filesystem::exists(paths.at(0))) << c.what;
        clock.tm_sec += 1;  // a new file each time
    }
    platform::native::setNativePlugin(nullptr);
}

// The expected width is width * 960 / height, rounded down: 768 * 960 / 1024 = 720, and 1920 * 960
// / 1080 = 1706.67 gives 1706.
struct SizeCase {
    int width, height, jpegWidth;
};

class ScreenshotSizeTest : public ScreenshotUtilTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ScreenshotSizeTest, ThePictureIs960HighWithTheScreensAspect) {
    const SizeCase c = GetParam();
    // Replaces the 1080x1920 that SetUp has chosen, and must come before the capture starts
    // because the screen is read during its first frame.
    imaging::headlessFrameReader().setSize(c.width, c.height);
    std::vector<std::string> paths;
    ASSERT_GT(captureAndWait(paths), 0);
    const auto decoded = imaging::decodeJpeg(readAll(paths.at(0)));
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded.value().width, c.jpegWidth);
    EXPECT_EQ(decoded.value().height, 960);
    // The pixel in the middle of the picture is compared with a tolerance of 2, since JPEG is
    // lossy and need not return exactly 128.
    EXPECT_NEAR(decoded.value().at(c.jpegWidth / 2, 480)[0], 128, 2) << "the headless frame is mid-grey";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotSizeTest,
                         ::testing::Values(SizeCase{1080, 1920, 540}, SizeCase{1440, 2560, 540},
                                           SizeCase{720, 1280, 540}, SizeCase{768, 1024, 720},
                                           SizeCase{1920, 1080, 1706}, SizeCase{480, 800, 576}),
                         [](const auto& info) {
                             // Gives names such as 1080x1920. GoogleTest accepts only letters,
                             // digits and underscores here, and the names must be unique.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(ScreenshotUtilTest, ASecondCaptureWhileOneRunsDoesNothingAndALaterOneMakesANewFile) {
    std::vector<std::string> first, second;
    util->captureScreenshot([&first](const std::string& p) { first.push_back(p); });
    harness->step();
    // The clock moves on one second before the second call, so if that call were accepted DiskFile
    // would end in 14-06-00 and show it.
    clock = at(2018, 3, 9, 14, 6, 0);
    util->captureScreenshot([&second](const std::string& p) { second.push_back(p); });
    EXPECT_EQ(util->DiskFile(), (harness->dataDir() / "85_2018-03-09_14-05-59.jpg").string())
        << "the running capture's file is kept";
    waitForCapture();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty()) << "the call during the capture never runs its callback";
    EXPECT_FALSE(util->IsTakingScreenshot());

    // The vector is still empty here, so the single path found afterwards can only come from this
    // third call.
    ASSERT_GT(captureAndWait(second), 0);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], (harness->dataDir() / "85_2018-03-09_14-06-00.jpg").string());
    EXPECT_TRUE(std::filesystem::exists(first[0])) << "files are never deleted";
}

TEST_F(ScreenshotUtilTest, TheWorkIsSpreadOverFramesAndACallbackMayStartTheNextCapture) {
    std::vector<std::string> paths;
    const int frames = captureAndWait(paths);
    // Read at the end of the first frame, three rescale bands, the encoding, the write (on its
    // thread, one frame or more), the read-back at the end of a later frame: never in one frame.
    EXPECT_GE(frames, 7);

    int chained = 0;
    // The first callback starts the second capture from inside the component's own step. The clock
    // does not move, so both captures use the same file name.
    util->captureScreenshot([this, &chained](const std::string&) {
        ++chained;
        if (chained == 1) util->captureScreenshot([&chained](const std::string&) { ++chained; });
    });
    // The new capture sets the flag again within the same step, so the loop finds it set and goes
    // on until the second callback has run too.
    waitForCapture();  // both: the flag is already clear when the first callback runs
    EXPECT_EQ(chained, 2);
}

TEST_F(ScreenshotUtilTest, StatusPreviewAndConsoleLinesFollowTheCapture) {
    auto* status = harness->scene().createObject("Status")->addComponent<engine::ui::Text>();
    auto* time = harness->scene().createObject("Time")->addComponent<engine::ui::Text>();
    auto* date = harness->scene().createObject("Date")->addComponent<engine::ui::Text>();
    auto* preview = harness->scene().createObject("Preview")->addComponent<engine::ui::RawImage>();
    // These targets are optional: captures in the other tests succeed with the three texts unset.
    util->_status = status;
    util->_time = time;
    util->_date = date;
    util->_lastScreenshot = preview;
    // The clock texts are filled in by a frame, not by the assignment, so one step has to run
    // before they are read.
    harness->step();
    EXPECT_EQ(time->text(), "14:05:59");
    EXPECT_EQ(date->text(), "03/09/18");

    // Opened only now, so that its lines begin with the capture started below.
    engine::ConsoleCapture console;
    std::vector<std::string> seen;
    util->captureScreenshot([](const std::string&) {});
    // This text is set inside the call, before any frame has run.
    EXPECT_EQ(status->text(), "Starting...");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // waitForCapture is not used here because the status has to be looked at after each frame.
    // Equal neighbours are stored once, so it does not matter how many frames the write takes.
    while (util->IsTakingScreenshot() && std::chrono::steady_clock::now() < deadline) {
        harness->step();
        if (seen.empty() || seen.back() != status->text()) seen.push_back(status->text());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The starting text is missing from the list because the first sample is taken after a step,
    // when it has already been replaced.
    const std::vector<std::string> stages = {"Resizing...", "Encoding...", "Saving to disk..."};
    for (std::size_t i = 0; i < stages.size(); ++i) EXPECT_EQ(seen.at(i), stages[i]);
    // The size and the duration differ from run to run, so only their form is checked.
    EXPECT_TRUE(std::regex_match(seen.back(), std::regex(R"(85_2018-03-09_14-05-59\.jpg - \d+kb - \d+ms)")))
        << seen.back();
    ASSERT_NE(preview->texture(), nullptr);
    EXPECT_EQ(preview->texture()->width, 540);
    EXPECT_EQ(preview->texture()->height, 960);

    // The entries are beginnings of lines. Those that end before a number leave out a measured
    // time.
    std::vector<std::string> expected = {
        "SCREENSHOT: Taking screenshot => " + util->DiskFile(),
        "SCREENSHOT: Reading screen => 1080x1920",
        "SCREENSHOT: Resizing to => 540x960",
        "SCREENSHOT: Captured to memory in ",
        "SCREENSHOT: Encoding to JPEG => " + std::to_string(util->DiskImageBytes().size()) + " bytes",
        "SCREENSHOT: Saved to disk in ",
        "SCREENSHOT: Loading from disk => " + util->DiskFile(),
        "SCREENSHOT: Image updated in ",
        "SCREENSHOT: Total time taken => ",
    };
    std::vector<std::string> lines;
    for (const auto& line : console.lines()) lines.push_back(line.text);
    // The counts have to agree before the loop below may index both lists with one counter.
    ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(lines);
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
    EXPECT_EQ(console.lines().back().level, engine::ConsoleLevel::Warning);
}

TEST_F(ScreenshotUtilTest, APlayersBuildCapturesWithoutConsoleLines) {
    // Overrides the development build that SetUp switched on. The capture itself still has to
    // succeed.
    harness->engine().application().setDevelopmentBuild(false);
    engine::ConsoleCapture console;
    std::vector<std::string> paths;
    ASSERT_GT(captureAndWait(paths), 0);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(console.lines().empty()) << console.lines().front().text;
}

// The failures run one after another on the same component, so each step also shows that the one
// before has left it ready for a new capture.
TEST_F(ScreenshotUtilTest, ACaptureThatCannotBeWrittenOrReadEndsWithoutCallingBack) {
    engine::ConsoleCapture console;
    std::vector<std::string> paths;

    // Nothing to read.
    imaging::headlessFrameReader().setSize(0, 0);
    EXPECT_EQ(captureAndWait(paths), -1);
    EXPECT_FALSE(util->IsTakingScreenshot());
    EXPECT_TRUE(console.contains("SCREENSHOT: Reading the screen failed!"));

    // A data folder that is gone: the file is not written, and an older file of the same second
    // is not shared in its place.
    imaging::headlessFrameReader().setSize(1080, 1920);
    // This subfolder is not created, so the path is well formed but has no directory behind it.
    harness->engine().application().setPersistentDataPath(harness->dataDir() / "missing");
    EXPECT_EQ(captureAndWait(paths), -1);
    EXPECT_FALSE(util->IsTakingScreenshot());
    EXPECT_TRUE(console.contains("SCREENSHOT: Saving failed => "));

    // The object is switched off halfway: the capture ends, and the next one starts afresh.
    harness->engine().application().setPersistentDataPath(harness->dataDir());
    util->captureScreenshot([&paths](const std::string& p) { paths.push_back(p); });
    // Two frames leave the capture between its read and its encoding, well short of the seven that
    // a whole one needs.
    harness->step(2);
    util->gameObject().setActive(false);
    // The capture is expected to have ended after one more frame with the object inactive.
    harness->step();
    EXPECT_FALSE(util->IsTakingScreenshot());
    util->gameObject().setActive(true);
    EXPECT_GT(captureAndWait(paths), 0);
    // All four captures share this vector, so one path means that the two failures and the
    // interrupted capture did not call back.
    EXPECT_EQ(paths.size(), 1u);
}

TEST_F(ScreenshotUtilTest, AFileThatDoesNotDecodeClearsThePreviewAndIsNotShared) {
    auto* preview = harness->scene().createObject("Preview")->addComponent<engine::ui::RawImage>();
    util->_lastScreenshot = preview;
    // The preview starts with a texture of its own. Without it, the null checked at the end would
    // not tell clearing from never setting.
    preview->setTexture(std::make_shared<engine::Image>(4, 4));
    engine::ConsoleCapture console;
    std::vector<std::string> paths;
    util->captureScreenshot([&paths](const std::string& p) { paths.push_back(p); });
    // Damage the file between its write and its read-back (at the end of the frame after the one
    // that sees the write done).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(util->DiskFile()) && std::chrono::steady_clock::now() < deadline) {
        harness->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The test has to stop here if the file is missing, because opening the stream below would
    // create it.
    ASSERT_TRUE(std::filesystem::exists(util->DiskFile()));
    // The temporary stream is closed at the end of the statement, so the damaged content is on
    // disk before the next frame runs. Truncating drops the whole JPEG, not only its first bytes.
    std::ofstream(util->DiskFile(), std::ios::binary | std::ios::trunc) << "not a jpeg";
    waitForCapture();
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(preview->texture(), nullptr);
    EXPECT_TRUE(console.contains("SCREENSHOT: Loading failed!"));
    EXPECT_FALSE(util->IsTakingScreenshot());
}

}  // namespace
