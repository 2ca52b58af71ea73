// The slot machine's scene: a dialog over a blocker, with a title, the machine body holding three
// reels of digits behind their windows, the pay-line markers, the spin and collect buttons, the
// particles that burst when the reels rest, and the two sound players. Every layout figure, colour,
// tuning value and sound name lives in SlotMachineLook.
//
//   auto slots = Scene::SlotMachineScene::Build(engine, screens);   // "Screens/SlotMachine", hidden
//   slots.screen->Show(); slots.screen->PrepareSlots();
//
// Canvas space is the engine's 1080 x 1920 portrait canvas. Main thread only.
#pragma once

#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class SlotMachineScreen;
class SlotMachineScroller;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell::Scene {

struct SlotMachineLook {
    ScreenPalette palette;

    // Dialog.
    engine::Vector2 panelSize{920, 1060};
    engine::Vector2 panelOffset{0, 0};
    std::string title = "LUCKY SPIN";
    std::string caption = "Spin the reels and win free coins";
    float titleY = 420;
    float captionY = 340;

    // Machine body and reels.
    float bodyY = 40;
    engine::Vector2 bodySize{820, 380};
    float bodyRadius = 44;
    int marqueeLights = 11;
    float reelSpacing = 250;
    float reelWidth = 220;
    // The reel's window shows one whole digit and part of each neighbour.
    float digitHeight = 130;
    float windowHeight = 208;
    float digitSize = 112;
    engine::Color reelShade = engine::Color::hex(0x2E2A4F30);
    int shadeBands = 10;
    float shadeDepth = 56;
    // Cruising speed of each reel, in canvas units per fixed step (0.02 s): 30 is 1500 units, about
    // eleven digits, a second. A little different for each, so the reels never turn in step.
    std::array<float, 3> scrollSpeeds{27, 31, 35};
    // Under the reels: a coin and the word for what they show.
    std::string unitText = "COINS";
    float unitSize = 40;

    // Buttons.
    float buttonY = -360;
    float buttonWidth = 520;
    std::string spinText = "SPIN";
    std::string collectText = "COLLECT";

    // Particles when the reels rest.
    int particleBurst = 90;
    float particleLifetime = 1.5f;

    // Sound clips (names in the game's audio list, GameResources); a clip the resources lack leaves
    // its player silent.
    std::string spinLoopClip = "Slots-Spin-Loop";
    std::string spinStopClip = "Slots-Reels-Stop";
};

// What the builder made, for the controller, the level flow and tests.
struct SlotMachineSceneObjects {
    engine::GameObject* root = nullptr;  // "SlotMachine"
    UI::SlotMachineScreen* screen = nullptr;
    std::array<UI::SlotMachineScroller*, 3> reels{};
    engine::ui::Text* title = nullptr;
    engine::ui::Text* caption = nullptr;
};

class SlotMachineScene {
  public:
    // Builds the dialog, hidden, as a new object "SlotMachine" under `parent` (a root of the
    // engine's scene when null).
    static SlotMachineSceneObjects Build(engine::Engine& engine, engine::GameObject* parent = nullptr,
                                         const SlotMachineLook& look = {});
    // The same as a root of the scene.
    static SlotMachineSceneObjects Build(engine::Engine& engine, const SlotMachineLook& look) {
        return Build(engine, nullptr, look);
    }
};

}  // namespace Quenlit::Glyphwell::Scene
