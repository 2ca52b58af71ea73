// A small board scene for the board's tests: grid, wheel with its line drawer, preview, compliment
// banner and the three templates, built on the harness with recording services installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "anvil/common/core/ProcessState.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Line.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "game/board/BoardSeams.h"
#include "game/board/Cell.h"
#include "game/board/Compliment.h"
#include "game/board/ComplimentUI.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LetterUI.h"
#include "game/board/LineDrawer.h"
#include "game/board/LineWord.h"
#include "game/board/TextPreViewUI.h"
#include "game/board/WordRegion.h"
#include "tests/game/board/TestBoardScene.h"
#include "tests/harness/Harness.h"

namespace boardtest {

using namespace Quenlit::Glyphwell::UI;

// Records every call the board makes outside itself.
struct RecordingServices : IBoardServices {
    // Every call is appended, duplicates included, and load() clears nothing, so a test that loads
    // twice must clear the lists it compares.
    std::vector<std::string> sounds, events, words, hintWords, bonusWords, toasts;
    std::vector<std::vector<std::string>> bonusLoads;
    std::vector<std::string> flow;  // level-flow calls in order: "word W", "hint W", "clear"
    std::vector<std::int64_t> balanceShown;
    int levelClears = 0;
    int coinFlights = 0;
    std::int64_t balance = 0;
    bool blocked = false;

    void PlaySound(std::string_view key, bool) override { sounds.emplace_back(key); }
    std::int64_t GetPlayerCoinBalance() override { return balance; }
    // Neither method checks the result, so the balance can go below zero here. The board has to
    // compare price and balance before it subtracts: with 119 coins and a price of 120 the total
    // must stay 119.
    void addCoinsToPlayerBalance(std::int64_t a) override { balance += a; }
    void subtractCoinsFromPlayerBalance(std::int64_t a) override { balance -= a; }
    void OnWordDetected(const std::string& w) override {
        // The word goes into two lists: words is for counting, while flow keeps its place relative
        // to hints and clears, which separate lists would lose.
        words.push_back(w);
        flow.push_back("word " + w);
    }
    void OnHintCompletedWord(const std::string& w) override {
        hintWords.push_back(w);
        flow.push_back("hint " + w);
    }
    void OnLevelClear() override {
        ++levelClears;
        flow.push_back("clear");
    }
    void LoadBonusWords(const std::vector<std::string>& f) override { bonusLoads.push_back(f); }
    void ProcessBonusWord(const std::string& w) override { bonusWords.push_back(w); }
    void ReportEvent(std::string_view n) override { events.emplace_back(n); }
    void ShowToast(const std::string& t) override { toasts.push_back(t); }
    void SetBalanceDisplay(std::int64_t b) override { balanceShown.push_back(b); }
    // The coins land inside the call itself, so whatever the board does on landing is finished
    // before this returns and no frames are needed. An empty callback is accepted.
    void ShowCoinFlyToBalance(engine::Vector2, std::int64_t, std::function<void()> onLanded) override {
        ++coinFlights;
        if (onLanded) onLanded();
    }
    bool IsInGameInputBlocked() override { return blocked; }

    // Matching is exact, case included: "tact" is not counted as "TACT".
    int count(const std::vector<std::string>& v, const std::string& s) const {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }
};

// Tests fill this by position and leave off the tail, so the field order matters: {{"CAT",
// "TACT"}, {'C', 'A', 'T', 'T'}, {}, {}, 1, 3, 25} sets starLine 1, starCells 3 and starBonus 25.
struct Level {
    std::vector<std::string> words;
    std::vector<char> letters;
    std::vector<std::string> bonus = {};
    std::vector<std::string> found = {};
    int starLine = -1;
    int starCells = 0;
    std::int64_t starBonus = 0;
};

// The pointers refer to objects living in the harness scene and are not owned here. They are good
// until that scene is replaced, after which a test must not follow them.
class BoardTest : public ::testing::Test {
  protected:
    glwtest::Harness h;
    RecordingServices services;
    WordRegion* grid = nullptr;
    InputBoardUI* wheel = nullptr;
    LineDrawer* drawer = nullptr;
    TextPreViewUI* preview = nullptr;
    Compliment* compliment = nullptr;
    ComplimentUI* banner = nullptr;
    engine::ui::Line* line = nullptr;

    // The services go in before the scene is built, so calls made during building or in the first
    // frame are recorded too.
    BoardTest() {
        BoardSeams::Install(&services);
        build();
    }
    // The seams hold a bare pointer to services, so it is withdrawn first. Members are destroyed
    // in reverse order, services before h, and nothing that runs during quit may still reach the
    // recorder.
    ~BoardTest() override {
        BoardSeams::Install(nullptr);
        h.quit();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }

    void build() {
        TestBoardScene board(h.scene());
        grid = board.grid;
        wheel = board.wheel;
        drawer = board.drawer;
        preview = board.preview;
        compliment = board.compliment;
        banner = board.banner;
        line = board.line;
        // Tests therefore start with a scene that has already run one frame.
        h.step();
    }

    void load(const Level& l) {
        wheel->Load(l.words, l.bonus, l.found, {}, l.letters, l.starLine, l.starCells, l.starBonus);
    }

    // World position of a wheel slot.
    engine::Vector2 slot(int s) const { return wheel->m_letterPositions[static_cast<std::size_t>(s)].xy(); }
    // The slot holding `letter` (first free one in slot order).
    int slotOf(char letter, const std::vector<int>& used = {}) const {
        return wheel->SlotOfLetter(letter, used);
    }

    // Drags through the letters of `word` on the wheel with real pointer input and releases.
    void dragWord(const std::string& word) {
        std::vector<engine::Vector2> points;
        std::vector<int> used;
        for (char c : word) {
            // The slots already used are passed along so that a doubled letter gets a slot of its
            // own: in "TACT" the second T skips the slot the first one took.
            const int s = slotOf(c, used);
            // A failed assertion leaves only this helper. The calling test carries on without the
            // drag, with the failure recorded.
            ASSERT_GE(s, 0) << "no free slot for " << c;
            used.push_back(s);
            points.push_back(slot(s));
        }
        h.drag(points, 3);
    }

    // The order is that of the grid, not of finding: with "tact" and then "CAT" found, the result
    // is CAT, TACT.
    std::vector<std::string> shownLines() const {
        std::vector<std::string> out;
        for (const LineWord* l : grid->lines)
            if (l->IsShown()) out.push_back(l->Answer());
        return out;
    }
};

}  // namespace boardtest
