// The word card through the real game: a found word's cells pressed show its meaning as the asset
// gives it; the found-words dialog explains each bonus word; the card holds nothing up and never
// covers the wheel; taps, the back key, the close mark, F2 and the Settings switch; the level-clear
// banner's word of the level.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineDrawer.h"
#include "game/meanings/MeaningsTable.h"
#include "game/meanings/WordMeanings.h"
#include "game/scene/InGameLayout.h"
#include "game/ui/BonusWordItemUI.h"
#include "game/ui/CollectedWordsUI.h"
#include "game/ui/FoundWordTap.h"
#include "game/ui/LevelClearUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/SettingsScreenUI.h"
#include "game/ui/WordCardUI.h"
#include "tests/game/support/PlayerSupport.h"
#include "tests/game/ui/GameFixture.h"

namespace {

using namespace Quenlit::Glyphwell;
using glwtest::GameFixture;

// The meanings as the committed asset has them, read apart from the game.
const MeaningsTable& asset() {
    static const MeaningsTable table = [] {
        std::ifstream in(std::filesystem::path(GLW_ASSETS_DIR) / "dictionary" / "meanings.txt",
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto parsed = MeaningsTable::Parse(text.str(), error);
        if (!parsed) throw std::runtime_error(error);
        return std::move(*parsed);
    }();
    return table;
}

// Line breaks and runs of spaces read as one space: the card breaks its gloss to its width.
std::string flat(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    return out;
}

// What the asset's glosses for the word read as on the card.
std::string assetGloss(const std::string& word) {
    const auto m = asset().Find(word);
    if (!m || !m->HasMeaning()) return "";
    if (m->glossCount == 1) return std::string(m->glosses[0]);
    return "1. " + std::string(m->glosses[0]) + " 2. " + std::string(m->glosses[1]);
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class WordCardTest : public GameFixture {
  protected:
    // Opens the level as the player's own (its clear shows the banner).
    void openLevel(int level) {
        startAtLevel = level;
        restart();
        Quenlit::Anvil::Services::Accounts::AccountManager::Instance()->addData("gmdatalvl",
                                                                                std::to_string(level));
        ASSERT_TRUE(harness->stepUntil([this] { return ui().InGameScreen()->IsShown(); }, 5));
        settle(1.0);
    }
    UI::WordCardUI& card() { return *ui().WordCard(); }
    bool cardUp() { return card().IsShown(); }
    std::string cardGloss() { return flat(card().m_GlossText->text()); }
    UI::LineWord* line(const std::string& word) {
        for (UI::LineWord* l : ui().InGameScreen()->m_WordRegion->lines)
            if (l->Answer() == word) return l;
        return nullptr;
    }
    // Through the letters' slots with the pointer, as a finger would; then until the grid is still.
    void drag(const std::string& word, bool wait = true) {
        const UI::InputBoardUI& wheel = *ui().InGameScreen()->m_InputBoard;
        std::vector<int> used;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const int s = wheel.SlotOfLetter(word[i], used);
            ASSERT_GE(s, 0) << word;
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
        if (wait) settle(1.5);
    }
    // The card's panel and the wheel's drag area, in canvas space.
    engine::Rect cardRect() { return card().m_MainPanel->transform().worldRect(); }
    engine::Rect wheelRect() {
        return ui().InGameScreen()->m_InputBoard->lineDrawer->m_InputBoardRT->worldRect();
    }
    void key(char k) {
        harness->engine().input().queueKey(k);
        harness->step(1);
        settle(0.4);
    }
};

// Level 120: SEW, SELL, WELL, SWELL; bonus ELL, ELLS, SLEW, WELLS.
TEST_F(WordCardTest, PressingAFoundWordsCellsShowsItsMeaningFromTheAsset) {
    openLevel(120);
    EXPECT_EQ(Autoplay::ScriptRunner::FindPressable(harness->scene(), "SEW"), nullptr)
        << "a word not yet found opens nothing";
    drag("SEW");
    ASSERT_TRUE(line("SEW")->IsShown());
    ASSERT_TRUE(press("SEW")) << "the found word's cells take a press";
    settle(0.4);
    ASSERT_TRUE(cardUp());
    EXPECT_EQ(card().m_WordText->text(), "SEW");
    EXPECT_EQ(card().m_PartOfSpeechText->text(), asset().Find("SEW")->partOfSpeech);
    EXPECT_EQ(cardGloss(), assetGloss("SEW"));
    EXPECT_TRUE(visible("fasten by sewing")) << "WordNet's words, on screen";
    EXPECT_EQ(sounds.count("click-soft"), 1);

    // It holds nothing up: the wheel plays under it, and it is out of the way as soon as a word starts.
    EXPECT_FALSE(ui().InGameScreen()->IsInputBlocked());
    EXPECT_FALSE(overlaps(cardRect(), wheelRect())) << "the card stands over the grid, never the wheel";
    drag("SWELL");
    EXPECT_TRUE(line("SWELL")->IsShown()) << "a word dragged with the card up reaches the grid";
    EXPECT_FALSE(cardUp()) << "the card went when the word was started";

    // An inflected form names its lemma, as the asset does.
    ASSERT_TRUE(press("SWELL"));
    settle(0.4);
    EXPECT_EQ(card().m_WordText->text(), "SWELL");
    EXPECT_EQ(cardGloss(), assetGloss("SWELL"));
}

TEST_F(WordCardTest, TheDictionaryIsReadWhenAMeaningIsFirstAskedForNotAtStartUp) {
    toMainMenu();
    ASSERT_TRUE(press("PLAY"));
    ASSERT_TRUE(harness->stepUntil([this] { return ui().InGameScreen()->IsShown(); }, 5));
    settle(1.0);
    drag("APT");  // level 1: APT, PAT, TAP
    EXPECT_FALSE(WordMeanings::Shared().Loaded()) << "the start-up and a level played read no meaning";
    ASSERT_TRUE(press("APT"));
    EXPECT_TRUE(WordMeanings::Shared().Loaded());
}

TEST_F(WordCardTest, InAWideWindowTheCardStandsOverTheGridBesideTheWheel) {
    openLevel(120);
    harness->engine().canvas().setScreenSize({1920, 1080});
    settle(0.5);
    ASSERT_TRUE(ui().InGameScreen()->m_InputBoard != nullptr);
    drag("SEW");
    drag("SWELL");
    ASSERT_TRUE(press("SWELL"));
    settle(0.5);
    ASSERT_TRUE(cardUp());
    EXPECT_FALSE(overlaps(cardRect(), wheelRect()));
    EXPECT_FALSE(overlaps(cardRect(), line("SWELL")->gameObject().transform().worldRect()))
        << "the word tapped stays in sight";
    const engine::Rect window = harness->engine().canvas().visibleRect();
    EXPECT_GE(cardRect().x, window.x);
    EXPECT_LE(cardRect().yMax(), window.yMax());
}

// The window resized with a card up (maximised, a word tapped, the window restored; or turned): the card
// is laid out again, inside the new window, clear of the wheel and the word, where a card opened in that
// window would stand.
TEST_F(WordCardTest, ACardUpWhileTheWindowChangesSizeIsLaidOutForTheNewWindow) {
    struct Case {
        engine::Vector2 from, to;
    };
    for (const Case& c : {Case{{1920, 1080}, {900, 1000}}, Case{{1920, 1080}, {1080, 1920}},
                          Case{{1080, 1920}, {1920, 1080}}}) {
        SCOPED_TRACE(std::to_string(int(c.from.x)) + "x" + std::to_string(int(c.from.y)) + " to " +
                     std::to_string(int(c.to.x)) + "x" + std::to_string(int(c.to.y)));
        openLevel(120);
        harness->engine().canvas().setScreenSize(c.from);
        settle(0.5);
        drag("SEW");
        drag("SWELL");
        ASSERT_TRUE(press("SWELL"));
        settle(0.5);
        ASSERT_TRUE(cardUp());
        harness->engine().canvas().setScreenSize(c.to);
        settle(0.5);
        ASSERT_TRUE(cardUp()) << "the card stays up";
        const engine::Rect card = cardRect(), window = harness->engine().canvas().visibleRect();
        EXPECT_GE(card.x, window.x);
        EXPECT_LE(card.xMax(), window.xMax());
        EXPECT_GE(card.y, window.y);
        EXPECT_LE(card.yMax(), window.yMax());
        EXPECT_FALSE(overlaps(card, wheelRect()));
        EXPECT_FALSE(overlaps(card, line("SWELL")->gameObject().transform().worldRect()));
        // Where a card opened now stands.
        harness->back();
        settle(0.5);
        ASSERT_TRUE(press("SWELL"));
        settle(0.5);
        const engine::Rect fresh = cardRect();
        EXPECT_NEAR(card.x, fresh.x, 1);
        EXPECT_NEAR(card.y, fresh.y, 1);
        EXPECT_NEAR(card.width, fresh.width, 1);
        EXPECT_NEAR(card.height, fresh.height, 1);
    }
}

TEST_F(WordCardTest, ATapAnywhereClosesTheCardAndStillDoesWhatItWasFor) {
    openLevel(120);
    drag("SEW");
    drag("WELL");
    ASSERT_TRUE(press("SEW"));
    settle(0.4);
    ASSERT_TRUE(cardUp());
    // Another found word: its card.
    ASSERT_TRUE(press("WELL"));
    settle(0.4);
    EXPECT_TRUE(cardUp());
    EXPECT_EQ(card().Word(), "WELL");
    // The same word again: the card goes.
    ASSERT_TRUE(press("WELL"));
    settle(0.4);
    EXPECT_FALSE(cardUp());
    // A tap on the hint button with the card up: the card goes and the hint is given.
    ASSERT_TRUE(press("WELL"));
    settle(0.4);
    ASSERT_TRUE(cardUp());
    const std::int64_t coins = glwtest::playerCoins();
    ASSERT_TRUE(press("HintButton"));
    settle(0.4);
    EXPECT_FALSE(cardUp());
    EXPECT_LT(glwtest::playerCoins(), coins) << "the press went on to the hint";
}

TEST_F(WordCardTest, TheBackKeyAndTheCloseMarkCloseOnlyTheCard) {
    openLevel(120);
    drag("SEW");
    ASSERT_TRUE(press("SEW"));
    settle(0.4);
    ASSERT_TRUE(cardUp());
    harness->back();
    settle(0.4);
    EXPECT_FALSE(cardUp());
    EXPECT_FALSE(ui().MessageDialog()->IsShown()) << "the back key went to the card, not to the level";
    EXPECT_TRUE(ui().InGameScreen()->IsShown());

    ASSERT_TRUE(press("SEW"));
    settle(0.4);
    ASSERT_TRUE(cardUp());
    ASSERT_TRUE(press("CloseButton"));
    settle(0.4);
    EXPECT_FALSE(cardUp());
    EXPECT_FALSE(ui().MessageDialog()->IsShown());
}

// Level 805: AIL, CALF, FAIL, SAIL, FAILS, FISCAL; bonus IFS (which no dictionary explains), AILS and more.
TEST_F(WordCardTest, TheFoundWordsDialogExplainsEachBonusWord) {
    openLevel(805);
    drag("IFS");
    drag("AILS");
    controller().ShowCollectedBonusWordsDialog();
    settle(0.5);
    ASSERT_TRUE(ui().CollectedWordsDialog()->IsShown());
    ASSERT_EQ(ui().CollectedWordsDialog()->m_BonusWordsFoundList.size(), 2u);
    for (UI::BonusWordItemUI* row : ui().CollectedWordsDialog()->m_BonusWordsFoundList) {
        const std::string word = row->WordText();
        ASSERT_TRUE(press(word)) << word;
        settle(0.4);
        ASSERT_TRUE(cardUp()) << word;
        EXPECT_EQ(card().m_WordText->text(), word);
        const auto m = asset().Find(word);
        ASSERT_TRUE(m) << word << " is not in the asset";
        if (m->HasMeaning()) {
            EXPECT_EQ(cardGloss(), assetGloss(word));
            EXPECT_TRUE(card().m_PartOfSpeechText->gameObject().activeSelf());
        } else {
            EXPECT_EQ(cardGloss(), card().noMeaningText) << "an honest card for a word without a meaning";
            EXPECT_FALSE(card().m_PartOfSpeechText->gameObject().activeSelf());
        }
        EXPECT_TRUE(overlaps(cardRect(), ui().CollectedWordsDialog()->m_MainPanel->transform().worldRect()))
            << "over the dialog";
        harness->back();
        settle(0.4);
        EXPECT_FALSE(cardUp());
        EXPECT_TRUE(ui().CollectedWordsDialog()->IsShown()) << "the first back key closes the card only";
    }
    // The card goes with the dialog.
    ASSERT_TRUE(press("AILS"));
    settle(0.4);
    ASSERT_TRUE(cardUp());
    ui().CollectedWordsDialog()->Hide();
    settle(0.5);
    EXPECT_FALSE(cardUp());
}

TEST_F(WordCardTest, F2ShowsTheWordFoundLastAndClosesItAgain) {
    openLevel(120);
    key(engine::Input::kF2);
    EXPECT_FALSE(cardUp()) << "nothing found yet";
    drag("SEW");
    drag("WELL");
    key(engine::Input::kF2);
    ASSERT_TRUE(cardUp());
    EXPECT_EQ(card().Word(), "WELL");
    key(engine::Input::kF2);
    EXPECT_FALSE(cardUp());
    drag("ELL");  // a bonus word counts as found too
    key(engine::Input::kF2);
    ASSERT_TRUE(cardUp());
    EXPECT_EQ(card().Word(), "ELL");
    // A letter typed starts a word: the card is out of the way.
    key('S');
    EXPECT_FALSE(cardUp());
}

// The keys alone: the arrows walk the focus ring from the top bar down to a found word's cells, and
// Enter opens its card; in the found-words dialog, Tab walks to each bonus word's row.
TEST_F(WordCardTest, TheFocusRingReachesTheFoundWordsAndEnterOpensTheirCard) {
    openLevel(120);
    engine::ui::FocusNavigator& focus = harness->engine().focus();
    const auto focusedWord = [&]() -> std::string {
        engine::ui::Selectable* f = focus.focused();
        const auto* tap = f != nullptr ? f->gameObject().getComponent<UI::FoundWordTap>() : nullptr;
        return tap != nullptr ? tap->Word() : "";
    };
    const auto reachableWords = [&] {
        std::set<std::string> words;
        for (engine::ui::Selectable* s : focus.reachable())
            if (const auto* tap = s->gameObject().getComponent<UI::FoundWordTap>()) words.insert(tap->Word());
        return words;
    };
    EXPECT_TRUE(reachableWords().empty()) << "no word found yet, no cell to focus";
    drag("SEW");
    EXPECT_EQ(reachableWords(), std::set<std::string>{"SEW"}) << "only the found word's cells";

    // The first key shows the ring on the top bar; Down walks to the grid below it.
    for (int i = 0; i < 6 && focusedWord() != "SEW"; ++i) key(engine::Input::KeyDown);
    ASSERT_EQ(focusedWord(), "SEW") << "the arrows never reached the found word";
    EXPECT_TRUE(focus.ringShown());
    key(engine::Input::KeyEnter);
    ASSERT_TRUE(cardUp());
    EXPECT_EQ(card().Word(), "SEW");
    EXPECT_TRUE(line("SELL") != nullptr && !line("SELL")->IsShown()) << "Enter tried no word on the wheel";
    harness->back();
    settle(0.4);
    EXPECT_FALSE(cardUp());

    drag("ELL");
    controller().ShowCollectedBonusWordsDialog();
    settle(0.5);
    ASSERT_TRUE(ui().CollectedWordsDialog()->IsShown());
    for (int i = 0; i < 8 && focusedWord() != "ELL"; ++i) key(engine::Input::KeyTab);
    ASSERT_EQ(focusedWord(), "ELL") << "Tab never reached the bonus word's row";
    key(engine::Input::KeyEnter);
    ASSERT_TRUE(cardUp());
    EXPECT_EQ(card().Word(), "ELL");
}

// Typing a word closes the card, and the word's Enter, a few frames later while the card is still going,
// plays it on the wheel (it pressed the card's close mark, and the word stood unplayed).
TEST_F(WordCardTest, AWordTypedOverTheCardIsPlayedByItsEnter) {
    openLevel(120);
    drag("SEW");
    ASSERT_TRUE(press("SEW"));
    settle(0.4);
    ASSERT_TRUE(cardUp());
    for (char k : std::string("WELL\n")) {
        harness->engine().input().queueKey(k);
        harness->step(1);
    }
    settle(1.5);
    EXPECT_FALSE(cardUp());
    EXPECT_TRUE(line("WELL")->IsShown()) << "the Enter went to the card on its way out";
    EXPECT_FALSE(ui().InGameScreen()->m_InputBoard->lineDrawer->HasWord()) << "letters left standing";
}

TEST_F(WordCardTest, TheSettingsSwitchTurnsTheCardsOffAndTheChoiceIsKept) {
    openLevel(120);
    drag("SEW");
    ui().SettingsScreen()->Show();
    settle(0.5);
    UI::SettingsScreenUI& settings = *ui().SettingsScreen();
    ASSERT_NE(settings.m_WordCardsToggle, nullptr);
    EXPECT_TRUE(settings.m_WordCardsToggle->isOn()) << "on at first";
    ASSERT_TRUE(press("WordCardsToggle"));
    EXPECT_FALSE(settings.m_WordCardsToggle->isOn());
    harness->back();
    settle(0.5);
    EXPECT_EQ(Autoplay::ScriptRunner::FindPressable(harness->scene(), "SEW"), nullptr)
        << "found words take no press";
    key(engine::Input::kF2);
    EXPECT_FALSE(cardUp());

    openLevel(120);  // a new run on the same data folder
    EXPECT_FALSE(UI::WordCardUI::CardsOn());
    ui().SettingsScreen()->Show();
    settle(0.5);
    EXPECT_FALSE(ui().SettingsScreen()->m_WordCardsToggle->isOn());
}

// Level 9: ART, RAT, TAR, of which TAR is the rarer word; level 4 (ATE, EAT, TEA) has only common ones.
struct BannerCase {
    const char* name;
    int level;
    std::vector<std::string> words;
    bool cardsOn;
    const char* wordOfTheLevel;  // "" for no line
};

class WordOfTheLevelTest : public WordCardTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(WordOfTheLevelTest, TheBannerOffersTheRarestWordWithItsMeaning) {
    const BannerCase& c = GetParam();
    openLevel(c.level);
    if (!c.cardsOn) UI::WordCardUI::CardsOn(false);
    UI::LevelClearUI& banner = *ui().LevelClearPanel();
    for (std::size_t i = 0; i + 1 < c.words.size(); ++i) drag(c.words[i]);
    drag(c.words.back(), false);
    ASSERT_TRUE(harness->stepUntil([&banner] { return banner.IsShown(); }, 3));
    settle(1.0);
    EXPECT_EQ(banner.WordOfTheLevel(), c.wordOfTheLevel);
    if (*c.wordOfTheLevel == 0) {
        EXPECT_FALSE(banner.m_WordOfTheLevel->activeSelf());
        return;
    }
    const std::string expected = std::string("Word of the level: ") + c.wordOfTheLevel;
    EXPECT_TRUE(visible(expected)) << banner.m_WordOfTheLevelText->text();
    const std::string gloss(asset().Find(c.wordOfTheLevel)->glosses[0]);
    EXPECT_NE(banner.m_WordOfTheLevelText->text().find(gloss.substr(0, 12)), std::string::npos)
        << "the asset's gloss, as much as one line holds";
    // It stays to be read: the banner is still up after its usual time.
    settle(1.0);
    EXPECT_TRUE(banner.IsShown());
    ASSERT_TRUE(harness->stepUntil([&banner] { return !banner.IsShown(); }, 5));
    EXPECT_FALSE(banner.m_WordOfTheLevel->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Banners, WordOfTheLevelTest,
                         ::testing::Values(BannerCase{"ARareWord", 9, {"ART", "RAT", "TAR"}, true, "TAR"},
                                           BannerCase{"OnlyCommonWords", 4, {"ATE", "EAT", "TEA"}, true, ""},
                                           BannerCase{
                                               "CardsSwitchedOff", 9, {"ART", "RAT", "TAR"}, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
