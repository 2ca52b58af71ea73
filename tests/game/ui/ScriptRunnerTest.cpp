// The script runner: scripts refused with the line and the reason, a walk that passes, and the
// failures a player would see (a covered button, a missing text) named by their line.
#include "game/autoplay/ScriptRunner.h"
#include "tests/game/ui/GameFixture.h"

namespace {

using Quenlit::Glyphwell::Autoplay::ScriptRunner;

struct BadScript {
    const char* name;
    const char* script;
    const char* reason;
};

class ScriptParseTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptParseTest, IsRefusedWithTheLineAndTheReason) {
    std::string error;
    EXPECT_FALSE(ScriptRunner::Parse(GetParam().script, error));
    EXPECT_EQ(error, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptParseTest,
    ::testing::Values(
        BadScript{"UnknownStep", "press PLAY\n\njump high\n", "3: unknown step \"jump\""},
        BadScript{"PressWithoutText", "# comment\npress\n", "2: press needs an argument"},
        BadScript{"WaitNotANumber", "wait soon", "1: wait needs seconds from 0 to 3600, not \"soon\""},
        BadScript{"WaitNegative", "wait -1", "1: wait needs seconds from 0 to 3600, not \"-1\""},
        BadScript{"WaitForever", "wait 1e9", "1: wait needs seconds from 0 to 3600, not \"1e9\""},
        BadScript{"KeyUnknown", "key f2",
                  "1: key must be escape, enter, space, backspace, tab, shift+tab, up, down, left, right, f1 "
                  "or A-Z"},
        BadScript{"PadUnknown", "key up\npad select",
                  "2: pad must be a, b, x, y, start, up, down, left, right or rt"},
        BadScript{"DragDigits", "drag W0RD", "1: drag takes letters only"}),
    [](const auto& info) { return std::string(info.param.name); });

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
    ScriptRunner* run(const std::string& script, double maxSeconds = 60) {
        std::string error;
        auto steps = ScriptRunner::Parse(script, error);
        EXPECT_TRUE(steps) << error;
        auto* runner = harness->scene().createObject("Script")->addComponent<ScriptRunner>(std::move(*steps));
        runner->printer = [this](const std::string& s) { printed += s; };
        harness->stepUntil([runner] { return runner->Finished(); }, maxSeconds);
        return runner;
    }
    std::string printed;
};

TEST_F(ScriptRunTest, AWalkThroughTheMenusAndALevelPasses) {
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
    const std::string word = game.inGame.grid->lines.front()->Answer();
    ScriptRunner* r2 = run("drag " + word + "\nwait 1.5\nexpect " + word + "\n");
    EXPECT_TRUE(r2->Passed()) << r2->Failure();
}

TEST_F(ScriptRunTest, ACoveredButtonCannotBePressedAndTheFailureNamesTheLine) {
    toMainMenu();
    ScriptRunner* r = run("key escape\nexpect QUIT\npress SettingsButton\n", 30);
    ASSERT_TRUE(r->Finished());
    EXPECT_EQ(r->Failure(),
              "3: press SettingsButton: no visible, uncovered button \"SettingsButton\" within 15 s");
}

TEST_F(ScriptRunTest, AMissingTextFailsAfterFiveSecondsAndAShotNeedsAWindow) {
    ScriptRunner* r = run("expect nowhere to be seen\n");
    EXPECT_EQ(r->Failure(),
              "1: expect nowhere to be seen: no visible text \"nowhere to be seen\" within 5 s");
    ScriptRunner* r2 = run("shot out.png\n");
    EXPECT_NE(r2->Failure().find("needs a window"), std::string::npos) << r2->Failure();
}

}  // namespace
