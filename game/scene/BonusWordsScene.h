// The bonus words' scenes: the box on the in-game screen (its bonus button beside the wheel, which
// turns into a gold star with a mark when the prize waits), the prize screen (prize in coins, progress toward
// it, collect, the word list and the tutorial), and the dialog that lists the level's found bonus
// words. Every figure, colour and timing is in BonusWordsLook, in the in-game screen's palette.
//
//   UI::BonusWord* box = Scene::BonusWordsScene::BuildBox(engine, inGame);
//   UI::BonusWordsUI* prize = Scene::BonusWordsScene::BuildPrizeScreen(engine);
//   UI::CollectedWordsUI* words = Scene::BonusWordsScene::BuildWordsDialog(engine);
//
// Canvas space is 1080 x 1920, origin bottom left. Main thread only.
#pragma once

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "game/scene/InGameScene.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class BonusWord;
class BonusWordsUI;
class CollectedWordsUI;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell::Scene {

struct BonusWordsLook {
    InGameLook palette;
    ScreenPalette kit;  // the shared look's parts every dialog has (the close mark)
    engine::Color blocker = engine::Color::hex(0x1D2B5399);
    engine::Color shadow = engine::Color(0, 0, 0, 0.22f);
    engine::Color rowFace = engine::Color::hex(0xF3E4CFFF);
    engine::Color barBack = engine::Color::hex(0x2E2A4F22);
    engine::Color green = engine::Color::hex(0x52B86AFF);

    // The box, where the in-game screen has no bonus button of its own.
    engine::Vector2 boxCentre{950, 420};
    float boxSize = 150;
    float flySeconds = 0.3f;
    float flyFadeOutSeconds = 0.4f;
    float flyTextSize = 60;

    // Dialogs.
    engine::Vector2 prizePanelSize{860, 1000};
    engine::Vector2 wordsPanelSize{860, 1400};
    float disabledAlpha = 0.4f;
    float panelRadius = 40;
    float titleSize = 64;
    float bodySize = 44;
    float smallSize = 34;
    float buttonHeight = 120;
    float buttonTextSize = 48;
    float rowHeight = 120;
    float rowRadius = 28;
    float rowSpacing = 18;
    float scaleInSeconds = 0.25f;
    float blockerFadeSeconds = 0.2f;
};

struct BonusWordsScene {
    // The box, on the in-game screen's bonus button ("TopCenterButton").
    static UI::BonusWord* BuildBox(engine::Engine& engine, const InGameSceneObjects& inGame,
                                   const BonusWordsLook& look = {});
    // The prize screen, a new root "BonusWords" above everything built so far; hidden.
    static UI::BonusWordsUI* BuildPrizeScreen(engine::Engine& engine, const BonusWordsLook& look = {});
    // The found-words dialog, a new root "CollectedWords"; hidden.
    static UI::CollectedWordsUI* BuildWordsDialog(engine::Engine& engine, const BonusWordsLook& look = {});
    // The box's button (for wiring and tests).
    static engine::ui::Button* BoxButton(const UI::BonusWord& box);
};

}  // namespace Quenlit::Glyphwell::Scene
