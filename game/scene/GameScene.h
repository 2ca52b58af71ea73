// The whole game's scene: the in-game screen and every menu, dialog and presentation piece, in
// drawing order (the in-game screen at the bottom, the message dialog on top), with the screen
// controller that wires them. The level session and the stand-in level start (until the level flow
// is there) sit on the in-game screen's root.
//
//   auto game = Scene::GameScene::Build(engine);          // the controller shows the splash on the
//                                                          // first frame (or opens startAtLevel)
//
// Build it after the library's start-up components (Initializer) are in the scene. Main thread only.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "game/scene/BonusDialogScene.h"
#include "game/scene/DialogScenes.h"
#include "game/scene/InGameScene.h"
#include "game/scene/LevelSelectScene.h"
#include "game/scene/MenuScenes.h"
#include "game/scene/PresentationScene.h"
#include "game/scene/SlotMachineScene.h"

namespace Quenlit::Glyphwell {
class LevelSession;
class StandInLevelStart;
class UIController;
}  // namespace Quenlit::Glyphwell

namespace Quenlit::Glyphwell::Scene {

struct GameLook {
    InGameLook inGame;
    MenuLook menu;
    DialogLook dialogs;
    LevelSelectLook levelSelect;
    PresentationLook presentation;
    SlotMachineLook slotMachine;
    BonusDialogLook bonusDialog;
};

struct GameSceneObjects {
    InGameSceneObjects inGame;
    UIController* controller = nullptr;
    LevelSession* session = nullptr;
    StandInLevelStart* levelStart = nullptr;
};

class GameScene {
  public:
    // startAtLevel > 0: the first frame opens that level instead of the splash (the start-up still
    // runs behind it).
    static GameSceneObjects Build(engine::Engine& engine, std::int32_t startAtLevel = 0,
                                  const GameLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
