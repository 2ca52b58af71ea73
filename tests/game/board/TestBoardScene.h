// A small board scene (grid, wheel with its line drawer, preview, compliment banner and the three
// templates) for the board's tests and benchmark. Sizes are those of a phone screen in canvas units.
#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Line.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "game/board/Cell.h"
#include "game/board/Compliment.h"
#include "game/board/ComplimentUI.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LetterUI.h"
#include "game/board/LineDrawer.h"
#include "game/board/LineWord.h"
#include "game/board/TextPreViewUI.h"
#include "game/board/WordRegion.h"

namespace boardtest {

// Builds a working board out of plain game objects and wires the references between its components
// by hand, so a test can drive the real components. The constructor does all the work; afterwards
// the public pointers lead straight to the parts a test needs, and the struct does not delete what
// they point to. Build order follows the wiring: templates first, because the grid and the wheel
// are given pointers to them, then the preview shared by grid, wheel and drawer, and last the
// compliment objects, which are handed back to a grid and drawer that already exist. No level is
// loaded here.
struct TestBoardScene {
    static constexpr float kWheelRadius = 200;
    // Given to the drawer as RADIUS. On a circle of 200, eight letters stand 2 * 200 * sin(22.5°)
    // = 153 apart, so circles of 70 around two neighbours (140 together) do not overlap.
    static constexpr float kTouchRadius = 70;

    Quenlit::Glyphwell::UI::WordRegion* grid = nullptr;
    Quenlit::Glyphwell::UI::InputBoardUI* wheel = nullptr;
    Quenlit::Glyphwell::UI::LineDrawer* drawer = nullptr;
    Quenlit::Glyphwell::UI::TextPreViewUI* preview = nullptr;
    Quenlit::Glyphwell::UI::Compliment* compliment = nullptr;
    Quenlit::Glyphwell::UI::ComplimentUI* banner = nullptr;
    engine::ui::Line* line = nullptr;

    // build() runs in the body, after the null initialisers and _scene are in place, so none of
    // the pointers it sets are cleared again.
    explicit TestBoardScene(engine::Scene& scene) : _scene(scene) { build(); }

  private:
    engine::Scene& _scene;

    engine::GameObject* make(const char* name, engine::GameObject* parent, engine::Vector2 pos,
                             engine::Vector2 size) {
        engine::GameObject* o = _scene.createObject(name, parent);
        o->transform().setRect({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return o;
    }

    void build() {
        using namespace Quenlit::Glyphwell::UI;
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
        // The line template refers to the cell component, so the cell template has to be built
        // before it.
        lineT->addComponent<LineWord>()->cellTemplate = cell;
        lineT->setActive(false);

        GameObject* letterT = make("LetterTemplate", nullptr, {0, 0}, {110, 110});
        auto* letter = letterT->addComponent<LetterUI>();
        GameObject* panel = make("Panel", letterT, {0, 0}, {110, 110});
        letter->m_MainPanel = panel;
        letter->m_Backdrop = panel->addComponent<engine::ui::Image>();
        letter->m_ValueText = make("Value", panel, {0, 0}, {110, 110})->addComponent<Text>("", 70.0f);
        // WheelTest waits 0.35 s after a shuffle and then expects the tiles at rest in their
        // slots; a longer glide than that would break it.
        letter->m_fShuffleDuration = 0.3f;
        letter->m_vScaleBig = {1.2f, 1.2f, 1};
        letter->m_fScaleDuration = 0.1f;
        letter->m_fCorrectInputPunchDuration = 0.3f;
        // Must lift the scale clearly above 1.05, the least peak WheelTest accepts for a found
        // word.
        letter->m_vCorrectInputPunchStrength = {0.2f, 0.2f, 0};
        letter->m_fWrongInputPunchDuration = 0.3f;
        // A sideways shake of 20 units; WheelTest wants an offset of more than 5 to show.
        letter->m_vWrongInputPunchStrength = {20, 0, 0};
        letterT->setActive(false);

        GameObject* fly = make("Fly", nullptr, {0, 0}, {1080, 1920});
        // Set on the template, so it has to be in place before a load clones cells from it.
        // Letters leave their cell as parent while they fly.
        cell->textFlyTransform = fly;

        // Preview.
        GameObject* previewObject = make("Preview", nullptr, {0, -50}, {400, 100});
        preview = previewObject->addComponent<TextPreViewUI>();
        GameObject* content = make("Content", previewObject, {0, 0}, {400, 100});
        preview->content = content;
        preview->contentGroup = content->addComponent<CanvasGroup>();
        GameObject* plate = make("Plate", content, {0, 0}, {300, 100});
        // The starting width of 300 is provisional: once text is set, the preview resizes this
        // plate to the text's preferred width plus 50 and keeps the height of 100.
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
        // A point without size at the wheel's centre; slot positions are this anchor's position
        // plus an offset on the circle.
        wheel->m_CenterAnchor = make("Center", wheelObject, {0, 0}, {0, 0});
        wheel->m_Letter = letter;
        // Read when a level is loaded, so a test that changes it must load again to move the
        // slots.
        wheel->m_Radius = kWheelRadius;
        wheel->textPreview = preview;
        line = make("Line", wheelObject, {0, 0}, {700, 700})->addComponent<Line>();
        drawer = wheelObject->addComponent<LineDrawer>();
        drawer->textPreview = preview;
        drawer->m_InputBoard = wheel;
        drawer->m_InputBoardRT = &wheelObject->transform();
        drawer->lineRenderer = line;
        drawer->RADIUS = kTouchRadius;
        // Wheel and drawer point at each other, so this half of the link waits until the drawer
        // exists.
        wheel->lineDrawer = drawer;
        grid->m_InputBoard = wheel;

        // Compliments.
        GameObject* complimentObject = make("Compliment", nullptr, {0, 0}, {1080, 1920});
        compliment = complimentObject->addComponent<Compliment>();
        banner = complimentObject->addComponent<ComplimentUI>();
        // The grid is given the Compliment and the drawer the ComplimentUI; both sit on one object
        // and end in the same banner.
        compliment->complimentUI = banner;
        grid->compliment = compliment;
        drawer->complimentUI = banner;
        GameObject* blocker = make("Blocker", complimentObject, {0, 0}, {1080, 1920});
        banner->m_BlockerImage = blocker->addComponent<engine::ui::Image>(Color(0, 0, 0, 0));
        GameObject* main = make("Main", complimentObject, {0, 200}, {600, 200});
        banner->m_MainPanel = main;
        banner->m_RotatingLightsImage =
            make("Lights", main, {0, 0}, {500, 500})->addComponent<engine::ui::Image>();
        GameObject* holder = make("Holder", main, {0, 0}, {600, 200});
        banner->m_TextHolderPanel = &holder->transform();
        // The three plates share a centre and shrink by 40 by 20 units, from 600x140 through
        // 560x120 to 520x100, which leaves a rim of 20 at the sides and 10 above and below.
        banner->m_TextMain = make("PlateMain", holder, {0, 0}, {600, 140})->addComponent<engine::ui::Image>();
        banner->m_TextMid = make("PlateMid", holder, {0, 0}, {560, 120})->addComponent<engine::ui::Image>();
        banner->m_TextExtreme =
            make("PlateInner", holder, {0, 0}, {520, 100})->addComponent<engine::ui::Image>();
        // Spans x from -243 to -203, just inside the inner plate's left edge at -260.
        banner->m_ShineImage = make("Shine", holder, {-223, 0}, {40, 120})->addComponent<engine::ui::Image>();
        banner->m_LabelText = make("Label", holder, {0, 0}, {500, 100})->addComponent<Text>("", 70.0f);
    }
};

}  // namespace boardtest
