// The in-game screen's scene: the background, the grid, the letter wheel with its line and word
// preview, the compliment banner, the level caption, the coin balance, the hint and shuffle buttons
// and the toast. Every layout figure, colour and tuning value of the screen lives in InGameLook;
// the board's components get theirs from it here.
//
//   auto screen = Scene::InGameScene::Build(engine);     // on the current scene, under a canvas root
//   screen.wheel->Load(words, bonus, {}, {}, letters, -1, 0, 0);
//
// Canvas space is the engine's 1080 x 1920 portrait canvas. Main thread only.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "game/scene/InGameLayout.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class Cell;
class Compliment;
class ComplimentUI;
class InputBoardUI;
class LetterUI;
class LineDrawer;
class WheelGamepad;
class WheelKeyboard;
class LineWord;
class TextPreViewUI;
class WordRegion;
class InGameScreen;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell::Scene {

struct InGameLook {
    // Palette: a deep dusk sky, warm paper tiles, an orange accent.
    engine::Color skyTop = engine::Color::hex(0x1D2B53FF);
    engine::Color skyBottom = engine::Color::hex(0x4B3F72FF);
    engine::Color glow = engine::Color::hex(0xFFD6A51A);
    engine::Color ink = engine::Color::hex(0x2E2A4FFF);
    engine::Color paper = engine::Color::hex(0xFFF8EEFF);
    engine::Color accent = engine::Color::hex(0xF28C38FF);
    engine::Color gold = engine::Color::hex(0xFFC83DFF);
    engine::Color textLight = engine::Color::hex(0xFFFFFFFF);
    int skyBands = 32;

    // Top bar.
    float topBarHeight = 150;
    float captionSize = 64;
    float captionMaxWidth = 440;  // between the settings button and the balance; longer captions shrink
    float toastTextSize = 34;     // the toast line fits the band between the top bar and the grid

    // Grid: the rectangle the lines are laid out in (canvas, bottom-left corner and size).
    engine::Vector2 gridOrigin{70, 1070};
    engine::Vector2 gridSize{940, 640};
    engine::Color gridPanel = engine::Color::hex(0xFFFFFF14);
    engine::Color cellEmpty = engine::Color::hex(0xFFFFFF33);
    engine::Color cellFilled = engine::Color::hex(0xFFF8EEFF);
    engine::Color cellLetter = engine::Color::hex(0x2E2A4FFF);
    engine::Color hintTint = engine::Color::hex(0xB8E986FF);
    engine::Color starMark = engine::Color::hex(0xFFC83DFF);
    float cellCornerRatio = 0.18f;  // of the cell side
    // The letters' flight bends sideways by 0.3 of the phone layout's world units at its middle,
    // converted as the touch radius is (0.35 world units there, touchRadius here).
    float flightBend = 0.3f * (78.0f / 0.35f);
    float cellLetterSize = 58;  // font size for a cell of the design side (80)
    float hintFadeSeconds = 0.25f;

    // Word preview, above the wheel.
    engine::Vector2 previewCentre{540, 985};
    float previewHeight = 104;
    float previewTextSize = 84;  // the (unseen) text the tiles stand over: one tile per character
    float previewTileTextSize = 60;
    float previewTileInset = 4;    // gap between neighbouring tiles
    float previewPlateExtra = 50;  // the plate is the text's width plus this
    engine::Color previewDefault = engine::Color::hex(0xF28C38FF);
    engine::Color previewAnswer = engine::Color::hex(0x52B86AFF);
    engine::Color previewValid = engine::Color::hex(0x4A90D9FF);
    engine::Color previewWrong = engine::Color::hex(0xE0524AFF);
    engine::Color previewExist = engine::Color::hex(0xE8B23AFF);

    // Wheel.
    engine::Vector2 wheelCentre{540, 560};
    float wheelDiscRadius = 330;
    float letterRadius = 218;  // slots' distance from the centre
    float touchRadius = 78;    // how close the finger must come to a slot
    float tileSize = 150;
    float tileTextSize = 96;
    float lineWidth = 26;
    engine::Color disc = engine::Color::hex(0xFFF8EEF2);
    engine::Color discRing = engine::Color::hex(0xF28C3855);
    engine::Color lineColor = engine::Color::hex(0xF28C38E6);
    engine::Color tileFace = engine::Color::hex(0xF3E4CFFF);

    // A button that spends coins (the hint) takes a second press within this time as the same one:
    // a double click buys once.
    double coinButtonRepeatGuard = 0.3;

    // Tiles' tuning.
    float shuffleSeconds = 0.35f;
    float selectScale = 1.18f;
    float scaleSeconds = 0.12f;
    float correctPunchSeconds = 0.45f;
    engine::Vector3 correctPunch{0.22f, 0.22f, 0};
    float wrongPunchSeconds = 0.45f;
    engine::Vector3 wrongPunch{22, 0, 0};
    // A typed letter the wheel cannot give: the preview (or the wheel) shakes sideways.
    float refuseShake = 18;
    float refuseSeconds = 0.3f;

    // Buttons under the wheel, and the round buttons beside it.
    float buttonSize = 150;
    engine::Vector2 shuffleCentre{130, 170};
    engine::Vector2 hintCentre{950, 170};
    engine::Vector2 askAFriendCentre{130, 420};
    engine::Vector2 bonusBoxCentre{950, 420};
    float topButtonSize = 110;
    // Inside the hint button's ring (150 across, 5 thick): the bulb above, the price pill below,
    // both clear of the ring and of each other.
    float hintBulbSize = 60;
    float hintBulbY = 20;
    engine::Vector2 hintPriceSize{92, 34};
    float hintPriceY = -32;
    float hintPriceTextSize = 28;

    // What the screen's own buttons sound like.
    ScreenSounds sounds;

    // Entrance: fade and a short slide up.
    float showSeconds = 0.3f;
    float showSlide = 40;
    engine::Color buttonFace = engine::Color::hex(0xFFFFFF26);

    // Compliment banner.
    engine::Vector2 complimentCentre{540, 985};
    float complimentLabelSize = 92;
    engine::Color plateOuter = engine::Color::hex(0x7A3FA8FF);
    engine::Color plateMiddle = engine::Color::hex(0xA552C7FF);
    engine::Color plateInner = engine::Color::hex(0xD46FB5FF);
    engine::Color lights = engine::Color::hex(0xFFD6A5FF);
    // The shine rests just outside the 780-unit plate on either side, hidden by the plate's mask,
    // and is seen only while it slides across.
    float shineTravel = 460;

    // The layout of a window wider than tall.
    InGameLandscapeLook landscape;

    // Coins the run starts with while the accounts service is not there (the configuration's
    // welcome deposit when one is loaded).
    std::int64_t startCoins = 200;
};

// What the builder made, for the controller, the autoplay driver and tests.
struct InGameSceneObjects {
    engine::GameObject* root = nullptr;  // "InGame"
    UI::WordRegion* grid = nullptr;
    UI::InputBoardUI* wheel = nullptr;
    UI::LineDrawer* lineDrawer = nullptr;
    UI::WheelKeyboard* keyboard = nullptr;
    UI::WheelGamepad* gamepad = nullptr;
    UI::TextPreViewUI* preview = nullptr;
    UI::Compliment* compliment = nullptr;
    UI::ComplimentUI* complimentUI = nullptr;
    UI::InGameScreen* hud = nullptr;  // the in-game screen (its caption, balance, buttons, toast)
    engine::ui::Button* shuffleButton = nullptr;
    engine::ui::Button* hintButton = nullptr;
    engine::ui::Button* settingsButton = nullptr;
    engine::ui::Button* freeChipsButton = nullptr;
    engine::ui::Button* askAFriendButton = nullptr;
    engine::ui::Button* topCenterButton = nullptr;
    engine::GameObject* coins = nullptr;  // where coin badges fly to
    engine::GameObject* gridPanel = nullptr;
    InGameLayout* layout = nullptr;  // portrait or landscape, following the window
};

class InGameScene {
  public:
    // Builds the screen under a new root object "InGame" of the engine's scene.
    static InGameSceneObjects Build(engine::Engine& engine, const InGameLook& look = {});
    // The shuffle button's two arrows chasing each other round a circle, and the hint button's gold
    // "?" mark: drawn on `button` (also by the tutorial, so its pictures are the buttons the player sees).
    static void ShuffleIcon(engine::Scene& scene, engine::GameObject* button, engine::Color color);
    static void HintMark(engine::Scene& scene, engine::GameObject* button, float size, engine::Vector2 at,
                         engine::Color gold, engine::Color ink);
    // Fits the panel behind the grid round the lines of the level on the board.
    static void FitGridPanel(const InGameSceneObjects& screen);
};

}  // namespace Quenlit::Glyphwell::Scene
