// GameConfig's loader: the download, the built-in fallback and the content server address.
#include <algorithm>
#include <mutex>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/download/DownloadManager.h"
#include "anvil/common/logger/Log.h"
#include "engine/Engine.h"
#include "engine/JsonLimits.h"
#include "game/config/GameConfig.h"
#include "game/config/GameConfigDocument.h"
#include "glw/BuildSettings.h"
#include "platform/http/Url.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;
using Anvil::Common::Utilities::Storage::Download;
using Anvil::Common::Utilities::Storage::DownloadManager;

namespace {

// Loader state: main thread only (the download queue delivers its callbacks there).
std::function<void()> m_CallbackLoadConfig;
// A load runs from its call until its callback has run, even when it was given no callback, so that two
// loads never race to replace the configuration.
bool s_loading = false;
GameConfig::ConfigSource s_source = GameConfig::ConfigSource::None;

std::mutex s_urlMutex;
std::string s_contentUrl = glw::build::kContentUrl;

void registerResetOnce() {
    static const bool registered = [] {
        Anvil::Common::Core::registerProcessReset([] { GameConfig::ResetForRestart(); });
        return true;
    }();
    (void)registered;
}

// The built-in copy is a few kilobytes; a file far bigger than that is not one.
constexpr engine::FileKind kConfigFile{"configuration", std::size_t(1) << 20, engine::kMaxDocumentDepth};

engine::FileRead builtInText() {
    if (auto* engine = engine::Engine::current())
        return engine->resources().readText(GameConfig::CONFIG_RESOURCE, kConfigFile);
    return engine::Resources().readText(GameConfig::CONFIG_RESOURCE, kConfigFile);
}

// Makes the parsed document current and runs the waiting callback. False when the text is not a
// usable configuration; the reason is logged and nothing changes.
bool applyDocument(const std::string& text, GameConfig::ConfigSource from) {
    const char* source = from == GameConfig::ConfigSource::Downloaded ? "downloaded" : "built-in";
    std::string error;
    auto config = ParseGameConfigText(text, error);
    if (!config) {
        Log::Error("GameConfig {0} config rejected => {1}", source, error);
        return false;
    }
    GameConfig::SetConfig(std::make_shared<const GameConfig>(std::move(*config)));
    s_source = from;
    // The load ends only once its callback has run: a load asked for from inside the callback is
    // refused like any other while one runs. A copy runs, so the stored one can be cleared after it.
    const auto callback = m_CallbackLoadConfig;
    if (callback) callback();
    m_CallbackLoadConfig = nullptr;
    s_loading = false;
    return true;
}

void loadBuiltIn() {
    const engine::FileRead read = builtInText();
    if (read.missing()) {
        Log::Error("GameConfig::LoadGameConfig Local game config file not found - {0}",
                   GameConfig::CONFIG_RESOURCE);
        return;
    }
    if (!read.ok()) {
        Log::Error("GameConfig built-in config rejected => {0} {1}", GameConfig::CONFIG_RESOURCE,
                   read.reason);
        return;
    }
    // A broken built-in copy is a build fault (a test reads it); the game then waits, as without one.
    applyDocument(read.bytes, GameConfig::ConfigSource::BuiltIn);
}

}  // namespace

void GameConfig::LoadGameConfig(std::function<void()> a_Callback) {
    registerResetOnce();
    if (s_loading) {
        Log::Error("GameConfig::LoadGameConfig config loading already in progress");
        return;
    }
    s_loading = true;
    m_CallbackLoadConfig = std::move(a_Callback);

    const std::string url = ConfigUrl();
    if (url.empty()) {
        // No content server in this build (the default): nothing to download and nothing failed. The
        // copy is applied at the next frame's posted work, where a download would land, so callers
        // see the same order either way (never inside their own start-up step).
        Log::Info("GameConfig No content server configured: using the built-in configuration");
        if (engine::Engine* running = engine::Engine::current())
            running->post(loadBuiltIn);
        else
            loadBuiltIn();
        return;
    }
    DownloadManager::Instance()->get(
        url, Download::Priority::Highest, CONFIG_GROUP,
        [](Download& download) {
            const std::string body = download.AsString().value_or(std::string());
            Log::Info("GameConfig Config downloaded success {0}ms => {1} => {2} bytes\n{3}",
                      download.TimeTakenMS(), platform::http::loggableUrl(download.URL()), body.size(), body);
            // A text that is not a usable configuration counts as a failed download: without this the
            // game would wait on its splash screen for ever.
            if (!applyDocument(body, GameConfig::ConfigSource::Downloaded)) {
                Log::Info("GameConfig Config downloaded fail executing local config loading fallback");
                loadBuiltIn();
            }
        },
        [](Download*, const std::string&) {
            Log::Info("GameConfig Config downloaded fail executing local config loading fallback");
            loadBuiltIn();
        });
}

std::string GameConfig::ConfigUrl() {
    std::lock_guard lock(s_urlMutex);
    if (s_contentUrl.empty()) return {};
    // The path joins the address's own path: a query stays after it, a fragment (never sent) goes.
    const std::size_t end = std::min(s_contentUrl.find_first_of("?#"), s_contentUrl.size());
    std::string base = s_contentUrl.substr(0, end);
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string query;
    if (end < s_contentUrl.size() && s_contentUrl[end] == '?')
        query = s_contentUrl.substr(end, s_contentUrl.find('#', end) - end);
    return base + CONFIG_PATH + query;
}

bool GameConfig::SetContentUrl(const std::string& baseUrl) {
    if (!platform::http::absoluteHttpUrl(baseUrl)) return false;
    std::lock_guard lock(s_urlMutex);
    s_contentUrl = baseUrl;
    return true;
}

GameConfig::ConfigSource GameConfig::Source() {
    return s_source;
}

void GameConfig::ResetForRestart() {
    SetConfig(nullptr);
    s_source = ConfigSource::None;
    m_CallbackLoadConfig = nullptr;
    s_loading = false;
    std::lock_guard lock(s_urlMutex);
    s_contentUrl = glw::build::kContentUrl;
}

}  // namespace Quenlit::Glyphwell
