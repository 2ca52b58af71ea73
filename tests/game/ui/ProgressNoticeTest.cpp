// The player is told about their saved progress in the game: when it cannot be saved (once a run,
// with the cause; the changes are kept and saved by the next change that can be; the warning closes
// by itself then), and when it was found damaged and kept aside. A full disk is injected through
// the file layer, since the suite may run as root.
#include <cerrno>
#include <fstream>
#include <functional>

#include "anvil/common/storage/LocalStorageProvider.h"
#include "engine/FileFaults.h"
#include "engine/Preferences.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/ProgressNotice.h"
#include "tests/game/ui/GameFixture.h"

namespace glwtest {
namespace {

using engine::FileFaults;
using engine::FileStep;
using Quenlit::Anvil::Services::Accounts::AccountManager;

class ProgressNoticeTest : public GameFixture {
  public:
    // Runs between the quit and the next start of restart(), with no engine alive.
    std::function<void()> betweenRuns;

    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        Harness::Options o;
        o.processReset = [this] {
            Quenlit::Anvil::Common::Core::resetProcessState();
            if (betweenRuns) betweenRuns();
        };
        o.sceneBuilder = [this](engine::Engine& e) { build(e); };
        harness = std::make_unique<Harness>(o);
    }

    Quenlit::Glyphwell::UI::MessageDialogUI& dialog() { return *ui().MessageDialog(); }
    bool warningShown() { return dialog().IsShown() && dialog().Title() == "OOPS!"; }
    static FileFaults::Injector fullDisk() {
        return FileFaults::failing(FileStep::Write, "preferences.json", ENOSPC);
    }
    std::int64_t coins() { return AccountManager::LocalPlayer().Coins(); }
};

TEST_F(ProgressNoticeTest, ProgressThatCannotBeSavedIsToldOnceWithTheCauseAndKeptForTheNextSave) {
    toMainMenu();
    const std::int64_t start = coins();
    {
        FileFaults::Scope full(fullDisk());
        AccountManager::Instance()->addCoins(10);
        harness->step(2);
        ASSERT_TRUE(warningShown()) << harness->dump();
        EXPECT_EQ(dialog().Message(),
                  Quenlit::Glyphwell::UI::ProgressNotice::CannotSaveMessage("no space left on the device"));
        ASSERT_TRUE(press("OK"));
        settle();
        EXPECT_FALSE(dialog().IsShown());
        // Still failing: once a run is enough.
        AccountManager::Instance()->addCoins(10);
        harness->step(2);
        settle();
        EXPECT_FALSE(dialog().IsShown());
    }
    // The disk has room again: the next change saves every change so far.
    AccountManager::Instance()->addCoins(10);
    harness->step(2);
    EXPECT_TRUE(harness->engine().preferences().saveProblem().empty());
    EXPECT_FALSE(harness->engine().preferences().dirty()) << "everything is on disk";
    restart();
    toMainMenu();
    EXPECT_EQ(coins(), start + 30);
    EXPECT_FALSE(dialog().IsShown());
}

TEST_F(ProgressNoticeTest, TheWarningClosesByItselfWhenASaveWorksAgain) {
    toMainMenu();
    {
        FileFaults::Scope full(fullDisk());
        AccountManager::Instance()->addCoins(5);
        harness->step(2);
        ASSERT_TRUE(warningShown());
    }
    AccountManager::Instance()->addCoins(5);
    harness->step(2);
    settle();
    EXPECT_FALSE(dialog().IsShown());
}

TEST_F(ProgressNoticeTest, AnotherMessageIsNotCoveredAndTheWarningWaitsForIt) {
    toMainMenu();
    dialog().SetData("FACEBOOK", "Another message", "OK", nullptr, "", nullptr, false, nullptr);
    dialog().Show();
    harness->step(2);
    {
        FileFaults::Scope full(fullDisk());
        AccountManager::Instance()->addCoins(5);
        harness->step(2);
        EXPECT_EQ(dialog().Message(), "Another message");
        ASSERT_TRUE(press("OK"));
        settle();
        EXPECT_TRUE(warningShown());
    }
}

TEST_F(ProgressNoticeTest, DamagedProgressKeptAsideIsToldOnceNamingTheCopy) {
    toMainMenu();
    const std::filesystem::path file = harness->dataDir() / "preferences.json";
    betweenRuns = [file] { std::ofstream(file, std::ios::trunc) << "{\"7E1A\": \"half a sto"; };
    restart();
    betweenRuns = nullptr;
    ASSERT_TRUE(harness->stepUntil([this] { return warningShown(); }, 2)) << harness->dump();
    const std::filesystem::path kept = harness->engine().preferences().keptAside();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(dialog().Message(), Quenlit::Glyphwell::UI::ProgressNotice::KeptAsideMessage(kept));
    EXPECT_NE(dialog().Message().find("preferences.json.bad-"), std::string::npos);
    {
        std::ifstream in(kept);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"7E1A\": \"half a sto");
    }
    ASSERT_TRUE(press("OK"));
    toMainMenu();
    EXPECT_FALSE(dialog().IsShown());
    restart();
    toMainMenu();
    EXPECT_FALSE(dialog().IsShown()) << "told once: the next start is a normal one";
}

TEST_F(ProgressNoticeTest, AStoredDocumentThatCannotBeDecryptedIsToldOnceToo) {
    toMainMenu();
    const std::filesystem::path file = harness->dataDir() / "preferences.json";
    betweenRuns = [file] {
        engine::Preferences stored(file);
        stored.set(Quenlit::Anvil::Common::Utilities::Storage::LocalStorageProvider::entryName(),
                   "%%% damaged %%%");
        ASSERT_TRUE(stored.save());
    };
    restart();
    betweenRuns = nullptr;
    ASSERT_TRUE(harness->stepUntil([this] { return warningShown(); }, 2)) << harness->dump();
    EXPECT_EQ(dialog().Message(), Quenlit::Glyphwell::UI::ProgressNotice::EntryKeptAsideMessage());
    ASSERT_TRUE(press("OK"));
    restart();
    toMainMenu();
    EXPECT_FALSE(dialog().IsShown());
}

}  // namespace
}  // namespace glwtest
