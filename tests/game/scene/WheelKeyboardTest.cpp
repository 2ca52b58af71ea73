// Keyboard play on the in-game screen: keys build the same selection a drag does, Enter goes
// through the grid's answer check, and the wheel's blocking rules hold for keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Input.h"
#include "game/board/Cell.h"
#include "game/board/ComplimentUI.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineDrawer.h"
#include "game/board/LineWord.h"
#include "game/board/TextPreViewUI.h"
#include "game/board/WheelKeyboard.h"
#include "game/board/WordRegion.h"
#include "game/ui/InGameScreen.h"
#include "tests/game/scene/InGameTestSupport.h"

using namespace Quenlit::Glyphwell;
using engine::Vector2;

namespace {

class WheelKeyboardTest : public glwtest::InGameFixture {
  protected:
    void type(const std::string& keys) {
        for (char c : keys) harness->engine().input().queueKey(c);
        harness->step(1);
    }
    std::string longestGridWord() const {
        std::string best;
        for (auto* line : screen.grid->lines)
            if (line->Answer().size() > best.size()) best = line->Answer();
        return best;
    }
    UI::LineWord* lineOf(const std::string& word) const {
        for (auto* line : screen.grid->lines)
            if (line->Answer() == word) return line;
        return nullptr;
    }
    Vector2 slotCentre(char letter, const std::vector<int>& used) const {
        const int s = screen.wheel->SlotOfLetter(letter, used);
        EXPECT_GE(s, 0) << letter;
        return screen.wheel->m_letterPositions[std::size_t(s < 0 ? 0 : s)].xy();
    }
};

TEST_F(WheelKeyboardTest, TypingTheLongestWordThenEnterFindsIt) {
    open(120);
    const std::string word = longestGridWord();
    ASSERT_EQ(word, "SWELL");
    type(word);
    // The selection, the preview and the line are those of a drag through the same letters.
    EXPECT_EQ(screen.preview->GetText(), word);
    ASSERT_EQ(screen.lineDrawer->currentIndexes.size(), word.size());
    for (std::size_t i = 0; i < word.size(); ++i)
        EXPECT_EQ(screen.wheel->panWord[std::size_t(screen.lineDrawer->currentIndexes[i])], word[i]);
    EXPECT_EQ(screen.lineDrawer->points.size(), word.size()) << "one corner per letter, no loose end";
    EXPECT_GE(screen.lineDrawer->positions.size(), 2u);
    EXPECT_FALSE(lineOf(word)->IsShown());

    type("\n");
    EXPECT_TRUE(lineOf(word)->IsShown());
    EXPECT_EQ(screen.preview->CurrentColor(), look.previewAnswer);
    EXPECT_TRUE(screen.lineDrawer->currentIndexes.empty());
    EXPECT_TRUE(screen.lineDrawer->positions.empty());
    harness->advance(1.5);
    EXPECT_EQ(session->FoundWords(), std::vector<std::string>{word});
}

TEST_F(WheelKeyboardTest, ALetterTheWheelCannotGiveNextChangesNothingAndShakes) {
    open(120);  // letters S, E, W, L, L
    type("Q");
    EXPECT_TRUE(screen.lineDrawer->currentIndexes.empty());
    EXPECT_EQ(screen.keyboard->refusedLetters, 1);
    type("SE");
    const Vector2 home = screen.preview->content->transform().anchoredPosition();
    type("S");  // the wheel's only S is used
    EXPECT_EQ(screen.preview->GetText(), "SE");
    EXPECT_EQ(screen.keyboard->refusedLetters, 2);
    harness->step(3);
    EXPECT_GT(std::abs(screen.preview->content->transform().anchoredPosition().x - home.x), 0.5f)
        << "the preview shakes";
    harness->advance(0.5);
    EXPECT_NEAR(screen.preview->content->transform().anchoredPosition().x, home.x, 1e-3) << "and comes home";
    type("LLL");  // two L's, the third refused
    EXPECT_EQ(screen.preview->GetText(), "SELL");
    EXPECT_EQ(screen.keyboard->refusedLetters, 3);
}

TEST_F(WheelKeyboardTest, BackspaceAndEscapeEditTheWordAndEscapeIsTheBackKeyOtherwise) {
    open(120);
    type("SWE");
    type("\b");
    EXPECT_EQ(screen.preview->GetText(), "SW");
    EXPECT_EQ(screen.lineDrawer->currentIndexes.size(), 2u);
    type("ELL\b\b\b\b\b\b");  // more Backspaces than letters: the word is just empty
    EXPECT_TRUE(screen.lineDrawer->currentIndexes.empty());
    type("\n");  // Enter on nothing submits nothing
    EXPECT_EQ(screen.preview->CurrentColor(), look.previewDefault);

    type("SEW");
    harness->engine().input().queueBackKey();
    harness->step(1);
    EXPECT_TRUE(screen.lineDrawer->currentIndexes.empty()) << "Escape clears the word";
    EXPECT_FALSE(harness->engine().input().backPressed()) << "and is used up by it";
    harness->engine().input().queueBackKey();
    harness->step(1);
    EXPECT_TRUE(harness->engine().input().backPressed()) << "with no word it stays the back key";
    harness->advance(1.0);
    EXPECT_TRUE(session->FoundWords().empty());
}

TEST_F(WheelKeyboardTest, MouseAndKeyboardMix) {
    open(120);
    // Typed S, E, then the finger carries the word on through W.
    type("SE");
    std::vector<int> used = screen.lineDrawer->currentIndexes;
    harness->press(slotCentre('W', used));
    harness->step(2);
    EXPECT_EQ(screen.preview->GetText(), "SEW");
    harness->release();
    harness->step(1);
    EXPECT_TRUE(lineOf("SEW")->IsShown());
    harness->advance(1.5);

    // A drag begun with the finger, finished by keys: S, W by pointer, E, L, L typed, Enter.
    harness->press(slotCentre('S', {}));
    harness->step(2);
    used = screen.lineDrawer->currentIndexes;
    harness->moveTo(slotCentre('W', used));
    harness->step(2);
    EXPECT_EQ(screen.preview->GetText(), "SW");
    type("ELL\n");
    EXPECT_TRUE(lineOf("SWELL")->IsShown());
    harness->release(slotCentre('S', {}));
    harness->step(1);
    harness->advance(1.5);
    EXPECT_EQ(session->FoundWords(), (std::vector<std::string>{"SEW", "SWELL"}));
}

TEST_F(WheelKeyboardTest, KeysTypedUnderTheComplimentBannerArePlayedInOnceItHasGone) {
    open(5);  // OPT, POT, TOP
    // A fast typist, a key every 50 ms: TOP is the second good word of the streak, so its banner
    // comes up while OPT is being typed.
    bool held = false;
    for (char c : std::string("POT\nTOP\nOPT\n")) {
        harness->engine().input().queueKey(c);
        harness->step(3);
        held = held || !screen.keyboard->HeldKeys().empty();
    }
    EXPECT_TRUE(held) << "OPT waited for the banner";
    EXPECT_TRUE(screen.lineDrawer->currentIndexes.empty()) << "nothing is selected under the banner";
    harness->advance(3.0);
    EXPECT_EQ(session->FoundWords(), (std::vector<std::string>{"POT", "TOP", "OPT"}));
    EXPECT_EQ(screen.keyboard->refusedLetters, 0);
}

// A player typing word after word at a steady pace (a key every 80 ms, a short pause after each
// Enter): each good word of the streak raises the banner, the next word or two are typed while it
// shows, and every one of them must still reach the grid once the banners have gone.
TEST_F(WheelKeyboardTest, WordsTypedOneAfterAnotherUnderTheBannersAllCount) {
    struct Case {
        int level;
        std::vector<std::string> words;
        double pause;  // seconds between a word's Enter and the next word's first key
    };
    const Case cases[] = {
        {32, {"DIE", "RED", "RID", "RIDE"}, 0.3},
        {30, {"DAY", "DRY", "DARE", "DEAR", "READ", "READY"}, 0.3},
        {30, {"DAY", "DRY", "DARE", "DEAR", "READ", "READY"}, 0.5},
        {30, {"DAY", "DRY", "DARE", "DEAR", "READ", "READY"}, 0.6},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        open(c.level);
        std::string typed;
        for (const std::string& word : c.words) {
            for (char key : word + "\n") {
                harness->engine().input().queueKey(key);
                harness->advance(0.08);
            }
            harness->advance(c.pause);
            typed += word + " ";
        }
        harness->advance(8.0);  // the banners of the words still waiting go one after another
        std::vector<std::string> found = session->FoundWords();
        std::vector<std::string> expected = c.words;
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << "level " << c.level << ", typed " << typed << c.pause << " s apart";
        EXPECT_EQ(screen.keyboard->refusedLetters, 0) << "level " << c.level << ", " << c.pause << " s";
    }
}

// The banner may come up in the middle of a typed word (the previous word's letters land first): the
// letters typed so far stand, the rest is kept, and the word goes on once the banner has gone. Escape
// under the banner drops the standing word too.
TEST_F(WheelKeyboardTest, AWordHalfTypedWhenTheBannerComesStandsAndGoesOn) {
    open(120);
    type("SE");
    ASSERT_EQ(screen.lineDrawer->currentIndexes.size(), 2u);
    screen.complimentUI->ShowCompliment("GREAT", nullptr);
    harness->step(2);
    ASSERT_TRUE(screen.complimentUI->IsShown());
    EXPECT_EQ(screen.lineDrawer->currentIndexes.size(), 2u) << "the typed letters stand under the banner";
    type("W\n");
    EXPECT_EQ(std::string(screen.keyboard->HeldKeys().begin(), screen.keyboard->HeldKeys().end()), "W\n");
    screen.complimentUI->HideCompliment(nullptr);
    harness->advance(1.0);
    const auto found = session->FoundWords();
    EXPECT_NE(std::find(found.begin(), found.end(), "SEW"), found.end()) << "SE + W: the word went on";

    type("WE");
    screen.complimentUI->ShowCompliment("GREAT", nullptr);
    harness->step(2);
    harness->engine().input().queueBackKey();
    harness->step(1);
    EXPECT_TRUE(screen.lineDrawer->currentIndexes.empty()) << "Escape drops the standing word";
    EXPECT_FALSE(harness->engine().input().backPressed()) << "and is used up by it";
}

TEST_F(WheelKeyboardTest, TheBannerKeepsWholeWordsWhichEscapeOrAnOverlayDrops) {
    open(120);
    screen.wheel->SeedShuffle(7);
    const std::string before = screen.wheel->panWord;
    screen.complimentUI->ShowCompliment("GREAT", nullptr);
    harness->step(2);
    ASSERT_TRUE(screen.complimentUI->IsShown());
    const auto held = [this] {
        return std::string(screen.keyboard->HeldKeys().begin(), screen.keyboard->HeldKeys().end());
    };
    type("SEW\nSWELL\n");  // two words typed under the banner: both wait for it
    EXPECT_EQ(held(), "SEW\nSWELL\n");
    EXPECT_TRUE(screen.lineDrawer->currentIndexes.empty());
    harness->engine().input().queueBackKey();
    harness->step(1);
    EXPECT_TRUE(screen.keyboard->HeldKeys().empty()) << "Escape drops the waiting words";
    EXPECT_FALSE(harness->engine().input().backPressed()) << "and is used up by it";

    // Past the room, the word that does not fit goes whole (never its tail alone); the next fits.
    std::string tenWords;
    for (int i = 0; i < 10; ++i) tenWords += "SWELL\n";
    ASSERT_LT(tenWords.size(), UI::WheelKeyboard::kMaxHeldKeys);
    ASSERT_GT(tenWords.size() + 6, UI::WheelKeyboard::kMaxHeldKeys);
    type(tenWords + "SWELL\nSEW\n");
    EXPECT_EQ(held(), tenWords + "SEW\n");
    harness->engine().input().queueBackKey();
    harness->step(1);
    EXPECT_TRUE(screen.keyboard->HeldKeys().empty());
    EXPECT_FALSE(harness->engine().input().backPressed()) << "and is used up by it";

    type("SEW ");
    screen.hud->SetOverlayActive(true);  // a dialog comes over the level before the banner goes
    harness->step(1);
    EXPECT_TRUE(screen.keyboard->HeldKeys().empty()) << "keys are not kept under a dialog";
    screen.complimentUI->HideCompliment(nullptr);
    harness->advance(1.0);
    ASSERT_FALSE(screen.complimentUI->IsShown());
    type("SEW\n ");
    screen.hud->SetOverlayActive(false);
    harness->advance(1.0);
    EXPECT_TRUE(session->FoundWords().empty());
    EXPECT_FALSE(lineOf("SEW")->IsShown());
    EXPECT_EQ(screen.wheel->panWord, before) << "no shuffle";
}

TEST_F(WheelKeyboardTest, SpaceShufflesAndTheHintKeyPressesTheHintButton) {
    open(120);
    screen.wheel->SeedShuffle(7);  // a run repeats (S W E L L: the shuffle reads differently anyway)
    const std::string before = screen.wheel->panWord;
    type("SE ");
    EXPECT_NE(screen.wheel->panWord, before);
    EXPECT_TRUE(screen.lineDrawer->currentIndexes.empty()) << "a half-typed word goes with the shuffle";
    harness->advance(1.0);
    type(std::string(1, UI::WheelKeyboard::HINT_KEY));
    harness->advance(1.0);
    int shownCells = 0;
    for (auto* line : screen.grid->lines)
        for (auto* cell : line->Cells()) shownCells += cell->Text().empty() ? 0 : 1;
    EXPECT_EQ(shownCells, 1) << "one letter revealed";
}

TEST_F(WheelKeyboardTest, TabIsTheHintToo) {
    open(120);
    type(std::string(1, engine::Input::KeyTab));  // in the menus it moves the focus ring
    harness->advance(1.0);
    int shownCells = 0;
    for (auto* line : screen.grid->lines)
        for (auto* cell : line->Cells()) shownCells += cell->Text().empty() ? 0 : 1;
    EXPECT_EQ(shownCells, 1) << "one letter revealed";
}

}  // namespace
