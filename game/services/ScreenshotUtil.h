// ScreenshotUtil: captures the rendered frame to a JPEG file, for sharing. A component in the scene
// (the game controller adds it to its own object).
//
// A capture reads the whole screen at the end of a frame (engine::imaging::frameReader()), scales it
// bilinearly to 960 pixels high keeping the aspect (1080 x 1920 -> 540 x 960, 768 x 1024 ->
// 720 x 960), encodes it as JPEG at quality kImgQuality, writes it as
// "<folder>/85_yyyy-MM-dd_HH-mm-ss.jpg" (local time of the start), reads the file back and
// decodes it, and only then hands the file's full path to the callback. The work is spread over
// several frames (the read, the rescale in bands, the encoding, the write, the read-back at the end
// of a later frame) so that no frame carries the whole cost; the write (atomic, with its sync to
// disk) runs on a worker thread while frames go on. One capture at a time: a call while
// one runs does nothing and its callback never runs. A capture that fails (nothing read, the file
// not written, or not readable back) ends without calling its callback.
//
// The folder is the player's own pictures folder with a Glyphwell folder in it (where the native
// plug-in has one: the desktop's XDG pictures folder, ~/Pictures/Glyphwell), where a player finds the
// picture again; else, or when that folder cannot be made, the persistent data folder.
//
// Its "SCREENSHOT: ..." progress lines go to the engine console in a development build; errors go
// there in every build. The optional widgets (status, time, date, preview) are written when set.
// Main thread only (the worker thread touches nothing but its copy of the bytes and the file).
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine::ui {
class RawImage;
class Text;
}  // namespace engine::ui

namespace Quenlit::Glyphwell::Utilities {

using CallbackCaptureScreenshot = std::function<void(const std::string& a_strFilePath)>;

class ScreenshotUtil : public engine::Component {
  public:
    static constexpr std::int32_t kImgQuality = 85;
    static constexpr int kTargetHeight = 960;
    // Destination rows rescaled in one frame.
    static constexpr int kRescaleRowsPerFrame = 320;

    // Starts a capture (see above).
    void captureScreenshot(CallbackCaptureScreenshot a_callback);
    bool IsTakingScreenshot() const { return _takingScreenshot; }

    // The file name of a capture started at `localTime`: "85_2018-03-09_14-05-59.jpg".
    static std::string FileNameFor(const std::tm& localTime);

    // The last JPEG written, and the path of the current (or last) capture's file.
    const std::vector<std::uint8_t>& DiskImageBytes() const { return _diskImageBytes; }
    const std::string& DiskFile() const { return _diskFile; }

    // The local time (the system clock by default; tests set a fixed one).
    std::function<std::tm()> LocalTime;
    // The subfolder of the player's pictures folder the pictures go to.
    static constexpr const char* kPicturesSubfolder = "Glyphwell";
    // Where the next capture goes (see above).
    std::filesystem::path SaveFolder() const;

    // Optional widgets of the scene.
    engine::ui::Text* _status = nullptr;
    engine::ui::Text* _time = nullptr;
    engine::ui::Text* _date = nullptr;
    engine::ui::RawImage* _lastScreenshot = nullptr;

    std::string_view typeName() const override { return "ScreenshotUtil"; }

  protected:
    void awake() override;
    void update() override;
    void onDisable() override;

  private:
    engine::Coroutine _takeScreenshot(CallbackCaptureScreenshot callback);
    void _setStatus(const std::string& text);
    void _progress(const std::string& line) const;
    bool _development() const;

    std::vector<std::uint8_t> _diskImageBytes;
    std::string _diskFile;
    bool _takingScreenshot = false;
};

}  // namespace Quenlit::Glyphwell::Utilities
