// The storage service inside a running engine: bring-up, the passphrase from the build setting,
// restarts on the same data folder, the save at quit and the auto-save timer.
#include "anvil/common/storage/StorageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/storage/EntryCodec.h"
#include "anvil/common/timer/TimerManager.h"
#include "engine/Engine.h"
#include "glw/BuildSettings.h"
#include "tests/anvil/common/storage/StorageTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace Quenlit::Anvil::Common::Utilities::Storage;
using Quenlit::Anvil::Common::Core::resetProcessState;
using Quenlit::Anvil::Common::Utilities::Timer::TimerManager;
using storage_test::CapturedLog;
using LogLevel = CapturedLog::LogLevel;

// Runs the service in a real engine and imitates a restart within one process: the engine is
// destroyed, the process-wide state is reset, and a new engine is started on the same folder.
class StorageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        folder = fs::temp_directory_path() / ("glw-storage-manager-" + std::to_string(random()));
        fs::create_directories(folder);
        startGame();
    }
    void TearDown() override {
        // The engine goes first, while the process-wide state it may use still exists, and the
        // folder last. No quit is announced here, unlike in startGame().
        game.reset();
        resetProcessState();
        fs::remove_all(folder);
    }
    // Quits the running game (if any) and starts it again on the same data folder.
    void startGame() {
        // Quit has to be announced while the engine is alive, since it triggers the last save. The
        // state is reset only after the engine is gone and before the next one is built, so that
        // the new run creates its own service.
        if (game) game->notifyApplicationQuit();
        game.reset();
        resetProcessState();
        // A new capture for each start, so a test finds the lines of the current run only.
        log = std::make_unique<CapturedLog>();
        engine::EngineConfig config;
        config.dataDir = folder;
        game = std::make_unique<engine::Engine>(config);
    }
    std::string storedEntry() {
        // Reads the file afresh, independently of the preferences held by the running engine.
        engine::Preferences fresh(folder / "preferences.json");
        return fresh.getString(LocalStorageProvider::entryName());
    }
    bool logged(LogLevel level, const std::string& text) {
        // Looks for a fragment at the given level, so anything else on the line does not matter.
        for (const auto& [l, line] : log->lines())
            if (l == level && line.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path folder;
    std::unique_ptr<CapturedLog> log;
    std::unique_ptr<engine::Engine> game;
};

TEST_F(StorageManagerTest, FirstUseBringsTheServiceUpAndLoadsTheStore) {
    // This call alone creates the service; nothing in the set-up has asked for it. The checks
    // below rely on its having finished loading when it returns.
    StorageManager::Local();
    EXPECT_NE(game->scene().findByName("SINGLETON-StorageManager"), nullptr);
    EXPECT_TRUE(StorageManager::Instance()->isReady());
    EXPECT_TRUE(logged(LogLevel::INFO, "STORAGE: LOCAL: Storage initialized!"));
    // Repeated calls must give the same store, or callers would hold separate copies of the data.
    EXPECT_EQ(&StorageManager::Local(), &StorageManager::Local());
}

TEST_F(StorageManagerTest, ValuesSurviveARestartOnTheSameDataFolder) {
    ASSERT_EQ(StorageManager::Local().set("settings", "data", "kept"), ReturnCode::OK);
    startGame();
    std::string value;
    EXPECT_EQ(StorageManager::Local().get("settings", "data", value), ReturnCode::OK);
    EXPECT_EQ(value, "kept");
}

TEST_F(StorageManagerTest, ReadsADocumentWrittenUnderThePackageIdentifier) {
    // The service gets its passphrase from this setting, and the reference entry can be read only
    // with the matching one. A changed setting would make every existing store unreadable.
    ASSERT_EQ(std::string(glw::build::kStorePassphraseSource), "com.quenlit.glyphwell")
        << "the default build setting must keep stored documents readable";
    // The storage service must not be used before this point in the test: once up, it would save
    // its own document at the quit inside startGame() and replace the planted entry.
    engine::Preferences preferences(folder / "preferences.json");
    preferences.set(LocalStorageProvider::entryName(), storage_test::vectorEntry());
    ASSERT_TRUE(preferences.save());
    startGame();
    std::string value;
    EXPECT_EQ(StorageManager::Local().get("settings", "data", value), ReturnCode::OK);
    EXPECT_EQ(value, R"({"_sounds":true,"_music":false,"_notifications":true})");
}

TEST_F(StorageManagerTest, QuitSavesTheStoreOnceMore) {
    StorageManager::Local().set("s", "k", "v");
    const std::string before = storedEntry();
    // Nothing has changed since the last save, so a new entry can come only from the quit.
    game->notifyApplicationQuit();
    const std::string after = storedEntry();
    EXPECT_NE(after, before) << "a save draws a new initialisation vector";
    // The reference passphrase fits because the service derives the same one from the default
    // build setting. Only the section is searched for, as the time in front of it varies.
    EXPECT_NE(EntryCodec::decrypt(after, storage_test::kVectorPassphrase).text.find(R"("s":{"k":"v"})"),
              std::string::npos);
}

TEST_F(StorageManagerTest, AutoSaveTimerSavesOnTheRealTimeClockAndCanBeReplaced) {
    StorageManager* manager = StorageManager::Instance();
    // -1 means that no auto-save timer has been set up; the service does not start one by itself.
    EXPECT_EQ(manager->autoSaveTimerId(), -1);
    manager->setAutoSaveTimerInterval(5);
    const std::int32_t first = manager->autoSaveTimerId();
    EXPECT_NE(first, -1);
    EXPECT_TRUE(logged(LogLevel::INFO, "STORAGE: Auto-save timer duration changed to 5 seconds"));
    // Setting the interval again makes a new timer with a new number instead of adjusting the old
    // one.
    manager->setAutoSaveTimerInterval(1);
    EXPECT_NE(manager->autoSaveTimerId(), first);
    EXPECT_EQ(manager->autoSaveTimerInterval(), 1);

    const std::string before = storedEntry();
    // Thirty steps of 0.1 are well beyond the one-second interval, yet short of the five seconds
    // of the replaced timer.
    for (int frame = 0; frame < 30; ++frame) game->step(0.1);  // three seconds
    EXPECT_NE(storedEntry(), before) << "the timer saved without any change";

    // Replaced at once, the first timer was not active yet; once it fires it retires without saving.
    for (int frame = 0; frame < 40; ++frame) game->step(0.1);
    // Both loops together make seven seconds (30 + 40 steps of 0.1), past the five at which the
    // first timer fires.
    EXPECT_FALSE(TimerManager::Instance()->isActive(first)) << "the replaced timer is gone";
    // The current timer has fired several times by now and must still be active, so it repeats.
    EXPECT_TRUE(TimerManager::Instance()->isActive(manager->autoSaveTimerId()));
}

}  // namespace
