/*
 * Runs one HTTP GET as a shared object that keeps its own progress counts, timer and final answer.
 * The factory configures the request and hooks its progress and finish events, but nothing is sent
 * until begin(). A successful finish stores the response and then calls OnComplete, while any
 * other ending goes to OnError with a text message. The As... readers work from that stored
 * response, so they give nothing before success. Picture decoding goes through a process-wide
 * decoder list guarded by a mutex.
 */
#include "anvil/common/download/Download.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <mutex>

#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/logger/Log.h"
#include "engine/imaging/Jpeg.h"
#include "glw/BuildSettings.h"
#include "platform/http/HttpClient.h"
#include "platform/http/Url.h"

namespace Quenlit::Anvil::Common::Utilities::Storage {

using Logger::Log;
using platform::http::RequestState;

namespace {

std::mutex& decodersMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Download::ImageDecoder> defaultDecoders() {
    return {[](std::span<const std::uint8_t> bytes) -> std::optional<engine::Image> {
        // Only bytes that start like a JPEG file; everything else is another decoder's business.
        if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) return std::nullopt;
        auto picture = engine::imaging::decodeJpeg(bytes, 4);
        if (!picture) return std::nullopt;
        engine::Image image;
        image.width = picture.value().width;
        image.height = picture.value().height;
        image.pixels = std::move(picture.value().pixels);
        return image;
    }};
}

// Callers hold decodersMutex() for as long as they use the returned reference, since it is the
// shared list itself.
std::vector<Download::ImageDecoder>& decoders() {
    static std::vector<Download::ImageDecoder> list = defaultDecoders();
    return list;
}

const char* runtimePlatformName() {
#if defined(__linux__)
    return "LinuxPlayer";
#elif defined(__APPLE__)
    return "OSXPlayer";
#elif defined(_WIN32)
    return "WindowsPlayer";
#else
    return "Unknown";
#endif
}

std::string operatingSystemDescription() {
    utsname name{};
    if (uname(&name) != 0) return "Unknown";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

// Two decimals, as the progress line shows them; a server that gave no total shows 0.00.
std::string percentText(std::int64_t current, std::int64_t total) {
    // The zero check prevents a division by zero. For example, 512 of 2048 bytes gives 0.25 * 100,
    // shown as "25.00".
    const float percent = total > 0 ? static_cast<float>(current) / static_cast<float>(total) * 100.0f : 0.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(percent));
    return text;
}

}  // namespace

std::string_view toString(Download::Priority priority) {
    switch (priority) {
        case Download::Priority::Idle:
            return "Idle";
        case Download::Priority::Low:
            return "Low";
        case Download::Priority::Normal:
            return "Normal";
        case Download::Priority::High:
            return "High";
        case Download::Priority::Highest:
            return "Highest";
    }
    return "Unknown";
}

// The same group and URL give the same id each time, so it can serve as a key; lower-casing makes
// it independent of the letter case of the digest.
std::string Download::MakeUID(std::string_view group, std::string_view absoluteUrl) {
    std::string digest = Extensions::StringsExtensions::ToMD5(std::string(group) + std::string(absoluteUrl));
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : digest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return digest;
}

std::string Download::UserAgent() {
    return std::string(glw::build::kPackageId) + "/" + glw::build::kVersion + " (" +
           operatingSystemDescription() + ") (" + runtimePlatformName() + ")";
}

// The id must be computed before url and group are moved from. Initialisers run in member
// declaration order, so _uid has to stay declared ahead of _url and _group. An empty group becomes
// "default" in both places, which keeps the id consistent with the stored group.
Download::Download(std::string url, Priority priority, std::string group)
    : _uid(MakeUID(group.empty() ? "default" : group, url)),
      _url(std::move(url)),
      _group(group.empty() ? "default" : std::move(group)),
      _priority(priority) {}

std::shared_ptr<Download> Download::create(std::string absoluteUrl, Priority priority, std::string group,
                                           Content content) {
    // Shared ownership from the start is required: the callbacks below hold a weak_ptr, and
    // _onFinished() calls shared_from_this().
    auto download =
        std::shared_ptr<Download>(new Download(std::move(absoluteUrl), priority, std::move(group)));
    auto request = platform::http::Request::create(download->_url, "GET");
    request->setPriority(static_cast<int>(priority));
    request->setLowLatency(true);
    request->setTag(download->_uid);
    request->setHeader("User-Agent", UserAgent());
    request->setHeader("Accept-Encoding", "gzip");
    const bool picture = content == Content::Picture;
    request->setTransferTimeout(picture ? PICTURE_DEADLINE : DOCUMENT_DEADLINE);
    request->setMaxBodyBytes(picture ? PICTURE_BODY_LIMIT : DOCUMENT_BODY_LIMIT);
    // The request must not keep its download alive: the queue owns downloads, and a download dropped
    // by its owner simply hears nothing more.
    std::weak_ptr<Download> weak = download;
    request->onProgress([weak](platform::http::Request&, std::int64_t current, std::int64_t total) {
        if (auto self = weak.lock()) self->_onProgress(current, total);
    });
    request->onFinished([weak](platform::http::Request&) {
        if (auto self = weak.lock()) self->_onFinished();
    });
    download->Request = std::move(request);
    return download;
}

void Download::begin() {
    Request->send();
}

void Download::abort() {
    Request->abort();
}

// Can be read while the timer runs, without stopping it. Part milliseconds are cut off, so 1.9 ms
// reads as 1.
std::int64_t Download::TimeTakenMS() const {
    auto elapsed = _timerElapsed;
    if (_timerRunning) elapsed += std::chrono::steady_clock::now() - _timerStart;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

// Enabling starts again from zero, even when already running. Disabling a stopped timer changes
// nothing, so a repeated stop keeps the measured time.
void Download::TimerEnabled(bool enabled) {
    if (enabled) {
        _timerElapsed = {};
        _timerStart = std::chrono::steady_clock::now();
        _timerRunning = true;
    } else if (_timerRunning) {
        _timerElapsed += std::chrono::steady_clock::now() - _timerStart;
        _timerRunning = false;
    }
}

// Returns a copy of the body. A successful answer with no content gives an empty vector, which
// differs from the nullopt of a download without a stored response.
std::optional<std::vector<std::uint8_t>> Download::AsBytes() const {
    if (!_response) return std::nullopt;
    return _response->body;
}

std::optional<std::string> Download::AsString() const {
    if (!_response) return std::nullopt;
    return _response->bodyText();
}

std::optional<engine::Image> Download::AsTexture() const {
    if (!_response || _response->body.empty()) return std::nullopt;
    std::vector<ImageDecoder> list;
    {
        // The list is copied so that decoding runs outside the lock: a slow decoder does not block
        // other threads, and a decoder that calls AddImageDecoder() does not deadlock on this
        // non-recursive mutex.
        std::lock_guard lock(decodersMutex());
        list = decoders();
    }
    for (const auto& decoder : list) {
        if (auto image = decoder(_response->body); image && image->valid()) return image;
    }
    return std::nullopt;
}

// Decoders are tried in list order and the first valid image wins, so an added one sees only what
// the earlier ones turned down.
void Download::AddImageDecoder(ImageDecoder decoder) {
    std::lock_guard lock(decodersMutex());
    decoders().push_back(std::move(decoder));
}

void Download::ClearImageDecoders() {
    std::lock_guard lock(decodersMutex());
    // Goes back to the built-in JPEG decoder rather than to an empty list.
    decoders() = defaultDecoders();
}

void Download::_onProgress(std::int64_t current, std::int64_t total) {
    _bytesCurrent = current;
    _bytesTotal = total;
    Log::Debug("DOWNLOAD: {0}: {1} / {2} => {3}%", _uid, current, total, percentText(current, total));
}

void Download::_onFinished() {
    TimerEnabled(false);
    auto self = shared_from_this();  // a callback may drop the last other owner
    const auto state = Request->state();
    const auto* response = Request->response();
    std::string message;
    // The error state is tested first, so a failed request is reported as an exception even if it
    // holds a response.
    if (state == RequestState::Error) {
        message = "Exception => " + Request->error();
    } else if (response && response->isSuccess()) {
        Log::Debug("DOWNLOAD: {0}: {1}ms: {2} => {3} {4}", _uid, TimeTakenMS(), true, response->statusCode,
                   response->statusMessage);
        // Stored before the callback runs, so that OnComplete can already use AsBytes(),
        // AsString() and AsTexture().
        _response = *response;
        if (OnComplete) OnComplete(*this);
        return;
    } else if (response) {
        message = "HTTP Error => " + std::to_string(response->statusCode) + " " + response->statusMessage;
    } else {
        // Aborted or timed out: no answer to quote, at most the limit that ended it.
        message = "No response => " + std::string(platform::http::stateName(state));
        if (!Request->error().empty()) message += " (" + Request->error() + ")";
    }
    Log::Error("DOWNLOAD: {0} => {1}", platform::http::loggableUrl(_url), message);
    if (OnError) OnError(this, message);
}

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
