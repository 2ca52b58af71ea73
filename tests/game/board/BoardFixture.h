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
#include "tests/harness/Harness.h"

namespace boardtest {

using namespace Quenlit::Glyphwell::UI;

// Records every call the board makes outside itself.
struct RecordingServices : IBoardServices {
    std::vector<std::string> sounds, events, words, hintWords, bonusWords, toasts;
    std::vector<std::vector<std::string>> bonusLoads;
    std::vector<std::int64_t> balanceShown;
    int levelClears = 0;
    int coinFlights = 0;
    std::int64_t balance = 0;
    bool blocked = false;

    void PlaySound(std::string_view key, bool) override { sounds.emplace_back(key); }
    std::int64_t GetPlayerCoinBalance() override { return balance; }
    void addCoinsToPlayerBalance(std::int64_t a) override { balance += a; }
    void subtractCoinsFromPlayerBalance(std::int64_t a) override { balance -= a; }
    void OnWordDetected(const std::string& w) override { words.push_back(w); }
    void OnHintCompletedWord(const std::string& w) override { hintWords.push_back(w); }
    void OnLevelClear() override { ++levelClears; }
    void LoadBonusWords(const std::vector<std::string>& f) override { bonusLoads.push_back(f); }
    void ProcessBonusWord(const std::string& w) override { bonusWords.push_back(w); }
    void ReportEvent(std::string_view n) override { events.emplace_back(n); }
    void ShowToast(const std::string& t) override { toasts.push_back(t); }
    void SetBalanceDisplay(std::int64_t b) override { balanceShown.push_back(b); }
    void ShowCoinFlyToBalance(engine::Vector2, std::int64_t, std::function<void()> onLanded) override {
        ++coinFlights;
        if (onLanded) onLanded();
    }
    bool IsInGameInputBlocked() override { return blocked; }

    int count(const std::vector<std::string>& v, const std::string& s) const {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }
};

struct Level {
    std::vector<std::string> words;
    std::vector<char> letters;
    std::vector<std::string> bonus = {};
    std::vector<std::string> found = {};
    int starLine = -1;
    int starCells = 0;
    std::int64_t starBonus = 0;
};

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

    static constexpr float kWheelRadius = 200;
    static constexpr float kTouchRadius = 70;

    BoardTest() { BoardSeams::Install(&services); build(); }
    ~BoardTest() override {
        BoardSeams::Install(nullptr);
        h.quit();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }

    engine::GameObject* make(const char* name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size) {
        engine::GameObject* o = h.scene().createObject(name, parent);
        o->transform().setRect({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return o;
    }

    void build() {
        using namespace engine;
        using namespace engine::ui;
        // Templates (inactive, cloned by the pools).
        GameObject* cellT = make("CellTemplate", nullptr, {0, 0}, {80, 80});
        auto* cell = cellT->addComponent<Cell>();
        cell->m_Backdrop = cellT->addComponent<engine::ui::Image>(Color(1, 1, 1, 0.3f));
        cell->m_LetterText = make("Letter", cellT, {0, 0}, {80, 80})->addComponent<Text>("", 60.0f);
        cell->m_StarImage = make("Star", cellT, {25, 25}, {20, 20})->addComponent<engine::ui::Image>();
        cell->m_BonusParticle = make("Sparkle", cellT, {0, 0}, {10, 10})->addComponent<ParticleEffect>();
        GameObject* hint = make("Hint", cellT, {0, 0}, {80, 80});
        hint->addComponent<engine::ui::Image>(Color(1, 0.8f, 0.2f, 0.5f));
        cell->m_HintOverlay = hint->addComponent<CanvasGroup>();
        cellT->setActive(false);

        GameObject* lineT = make("LineTemplate", nullptr, {0, 0}, {10, 10});
        lineT->addComponent<LineWord>()->cellTemplate = cell;
        lineT->setActive(false);

        GameObject* letterT = make("LetterTemplate", nullptr, {0, 0}, {110, 110});
        auto* letter = letterT->addComponent<LetterUI>();
        GameObject* panel = make("Panel", letterT, {0, 0}, {110, 110});
        letter->m_MainPanel = panel;
        letter->m_Backdrop = panel->addComponent<engine::ui::Image>();
        letter->m_ValueText = make("Value", panel, {0, 0}, {110, 110})->addComponent<Text>("", 70.0f);
        letter->m_fShuffleDuration = 0.3f;
        letter->m_vScaleBig = {1.2f, 1.2f, 1};
        letter->m_fScaleDuration = 0.1f;
        letter->m_fCorrectInputPunchDuration = 0.3f;
        letter->m_vCorrectInputPunchStrength = {0.2f, 0.2f, 0};
        letter->m_fWrongInputPunchDuration = 0.3f;
        letter->m_vWrongInputPunchStrength = {20, 0, 0};
        letterT->setActive(false);

        GameObject* fly = make("Fly", nullptr, {0, 0}, {1080, 1920});
        cell->textFlyTransform = fly;

        // Preview.
        GameObject* previewObject = make("Preview", nullptr, {0, -50}, {400, 100});
        preview = previewObject->addComponent<TextPreViewUI>();
        GameObject* content = make("Content", previewObject, {0, 0}, {400, 100});
        preview->content = content;
        preview->contentGroup = content->addComponent<CanvasGroup>();
        GameObject* plate = make("Plate", content, {0, 0}, {300, 100});
        preview->backgroundRT = &plate->transform();
        preview->backgroundImage = plate->addComponent<engine::ui::Image>();
        GameObject* text = make("Text", content, {0, 0}, {300, 100});
        preview->textRT = &text->transform();
        preview->m_Text = text->addComponent<Text>("", 60.0f);

        // Grid.
        GameObject* gridObject = make("Grid", nullptr, {0, 500}, {600, 400});
        grid = gridObject->addComponent<WordRegion>();
        grid->lineWordTemplate = lineT->getComponent<LineWord>();
        grid->textPreview = preview;

        // Wheel and line drawer.
        GameObject* wheelObject = make("Wheel", nullptr, {0, -500}, {700, 700});
        wheel = wheelObject->addComponent<InputBoardUI>();
        wheel->m_CenterAnchor = make("Center", wheelObject, {0, 0}, {0, 0});
        wheel->m_Letter = letter;
        wheel->m_Radius = kWheelRadius;
        wheel->textPreview = preview;
        line = make("Line", wheelObject, {0, 0}, {700, 700})->addComponent<Line>();
        drawer = wheelObject->addComponent<LineDrawer>();
        drawer->textPreview = preview;
        drawer->m_InputBoard = wheel;
        drawer->m_InputBoardRT = &wheelObject->transform();
        drawer->lineRenderer = line;
        drawer->RADIUS = kTouchRadius;
        wheel->lineDrawer = drawer;
        grid->m_InputBoard = wheel;

        // Compliments.
        GameObject* complimentObject = make("Compliment", nullptr, {0, 0}, {1080, 1920});
        compliment = complimentObject->addComponent<Compliment>();
        banner = complimentObject->addComponent<ComplimentUI>();
        compliment->complimentUI = banner;
        grid->compliment = compliment;
        drawer->complimentUI = banner;
        GameObject* blocker = make("Blocker", complimentObject, {0, 0}, {1080, 1920});
        banner->m_BlockerImage = blocker->addComponent<engine::ui::Image>(Color(0, 0, 0, 0));
        GameObject* main = make("Main", complimentObject, {0, 200}, {600, 200});
        banner->m_MainPanel = main;
        banner->m_RotatingLightsImage = make("Lights", main, {0, 0}, {500, 500})->addComponent<engine::ui::Image>();
        GameObject* holder = make("Holder", main, {0, 0}, {600, 200});
        banner->m_TextHolderPanel = &holder->transform();
        banner->m_TextMain = make("PlateMain", holder, {0, 0}, {600, 140})->addComponent<engine::ui::Image>();
        banner->m_TextMid = make("PlateMid", holder, {0, 0}, {560, 120})->addComponent<engine::ui::Image>();
        banner->m_TextExtreme = make("PlateInner", holder, {0, 0}, {520, 100})->addComponent<engine::ui::Image>();
        banner->m_ShineImage = make("Shine", holder, {-223, 0}, {40, 120})->addComponent<engine::ui::Image>();
        banner->m_LabelText = make("Label", holder, {0, 0}, {500, 100})->addComponent<Text>("", 70.0f);
        h.step();
    }

    void load(const Level& l) {
        wheel->Load(l.words, l.bonus, l.found, {}, l.letters, l.starLine, l.starCells, l.starBonus);
    }

    // World position of a wheel slot.
    engine::Vector2 slot(int s) const { return wheel->m_letterPositions[static_cast<std::size_t>(s)].xy(); }
    // The slot holding `letter` (first free one in slot order).
    int slotOf(char letter, const std::vector<int>& used = {}) const { return wheel->SlotOfLetter(letter, used); }

    // Drags through the letters of `word` on the wheel with real pointer input and releases.
    void dragWord(const std::string& word) {
        std::vector<engine::Vector2> points;
        std::vector<int> used;
        for (char c : word) {
            const int s = slotOf(c, used);
            ASSERT_GE(s, 0) << "no free slot for " << c;
            used.push_back(s);
            points.push_back(slot(s));
        }
        h.drag(points, 3);
    }

    std::vector<std::string> shownLines() const {
        std::vector<std::string> out;
        for (const LineWord* l : grid->lines)
            if (l->IsShown()) out.push_back(l->Answer());
        return out;
    }
};

}  // namespace boardtest
