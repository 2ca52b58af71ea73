// What reaches the level on the in-game screen: under every overlay the screen can show, neither a
// word typed nor a word dragged changes the grid, and once the overlay has gone the same word plays.
#include <functional>

#include "engine/Input.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineDrawer.h"
#include "game/ui/BonusDialogUI.h"
#include "game/ui/CollectedWordsUI.h"
#include "game/ui/FriendsScreenUI.h"
#include "game/ui/InviteScreenUI.h"
#include "game/ui/LevelClearUI.h"
#include "game/ui/LevelSelectUI.h"
#include "game/ui/OtherGamesUI.h"
#include "game/ui/RatingDialogUI.h"
#include "game/ui/SettingsScreenUI.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/TransitionEffect.h"
#include "game/ui/TutorialScreenUI.h"
#include "tests/game/ui/GameFixture.h"

namespace {

using namespace Quenlit::Glyphwell;
using glwtest::GameFixture;

// Level 16: HEY, THE, YET, THEY.
constexpr const char* kWord = "THE";

class InGameInput : public GameFixture {
  protected:
    void openLevel() {
        startAtLevel = 16;
        restart();
        ASSERT_TRUE(harness->stepUntil([this] { return ui().InGameScreen()->IsShown(); }, 5));
        settle(1.0);
    }
    UI::LineWord* line(const std::string& word) {
        for (UI::LineWord* l : ui().InGameScreen()->m_WordRegion->lines)
            if (l->Answer() == word) return l;
        return nullptr;
    }
    void type(const std::string& word) {
        for (char c : word) harness->engine().input().queueKey(c);
        harness->engine().input().queueKey('\n');
        harness->step(1);
    }
    // Through the letters' slots with the pointer, as a finger would.
    void drag(const std::string& word) {
        const UI::InputBoardUI& wheel = *ui().InGameScreen()->m_InputBoard;
        std::vector<int> used;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const int s = wheel.SlotOfLetter(word[i], used);
            ASSERT_GE(s, 0);
            used.push_back(s);
            const engine::Vector2 p = wheel.m_letterPositions[std::size_t(s)].xy();
            if (i == 0)
                harness->press(p);
            else
                harness->moveTo(p);
            harness->step(2);
        }
        harness->release();
        harness->step(1);
    }
};

struct Overlay {
    const char* name;
    std::function<void(InGameInput&)> open;
    // Takes it away again (the back key unless given).
    std::function<void(InGameInput&)> close = nullptr;
};

class OverlayOverTheLevel : public InGameInput, public ::testing::WithParamInterface<Overlay> {};

TEST_P(OverlayOverTheLevel, NeitherKeysNorThePointerReachTheWheelUntilItHasGone) {
    openLevel();
    ASSERT_NE(line(kWord), nullptr);
    GetParam().open(*this);
    settle(0.4);  // in, as a player sees it (the curtain is still up then)
    ASSERT_TRUE(ui().InGameScreen()->IsShown());
    // The letters alone: Enter on the overlay presses the button in its focus ring.
    for (char c : std::string(kWord)) harness->engine().input().queueKey(c);
    harness->step(6);
    EXPECT_TRUE(ui().InGameScreen()->m_InputBoard->lineDrawer->currentIndexes.empty())
        << "typed letters reached the wheel";
    EXPECT_FALSE(line(kWord)->IsShown()) << "a typed word reached the grid";
    drag(kWord);
    harness->step(6);
    EXPECT_FALSE(line(kWord)->IsShown()) << "a dragged word reached the grid";
    EXPECT_TRUE(ui().InGameScreen()->m_InputBoard->lineDrawer->currentIndexes.empty());

    if (GetParam().close)
        GetParam().close(*this);
    else
        harness->back();
    settle(2.0);
    type(kWord);
    settle(1.5);
    EXPECT_TRUE(line(kWord)->IsShown()) << "once it has gone, the word plays";
}

// In a window wider than the canvas the level's buttons stand beside it: the overlay's dimming covers
// them too, so a click there buys no hint (it did behind the bonus-words dialogs).
TEST_P(OverlayOverTheLevel, InAWideWindowItAlsoCoversTheButtonsBesideIt) {
    openLevel();
    harness->engine().canvas().setScreenSize({1920, 1080});
    settle(0.4);
    const std::int64_t coins = controller().GetPlayerCoinBalance();
    GetParam().open(*this);
    settle(0.4);
    const engine::GameObject* hint = harness->scene().findByName("HintButton");
    ASSERT_NE(hint, nullptr);
    harness->tap(hint->transform().worldRect().center());
    settle(0.4);
    EXPECT_EQ(controller().GetPlayerCoinBalance(), coins) << "a hint was bought behind the overlay";
}

// Swipes one after another, each while the banner of the word before shows: every word counts.
TEST_F(InGameInput, QuickSwipesDuringTheBannersAllCount) {
    openLevel();
    for (const char* word : {"HEY", "THE", "YET", "THEY"}) {
        drag(word);
        harness->advance(0.3);
    }
    harness->advance(4);
    for (const char* word : {"HEY", "THE", "YET", "THEY"})
        EXPECT_TRUE(line(word) != nullptr && line(word)->IsShown()) << word << " was lost";
}

INSTANTIATE_TEST_SUITE_P(
    InGame, OverlayOverTheLevel,
    ::testing::Values(
        Overlay{"Options", [](InGameInput& f) { ASSERT_TRUE(f.press("SettingsButton")); }},
        Overlay{"LevelSelect", [](InGameInput& f) { f.controller().UpdateAndShowLevelSelectScreen(); },
                [](InGameInput& f) {
                    // Back from the chapters is back in the level (the options closed on the way).
                    f.harness->back();
                }},
        Overlay{"RatingOfferFromTheCoins", [](InGameInput& f) { ASSERT_TRUE(f.press("FreeChipsButton")); }},
        Overlay{"BonusWordsFromTheStar", [](InGameInput& f) { ASSERT_TRUE(f.press("TopCenterButton")); }},
        Overlay{"FoundBonusWords", [](InGameInput& f) { f.controller().ShowCollectedBonusWordsDialog(); }},
        Overlay{"ExitQuestion", [](InGameInput& f) { f.harness->back(); }},
        Overlay{"Settings", [](InGameInput& f) { f.ui().SettingsScreen()->Show(); }},
        Overlay{"Tutorial", [](InGameInput& f) { f.ui().TutorialScreen()->Show(); }},
        Overlay{"Friends", [](InGameInput& f) { f.ui().FriendsScreen()->Show(); }},
        Overlay{"Invite", [](InGameInput& f) { f.ui().InviteScreen()->Show(); }},
        Overlay{"OtherGames", [](InGameInput& f) { f.ui().OtherGamesScreen()->Show(); }},
        Overlay{"SlotMachine",
                [](InGameInput& f) {
                    f.ui().SlotMachine()->Show();
                    f.ui().SlotMachine()->PrepareSlots();
                },
                // Shown bare here, with no prize behind it: the back key would spin reels that
                // nothing stops, so it is hidden directly.
                [](InGameInput& f) { f.ui().SlotMachine()->Hide(); }},
        Overlay{"BonusDialog", [](InGameInput& f) { f.ui().BonusDialog()->Show(); }},
        Overlay{"LevelClearBanner",
                [](InGameInput& f) { f.ui().LevelClearPanel()->Show("LEVEL CLEAR", nullptr); },
                [](InGameInput& f) { f.ui().LevelClearPanel()->Hide(nullptr); }},
        Overlay{"Curtain", [](InGameInput& f) { f.ui().TransitionEffect()->Show(nullptr, nullptr); },
                [](InGameInput& f) {
                    ASSERT_TRUE(
                        f.harness->stepUntil([&f] { return !f.ui().TransitionEffect()->IsPlaying(); }, 5));
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
