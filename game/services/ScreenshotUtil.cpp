#include "game/services/ScreenshotUtil.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <system_error>
#include <utility>

#include "anvil/common/utilities/CompositeFormat.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/SafeFile.h"
#include "engine/imaging/FrameReader.h"
#include "engine/imaging/ImageConvert.h"
#include "engine/imaging/Jpeg.h"
#include "engine/imaging/Rescale.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "platform/native/NativePlugin.h"

namespace Quenlit::Glyphwell::Utilities {

using Anvil::Common::Utilities::format;

namespace {

std::tm systemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string formatTime(const std::tm& t, const char* pattern) {
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &t);
    return std::string(buffer, n);
}

// Times the working parts of a capture; the frames it waits for are not counted.
class Stopwatch {
  public:
    void start() { _began = Clock::now(); }
    std::int64_t stop() {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - _began).count();
        _elapsed += ms;
        return ms;
    }
    std::int64_t elapsed() const { return _elapsed; }
    void reset() { _elapsed = 0; }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _began{};
    std::int64_t _elapsed = 0;
};

// The picture just written, read back as every file of the data folder is read (engine/SafeFile).
bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    const engine::FileRead read = engine::SafeFile::read(path, engine::kPictureFile);
    if (!read.ok()) return false;
    bytes.assign(read.bytes.begin(), read.bytes.end());
    return true;
}

}  // namespace

void ScreenshotUtil::awake() {
    if (!LocalTime) LocalTime = systemLocalTime;
    _setStatus("Waiting...");
}

void ScreenshotUtil::update() {
    if (_time == nullptr && _date == nullptr) return;
    const std::tm now = LocalTime();
    if (_time != nullptr) _time->setText(formatTime(now, "%X"));
    if (_date != nullptr) _date->setText(formatTime(now, "%x"));
}

void ScreenshotUtil::onDisable() {
    // Deactivating the object stops the capture's coroutine: the capture has ended, and the next
    // call must be able to start a new one.
    _takingScreenshot = false;
}

std::string ScreenshotUtil::FileNameFor(const std::tm& localTime) {
    return std::to_string(kImgQuality) + "_" + formatTime(localTime, "%Y-%m-%d_%H-%M-%S") + ".jpg";
}

bool ScreenshotUtil::_development() const {
    return engine().application().isDevelopmentBuild();
}

void ScreenshotUtil::_progress(const std::string& line) const {
    if (_development()) engine::Console::log(line);
}

void ScreenshotUtil::_setStatus(const std::string& text) {
    if (_status != nullptr) _status->setText(text);
}

std::filesystem::path ScreenshotUtil::SaveFolder() const {
    std::string why;
    if (auto pictures = platform::native::nativePlugin().picturesFolder(&why)) {
        const std::filesystem::path ours = *pictures / kPicturesSubfolder;
        std::error_code ec;
        std::filesystem::create_directories(ours, ec);
        if (!ec && std::filesystem::is_directory(ours, ec)) return ours;
        _progress("SCREENSHOT: Cannot make " + ours.string() + ", saving in the data folder");
    } else if (!why.empty()) {
        _progress("SCREENSHOT: No pictures folder (" + why + "), saving in the data folder");
    }
    return engine().application().persistentDataPath();
}

void ScreenshotUtil::captureScreenshot(CallbackCaptureScreenshot a_callback) {
    if (_takingScreenshot) return;
    _setStatus("Starting...");
    _takingScreenshot = true;
    _diskFile = (SaveFolder() / FileNameFor(LocalTime())).string();
    _progress(format("SCREENSHOT: Taking screenshot => {0}", _diskFile));
    startCoroutine(_takeScreenshot(std::move(a_callback)));
}

engine::Coroutine ScreenshotUtil::_takeScreenshot(CallbackCaptureScreenshot callback) {
    namespace imaging = engine::imaging;
    // Every way out clears _takingScreenshot; a coroutine stopped with its object is covered by
    // onDisable.
    // The frame is read once it has been drawn completely.
    co_await engine::waitForEndOfFrame();
    Stopwatch stopwatch;
    stopwatch.start();
    const engine::Vector2 screen = engine().canvas().screenSize();
    _progress(format("SCREENSHOT: Reading screen => {0}x{1}", static_cast<int>(screen.x),
                     static_cast<int>(screen.y)));
    _setStatus("Reading screen...");
    imaging::Picture frame = imaging::frameReader().readFrame();
    if (!frame.valid() || frame.empty()) {
        engine::Console::error("SCREENSHOT: Reading the screen failed!");
        _setStatus("Reading failed");
        _takingScreenshot = false;
        co_return;
    }

    const float ratio = static_cast<float>(frame.width) / static_cast<float>(frame.height);
    const int newWidth = static_cast<int>(ratio * kTargetHeight);
    _progress(format("SCREENSHOT: Resizing to => {0}x{1}", newWidth, kTargetHeight));
    _setStatus("Resizing...");
    auto rescaler = imaging::BilinearRescaler::start(std::move(frame), newWidth, kTargetHeight);
    if (!rescaler) {
        engine::Console::error("SCREENSHOT: Resizing failed => " + rescaler.error());
        _setStatus("Resizing failed");
        _takingScreenshot = false;
        co_return;
    }
    stopwatch.stop();
    // The rescale runs in bands, one a frame, until the picture is 960 high.
    while (true) {
        co_await engine::nextFrame();
        stopwatch.start();
        const bool done = rescaler.value().advance(kRescaleRowsPerFrame);
        stopwatch.stop();
        if (done) break;
    }
    imaging::Picture small = std::move(rescaler.value().picture());
    _progress(format("SCREENSHOT: Captured to memory in {0}ms", stopwatch.elapsed()));
    std::int64_t total = stopwatch.elapsed();
    stopwatch.reset();

    co_await engine::nextFrame();
    stopwatch.start();
    _setStatus("Encoding...");
    auto jpeg = imaging::encodeJpeg(small, kImgQuality);
    small = imaging::Picture{};
    if (!jpeg) {
        engine::Console::error("SCREENSHOT: Encoding failed => " + jpeg.error());
        _setStatus("Encoding failed");
        _takingScreenshot = false;
        co_return;
    }
    _diskImageBytes = std::move(jpeg.value());
    _progress(format("SCREENSHOT: Encoding to JPEG => {0} bytes", _diskImageBytes.size()));
    stopwatch.stop();

    co_await engine::nextFrame();
    _setStatus("Saving to disk...");
    // Through a new temporary file renamed over the target, never through a link, so a capture
    // never leaves half a picture under the final name. The write waits for the disk (fsync), so it
    // runs on a worker thread while frames go on; the capture resumes once it is done.
    struct Saved {
        bool written = false;
        std::string problem;
        std::int64_t ms = 0;
    };
    auto save = std::async(std::launch::async, [path = _diskFile, jpeg = _diskImageBytes] {
        Stopwatch watch;
        watch.start();
        Saved saved;
        saved.written = engine::writeFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()), &saved.problem);
        saved.ms = watch.stop();
        return saved;
    });
    co_await engine::waitUntil(
        [&save] { return save.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    const Saved saved = save.get();
    // "Saved to disk in" counts the encoding and the write, as one stage.
    total += stopwatch.elapsed() + saved.ms;
    const std::int64_t savedMs = stopwatch.elapsed() + saved.ms;
    stopwatch.reset();
    if (!saved.written) {
        // A file of the same name from an earlier capture in the same second must not be shared
        // in place of this one.
        engine::Console::error("SCREENSHOT: Saving failed => " + saved.problem);
        _setStatus("Saving failed");
        _takingScreenshot = false;
        co_return;
    }
    _progress(format("SCREENSHOT: Saved to disk in {0}ms", savedMs));

    co_await engine::nextFrame();
    co_await engine::waitForEndOfFrame();
    stopwatch.start();
    _setStatus("Loading from disk...");
    _progress(format("SCREENSHOT: Loading from disk => {0}", _diskFile));
    std::vector<std::uint8_t> bytes;
    bool loaded = readFile(_diskFile, bytes);
    if (loaded) {
        auto decoded = imaging::decodeJpeg(bytes, 3);
        loaded = decoded.ok();
        if (loaded && _lastScreenshot != nullptr)
            _lastScreenshot->setTexture(std::make_shared<engine::Image>(imaging::toImage(decoded.value())));
    }
    if (!loaded) {
        engine::Console::error("SCREENSHOT: Loading failed!");
        if (_lastScreenshot != nullptr) _lastScreenshot->setTexture(nullptr);
    }
    stopwatch.stop();
    total += stopwatch.elapsed();
    if (loaded) _progress(format("SCREENSHOT: Image updated in {0}ms", stopwatch.elapsed()));
    if (_development()) engine::Console::warning(format("SCREENSHOT: Total time taken => {0}ms", total));
    const std::string name = std::filesystem::path(_diskFile).filename().string();
    _setStatus(format("{0} - {1}kb - {2}ms", name, (_diskImageBytes.size() + 512) / 1024, total));

    // The capture has ended before the callback runs, so the callback may start the next one.
    _takingScreenshot = false;
    if (loaded && callback) callback(_diskFile);
}

}  // namespace Quenlit::Glyphwell::Utilities
