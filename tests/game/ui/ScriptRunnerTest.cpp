// The script runner: scripts refused with the line and the reason, a walk that passes, and the
// failures a player would see (a covered button, a missing text) named by their line.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/autoplay/ScriptRunner.h"
#include "game/board/Cell.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineDrawer.h"
#include "game/ui/LevelSelectUI.h"
#include "game/ui/MessageDialogUI.h"
#include "tests/game/ui/GameFixture.h"

namespace {

using Quenlit::Glyphwell::Autoplay::ScriptRunner;
namespace UI = Quenlit::Glyphwell::UI;

// One script that must not parse. The name becomes the test's suffix, so it has to be unique in
// the list and made of letters and digits only.
struct BadScript {
    const char* name;
    const char* script;
    const char* reason;
};

class ScriptParseTest : public ::testing::TestWithParam<BadScript> {};

// The message is compared whole, so its line number, its wording and its quoted argument are all
// part of what the parser must keep.
TEST_P(ScriptParseTest, IsRefusedWithTheLineAndTheReason) {
    std::string error;
    EXPECT_FALSE(ScriptRunner::Parse(GetParam().script, error));
    EXPECT_EQ(error, GetParam().reason);
}

// The number in front of each reason counts source lines, not steps: in UnknownStep the bad step
// is the second one but is reported as 3, because the blank line counts, and in PressWithoutText
// the comment line counts too. WaitForever and SizeZero are well-formed numbers that fail on range
// alone: 1e9 is above 3600, and a width of 0 is below 1.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptParseTest,
    ::testing::Values(
        BadScript{"UnknownStep", "press PLAY\n\njump high\n", "3: unknown step \"jump\""},
        BadScript{"PressWithoutText", "# comment\npress\n", "2: press needs an argument"},
        BadScript{"WaitNotANumber", "wait soon", "1: wait needs seconds from 0 to 3600, not \"soon\""},
        BadScript{"WaitNegative", "wait -1", "1: wait needs seconds from 0 to 3600, not \"-1\""},
        BadScript{"WaitForever", "wait 1e9", "1: wait needs seconds from 0 to 3600, not \"1e9\""},
        BadScript{
            "KeyUnknown", "key f3",
            "1: key must be escape, enter, space, backspace, tab, shift+tab, up, down, left, right, f1, "
            "?, f2 or A-Z"},
        BadScript{"PadUnknown", "key up\npad select",
                  "2: pad must be a, b, x, y, start, up, down, left, right or rt"},
        BadScript{
            "ScrollWithoutClicks", "scroll Chapters",
            "1: scroll needs a widget's text and wheel clicks (1 to 1000, or -1000 to -1), not \"Chapters\""},
        BadScript{"ScrollNoClicks", "scroll Chapters 0",
                  "1: scroll needs a widget's text and wheel clicks (1 to 1000, or -1000 to -1), not "
                  "\"Chapters 0\""},
        BadScript{"DragDigits", "drag W0RD", "1: drag takes letters only"},
        BadScript{"SizeNotWxH", "size 1920",
                  "1: size needs WxH with whole numbers from 1 to 16384, not \"1920\""},
        BadScript{"SizeZero", "size 0x540",
                  "1: size needs WxH with whole numbers from 1 to 16384, not \"0x540\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Key names are taken in either case, as F1 and f2 show. A scroll's argument is kept whole, and
// its last word is the click count, so the widget's text may itself hold spaces and digits: here
// the text is CHAPTER 5 and the count is -3.
TEST(ScriptParse, TheHintKeysF2AndScrollAreSteps) {
    std::string error;
    auto steps = ScriptRunner::Parse("key tab\nkey F1\nkey ?\nkey f2\nscroll CHAPTER 5 -3\n", error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 5u);
    EXPECT_EQ((*steps)[4].argument, "CHAPTER 5 -3");
}

TEST(ScriptParse, ReadsStepsSkippingBlankLinesAndComments) {
    std::string error;
    auto steps = ScriptRunner::Parse("  # a walk\n\nPRESS  Play now \nsettle\r\nwait 0.25\ntree\n", error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 4u);
    EXPECT_EQ((*steps)[0].line, 3);
    EXPECT_EQ((*steps)[0].verb, "press");
    EXPECT_EQ((*steps)[0].argument, "Play now");
    EXPECT_EQ((*steps)[1].verb, "settle");
    EXPECT_EQ((*steps)[2].argument, "0.25");
}

class ScriptRunTest : public glwtest::GameFixture {
  protected:
    // Parses the script, hands the steps to a runner on a new scene object and steps the harness
    // until the runner finishes or maxSeconds pass. The script must be one that Parse accepts. The
    // runner belongs to the scene, so callers only borrow the pointer, and a test that expects a
    // failure checks Finished first or leaves the limit well above the step's own timeout.
    ScriptRunner* run(const std::string& script, double maxSeconds = 60) {
        std::string error;
        auto steps = ScriptRunner::Parse(script, error);
        EXPECT_TRUE(steps) << error;
        auto* runner = harness->scene().createObject("Script")->addComponent<ScriptRunner>(std::move(*steps));
        // Set before the first frame is stepped, so that nothing a tree step prints is missed.
        runner->printer = [this](const std::string& s) { printed += s; };
        harness->stepUntil([runner] { return runner->Finished(); }, maxSeconds);
        return runner;
    }
    // Gathers the output of every run in a test, as run never clears it.
    std::string printed;
};

TEST_F(ScriptRunTest, AWalkThroughTheMenusAndALevelPasses) {
    // The walk starts without toMainMenu, because its first step needs the loading screen still
    // up. The half second after No gives the dialog time to go before absent looks for its text.
    ScriptRunner* r =
        run("expect loading\n"
            "press play\n"
            "expect Level 1\n"
            "key escape\n"
            "expect exit To lobby\n"
            "press No\n"
            "wait 0.5\n"
            "absent exit To lobby\n"
            "settle\n"
            "tree\n");
    EXPECT_TRUE(r->Passed()) << r->Failure();
    EXPECT_NE(printed.find("HintButton [button]"), std::string::npos) << printed;
}

TEST_F(ScriptRunTest, AFilledWordLineCountsAsText) {
    toMainMenu();
    ScriptRunner* r = run("press PLAY\nexpect Level 1\nwait 0.5\n");
    ASSERT_TRUE(r->Passed()) << r->Failure();
    // Read from the grid only after the first run, since that run is what opens the level. Taking
    // the word from there keeps the test independent of the level's content.
    const std::string word = game.inGame.grid->lines.front()->Answer();
    // The grid holds one letter per cell, so expect can find the word only if a filled line is
    // read as one text. The wait leaves the letters time to land.
    ScriptRunner* r2 = run("drag " + word + "\nwait 1.5\nexpect " + word + "\n");
    EXPECT_TRUE(r2->Passed()) << r2->Failure();
}

TEST_F(ScriptRunTest, ACoveredButtonCannotBePressedAndTheFailureNamesTheLine) {
    toMainMenu();
    // The first two steps pass and put the exit dialog over the menu. The limit of 30 s leaves
    // room for the 15 s that press keeps trying, so it is the runner that gives up and not the
    // harness.
    ScriptRunner* r = run("key escape\nexpect QUIT\npress SettingsButton\n", 30);
    ASSERT_TRUE(r->Finished());
    EXPECT_EQ(r->Failure(),
              "3: press SettingsButton: no visible, uncovered button \"SettingsButton\" within 15 s");
}

TEST_F(ScriptRunTest, APressGoesWhereTheEnginesHitTestSendsIt) {
    toMainMenu();
    // A button whose own face catches nothing, over a panel that catches touches: a press at its
    // centre lands on the panel, so the button cannot be pressed, although nothing is drawn over it.
    engine::Scene& s = harness->scene();
    engine::GameObject* panel = s.createObject("Panel");
    panel->transform().setRect({0, 0}, {0.5f, 0.5f}, {540, 300}, {600, 300});
    panel->addComponent<engine::ui::Image>();
    engine::GameObject* ghost = s.createObject("GhostButton");
    // Same centre as the panel and smaller, 200 by 100 inside 600 by 300, so every point of the
    // button has the panel behind it.
    ghost->transform().setRect({0, 0}, {0.5f, 0.5f}, {540, 300}, {200, 100});
    ghost->addComponent<engine::ui::Image>()->setRaycastTarget(false);
    int clicks = 0;
    ghost->addComponent<engine::ui::Button>()->onClick.addListener([&clicks] { ++clicks; });
    harness->step(1);
    // Asked directly, this answers at once, without the 15 s that a press step would spend
    // retrying.
    EXPECT_EQ(ScriptRunner::FindPressable(s, "GhostButton"), nullptr);
    // Once its face catches touches, the press reaches it.
    ghost->getComponent<engine::ui::Image>()->setRaycastTarget(true);
    ScriptRunner* r = run("press GhostButton\n");
    EXPECT_TRUE(r->Passed()) << r->Failure();
    EXPECT_EQ(clicks, 1);
}

class ScriptInLevelTest : public ScriptRunTest {
  protected:
    // The level has to be chosen before restart, which is what reads it. An ASSERT that fails here
    // leaves only this helper, and the calling test carries on.
    void openLevel(int level) {
        startAtLevel = level;
        restart();
        ASSERT_TRUE(harness->stepUntil([this] { return ui().InGameScreen()->IsShown(); }, 5));
        settle(1.0);
    }
    // Returns null for a word the level does not have. Callers use the result unchecked, so they
    // must ask for one of the level's own words.
    UI::LineWord* line(const std::string& word) {
        for (UI::LineWord* l : ui().InGameScreen()->m_WordRegion->lines)
            if (l->Answer() == word) return l;
        return nullptr;
    }
    UI::LineDrawer& wheel() { return *ui().InGameScreen()->m_InputBoard->lineDrawer; }
};

TEST_F(ScriptInLevelTest, SettleWaitsForTheComplimentAndDragWaitsForTheWheel) {
    openLevel(5);  // OPT, POT, TOP
    // TOP is the streak's second word: its compliment holds the wheel, partly on a timer alone.
    ScriptRunner* r = run("type POT\nkey enter\ntype TOP\nkey enter\nsettle\n");
    ASSERT_TRUE(r->Passed()) << r->Failure();
    // Checked with no further frame stepped, so settle itself must have waited until the wheel was
    // free again.
    EXPECT_TRUE(wheel().AcceptsInput()) << "settled with the compliment still up";
    // A drag straight after a word that raises a compliment waits for it, and is not lost.
    openLevel(5);
    // No settle comes before the drag, so the drag step has to do the waiting itself.
    r = run("type POT\nkey enter\ntype TOP\nkey enter\ndrag OPT\nwait 1\n");
    ASSERT_TRUE(r->Passed()) << r->Failure();
    EXPECT_TRUE(line("OPT")->IsShown());
}

TEST_F(ScriptInLevelTest, PressFindsAFoundWordOfTheGridByTheWordItself) {
    openLevel(16);  // HEY, THE, YET, THEY
    // The same text finds the word once its letters are in the grid, and there it is written in
    // lower case, as matching ignores case.
    ScriptRunner* r = run("press THE\n", 30);
    ASSERT_TRUE(r->Finished());
    EXPECT_EQ(r->Failure(), "1: press THE: no visible, uncovered button \"THE\" within 15 s")
        << "a word not found yet is nothing to press";
    // Found, its cells take the press and its card opens; the back key closes it.
    r =
        run("drag THE\nsettle\npress the\nexpect used before a noun\nkey escape\nwait 0.5\nabsent used "
            "before a noun\n");
    EXPECT_TRUE(r->Passed()) << r->Failure();
    EXPECT_FALSE(ui().MessageDialog()->IsShown()) << "the back key closed the card, not the level";
}

TEST_F(ScriptInLevelTest, TypeUnderADialogFailsNamingTheLineAndKeysStillGoThrough) {
    openLevel(16);  // HEY, THE, YET, THEY
    // (Enter under the dialog would press its button in the focus ring: the letters go alone.)
    ScriptRunner* r = run("press FreeChipsButton\nexpect ENJOYING\nkey T\nkey H\nkey E\ntype THE\n");
    ASSERT_TRUE(r->Finished());
    EXPECT_EQ(r->Failure(), "6: type THE: the wheel takes no input within 5 s (something covers it)");
    EXPECT_FALSE(line("THE")->IsShown()) << "the keys under the dialog reached the grid";
    r = run("key escape\nsettle\nkey tab\nwait 1\n");
    ASSERT_TRUE(r->Passed()) << r->Failure();
    // Counts the filled cells of the whole grid. Exactly one means that the hint gave one letter
    // and that the T, H and E sent earlier left nothing behind.
    int revealed = 0;
    for (auto* l : ui().InGameScreen()->m_WordRegion->lines)
        for (auto* cell : l->Cells()) revealed += cell->Text().empty() ? 0 : 1;
    EXPECT_EQ(revealed, 1) << "key tab is the hint";
}

TEST_F(ScriptRunTest, ScrollTurnsTheWheelOverTheWidget) {
    toMainMenu();
    controller().UpdateAndShowLevelSelectScreen();
    settle();
    engine::RectTransform& list = ui().LevelSelectScreen()->m_ContentPanel->transform();
    // Taken before the script runs, because the check is on how far the list moved and not on
    // where it ends up.
    const float before = list.localPosition().y;
    // The widget's text is CHAPTER 2 and the count is 12. A positive count moves the content
    // towards larger y, and the wait lets the movement play out before it is measured.
    ScriptRunner* r = run("scroll CHAPTER 2 12\nwait 0.5\n");
    ASSERT_TRUE(r->Passed()) << r->Failure();
    EXPECT_GT(list.localPosition().y, before + 1000);
    r = run("scroll NoSuchList 3\n");
    // The step is quoted with its count, but the widget's name comes without it, which shows that
    // the 3 was split off before the search.
    EXPECT_EQ(r->Failure(), "1: scroll NoSuchList 3: no visible, uncovered widget \"NoSuchList\" within 5 s");
}

TEST_F(ScriptRunTest, ASizeStepGivesTheScreensTheNewWindowShape) {
    toMainMenu();
    // Looking for PLAY after the change proves that the menu is still visible in the new shape,
    // not just that the canvas took the numbers.
    ScriptRunner* r = run("size 1920x1080\nexpect PLAY\n");
    ASSERT_TRUE(r->Passed()) << r->Failure();
    EXPECT_EQ(harness->engine().canvas().screenSize(), engine::Vector2(1920, 1080));
    EXPECT_TRUE(harness->engine().canvas().isLandscape());
}

TEST_F(ScriptRunTest, AMissingTextFailsAfterFiveSecondsAndAShotNeedsAWindow) {
    ScriptRunner* r = run("expect nowhere to be seen\n");
    EXPECT_EQ(r->Failure(),
              "1: expect nowhere to be seen: no visible text \"nowhere to be seen\" within 5 s");
    // A fresh runner, so the failure of the first does not carry over. Only part of the message is
    // compared here.
    ScriptRunner* r2 = run("shot out.png\n");
    EXPECT_NE(r2->Failure().find("needs a window"), std::string::npos) << r2->Failure();
}

}  // namespace
