// The whole game's scene: the in-game screen and every menu, dialog and presentation piece, in
// drawing order (the in-game screen at the bottom, the message dialog on top), with the screen
// controller that wires them. The level session (the board's services) sits on the in-game screen's
// root, the bonus-word box in its top bar.
//
//   auto game = Scene::GameScene::Build(engine);          // the controller shows the splash on the
//                                                          // first frame (or opens startAtLevel)
//
// Build it after the library's start-up components (Initializer) are in the scene. Main thread only.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "game/scene/BonusDialogScene.h"
#include "game/scene/BonusWordsScene.h"
#include "game/scene/DailyCalendarScene.h"
#include "game/scene/DialogScenes.h"
#include "game/scene/InGameScene.h"
#include "game/scene/LevelSelectScene.h"
#include "game/scene/MenuScenes.h"
#include "game/scene/PresentationScene.h"
#include "game/scene/SignInScene.h"
#include "game/scene/SlotMachineScene.h"
#include "game/scene/SocialScene.h"

namespace Quenlit::Glyphwell {
class LevelSession;
class UIController;
}  // namespace Quenlit::Glyphwell

namespace Quenlit::Glyphwell::UI {
class BonusWord;
}

namespace Quenlit::Glyphwell::Scene {

struct GameLook {
    InGameLook inGame;
    MenuLook menu;
    DialogLook dialogs;
    LevelSelectLook levelSelect;
    PresentationLook presentation;
    SocialLook social;
    BonusWordsLook bonusWords;
    SlotMachineLook slotMachine;
    BonusDialogLook bonusDialog;
    SignInLook signIn;
    DailyCalendarLook dailyCalendar;
};

struct GameSceneObjects {
    InGameSceneObjects inGame;
    UIController* controller = nullptr;
    LevelSession* session = nullptr;
    UI::BonusWord* bonusWord = nullptr;
};

class GameScene {
  public:
    // startAtLevel > 0: once the start-up has signed the player in, that level opens instead of the
    // menus; -1: the player's stored level.
    static GameSceneObjects Build(engine::Engine& engine, std::int32_t startAtLevel = 0,
                                  const GameLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
