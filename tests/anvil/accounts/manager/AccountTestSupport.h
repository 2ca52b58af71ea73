// A running game for the account manager's tests: an engine on a temporary data folder, the storage
// and timer services, the logger with a collecting sink, and fakes of the outside services (the
// native plug-in, the social sign-ins and the Facebook SDK). The backend client is chosen by each test.
// restart() quits and starts again on the same folder, as a player does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "anvil/accounts/AccountManager.h"
#include "anvil/accounts/FacebookManager.h"
#include "anvil/common/core/ProcessState.h"
#include "anvil/common/storage/StorageManager.h"
#include "anvil/common/timer/TimerManager.h"
#include "engine/Engine.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/RestBackendClient.h"
#include "platform/facebook/FacebookSdk.h"
#include "platform/facebook/FakeFacebookSdk.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/native/NativePlugin.h"
#include "platform/social/FakeSocialPlatform.h"
#include "platform/social/SocialPlatform.h"
#include "tests/anvil/common/TestLogSink.h"
#include "tools/standin/StandInBackend.h"

namespace accounts_test {

namespace fs = std::filesystem;
using namespace Quenlit::Anvil::Services::Accounts;
using Quenlit::Anvil::Common::Utilities::Storage::StorageManager;
using Quenlit::Anvil::Common::Utilities::Timer::TimerManager;

struct Outcome {
    std::vector<std::string> calls;  // "complete OK DEVICE", "profile OK", "new"
};

inline AccountManager::LoginCallback completion(Outcome& o) {
    return [&o](ReturnCode code, AccountType type) {
        o.calls.push_back("complete " + toString(code) + " " + toString(type));
    };
}
inline AccountManager::ProfileUpdatedCallback profileUpdated(Outcome& o) {
    return [&o](ReturnCode code) { o.calls.push_back("profile " + toString(code)); };
}
inline AccountManager::NewAccountCallback newAccount(Outcome& o) {
    return [&o] { o.calls.push_back("new"); };
}

class AccountTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        folder = fs::temp_directory_path() / ("glw-accounts-" + std::to_string(random()));
        fs::create_directories(folder);
        native = std::make_shared<platform::native::FakeNativePlugin>();
        native->deviceId = "device-A";
        native->installedApps = {std::string(AccountManager::GPGS_APP_BUNDLE_ID)};
        platform::native::setNativePlugin(native);
        google = std::make_shared<platform::social::FakeSocialPlatform>();
        platform::social::setGooglePlayGames(google);
        platform::social::setGameCenter(nullptr);
        facebook = std::make_shared<platform::facebook::FakeFacebookSdk>();
        platform::facebook::setFacebookSdk(facebook);
        start();
    }
    void TearDown() override {
        game.reset();
        backendClient.reset();
        http.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
        platform::backend::setBackendClient(nullptr);
        platform::facebook::setFacebookSdk(nullptr);
        platform::social::setGooglePlayGames(nullptr);
        platform::social::setGameCenter(nullptr);
        platform::native::setNativePlugin(nullptr);
        fs::remove_all(folder);
    }

    // Starts the game's services on `folder` (quitting a running one first).
    void start() {
        if (game) game->notifyApplicationQuit();
        game.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
        log = glwtest::freshLogger();
        engine::EngineConfig config;
        config.dataDir = folder;
        game = std::make_unique<engine::Engine>(config);
        // A new process has a new backend client: no session survives a restart.
        if (standIn) useBackend(standIn->url());
        TimerManager::Instance();
        StorageManager::Instance();
        FacebookManager::Instance();
        AccountManager::Instance();
    }
    void restart() { start(); }

    // Steps frames of `dt` seconds until `done` holds or `maxFrames` have run. Waits a little on the
    // loopback network between frames when asked (replies from the stand-in arrive on a worker).
    template <typename Done>
    bool runUntil(Done done, int maxFrames = 2000, double dt = 1.0 / 60.0, bool network = false) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            game->step(dt);
            if (network) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) game->step(dt);
    }

    // The real backend client over the real HTTP client, pointed at `url`.
    void useBackend(const std::string& url) {
        http = std::make_shared<platform::http::CurlHttpClient>(platform::http::ClientSettings{},
                                                                [](std::function<void()> work) {
                                                                    if (auto* e = engine::Engine::current())
                                                                        e->post(std::move(work));
                                                                });
        backendClient = std::make_shared<platform::backend::RestBackendClient>(
            platform::backend::BackendSettings::forStandIn(url), http);
        platform::backend::setBackendClient(backendClient);
    }
    // Starts a stand-in backend (kept across restarts) and points the backend client at it.
    glwtool::standin::StandInBackend& startStandIn() {
        standIn = std::make_shared<glwtool::standin::StandInBackend>(":memory:");
        EXPECT_GT(standIn->start(), 0);
        useBackend(standIn->url());
        return *standIn;
    }
    // Steps frames until the sign-in in progress has ended (replies cross the loopback network).
    bool waitForLogin() {
        return runUntil([&] { return manager().LoginTypeInProgress() == AccountType::UNKNOWN; }, 3000,
                        1.0 / 60.0, true);
    }
    // Lets `seconds` of game time pass in frames of a quarter second.
    void advance(double seconds) { frames(static_cast<int>(seconds * 4 + 0.5), 0.25); }

    AccountManager& manager() { return *AccountManager::Instance(); }
    std::string stored(std::string_view key) {
        std::string value;
        StorageManager::Local().get("accounts", key, value);
        return value;
    }
    bool logged(const std::string& text) {
        for (const auto& line : allLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string>& allLines() {
        for (auto& m : log->messages()) lines.push_back(m);
        return lines;
    }

    fs::path folder;
    std::unique_ptr<engine::Engine> game;
    std::shared_ptr<glwtest::CollectingSink> log;
    std::vector<std::string> lines;
    std::shared_ptr<platform::native::FakeNativePlugin> native;
    std::shared_ptr<platform::social::FakeSocialPlatform> google;
    std::shared_ptr<platform::facebook::FakeFacebookSdk> facebook;
    std::shared_ptr<glwtool::standin::StandInBackend> standIn;
    std::shared_ptr<platform::http::CurlHttpClient> http;
    std::shared_ptr<platform::backend::RestBackendClient> backendClient;
};

}  // namespace accounts_test
