// The shared look of every screen (the in-game screen's palette, type, rounded plates and icons)
// and the small builders the scene builders make their widgets with: rounded paper panels with a
// soft shadow, pill buttons (primary: accent face; secondary: paper with an accent outline), round
// icon buttons of translucent white, labels, icons from the icon font, the dusk sky, and the
// scene-configured show and hide animations of full screens and dialogs.
//
// Canvas units of the 1080 x 1920 portrait canvas, origin bottom-left. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {
class FocusScope;
class Selectable;
}  // namespace engine::ui

namespace Quenlit::Glyphwell::UI {
class DialogUI;
class FullScreenUI;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell::Scene {

// What the screens' own controls sound like: keys of the audio atlas's effects, played through the
// screen's PlaySound. (Every field naming a sound is called ...Sound: the suite checks them all
// against the atlas.)
struct ScreenSounds {
    const char* clickSound = "click";      // a button that does something
    const char* openSound = "open";        // a button that opens a dialog or a screen over this one
    const char* closeSound = "close";      // a close mark or a back arrow (as the back key sounds)
    const char* softSound = "click-soft";  // turning a page, shuffling the wheel
};

struct ScreenPalette {
    engine::Color skyTop = engine::Color::hex(0x1D2B53FF);
    engine::Color skyBottom = engine::Color::hex(0x4B3F72FF);
    engine::Color glow = engine::Color::hex(0xFFD6A51A);
    engine::Color paper = engine::Color::hex(0xFFF8EEFF);
    engine::Color paperShade = engine::Color::hex(0xF3E4CFFF);
    engine::Color ink = engine::Color::hex(0x2E2A4FFF);
    engine::Color inkSoft = engine::Color::hex(0x6E6890FF);
    engine::Color accent = engine::Color::hex(0xF28C38FF);
    engine::Color gold = engine::Color::hex(0xFFC83DFF);
    engine::Color goldRim = engine::Color::hex(0xE0A100FF);
    engine::Color textLight = engine::Color::hex(0xFFFFFFFF);
    engine::Color green = engine::Color::hex(0x52B86AFF);
    engine::Color red = engine::Color::hex(0xE0524AFF);
    engine::Color blue = engine::Color::hex(0x4A90D9FF);
    engine::Color facebook = engine::Color::hex(0x3B5998FF);
    engine::Color shadow = engine::Color(0, 0, 0, 0.22f);
    float blockerAlpha = 0.6f;
    int skyBands = 32;

    // Type.
    float screenTitle = 72, dialogTitle = 64, body = 44, button = 48, caption = 34;

    // Shapes.
    float panelRadius = 40, shadowDrop = 12;
    float buttonHeight = 120;
    float iconButton = 150, iconSize = 70;
    float rowHeight = 140, rowRadius = 28, rowGap = 24;

    // Motion.
    float dialogScaleFrom = 0.7f, dialogSeconds = 0.25f, blockerSeconds = 0.2f;
    float screenSeconds = 0.3f, screenSlide = 40;

    ScreenSounds sounds;
};

// Code points of the icon font (Material Icons).
namespace Icon {
inline constexpr std::uint32_t Settings = 0xE8B8, Home = 0xE88A, Close = 0xE5CD, Lock = 0xE897,
                               Check = 0xE5CA, Play = 0xE037, Replay = 0xE042, Share = 0xE80D,
                               Friends = 0xE7FB, Facebook = 0xF234, Coin = 0xE263, Sound = 0xE050,
                               Music = 0xE405, Bell = 0xE7F4, Help = 0xE887, Back = 0xE5C4, Next = 0xE5CC,
                               Previous = 0xE5CB, Star = 0xE838, Games = 0xEA28, Shield = 0xF0DC,
                               Download = 0xF090, Lightbulb = 0xE0F0, Shuffle = 0xE043, Gesture = 0xE155,
                               Trophy = 0xEA23, Chapters = 0xE9B0, Add = 0xE145, Book = 0xEA19,
                               Pause = 0xE034, Collapse = 0xE5CE, Copy = 0xE14D, OpenInNew = 0xE89E,
                               Globe = 0xE894, Timer = 0xE425;
// The code point as UTF-8.
std::string Text(std::uint32_t codePoint);
}  // namespace Icon

namespace Kit {

// Placement: by centre in the parent's rectangle (bottom-left origin), centred with an offset, or
// stretched over the parent.
engine::GameObject* At(engine::Scene& s, engine::GameObject* parent, const std::string& name,
                       engine::Vector2 centre, engine::Vector2 size);
engine::GameObject* Centred(engine::Scene& s, engine::GameObject* parent, const std::string& name,
                            engine::Vector2 size, engine::Vector2 offset = {});
engine::GameObject* Stretched(engine::Scene& s, engine::GameObject* parent, const std::string& name);
// Placed by its centre at `fromTop` below the middle of the parent's top edge (it stays there when
// the parent grows or shrinks).
engine::GameObject* TopCentred(engine::Scene& s, engine::GameObject* parent, const std::string& name,
                               engine::Vector2 size, float fromTop, float x = 0);

engine::ui::Image* Rounded(engine::GameObject* o, engine::Color c, float radius, float outline = 0,
                           bool catchesTouches = false);
engine::ui::Image* Ellipse(engine::GameObject* o, engine::Color c, float outline = 0,
                           bool catchesTouches = false);
engine::ui::Text* Label(engine::GameObject* o, const std::string& text, float size, engine::Color c,
                        const char* font = "bold",
                        engine::TextAlignment align = engine::TextAlignment::MiddleCenter);
// An icon glyph centred in the parent.
engine::ui::Text* IconGlyph(engine::Scene& s, engine::GameObject* parent, std::uint32_t codePoint, float size,
                            engine::Color c, engine::Vector2 offset = {}, const std::string& name = "Icon");

// The dusk sky in bands with soft glows, over the parent; it catches touches, so a full screen
// keeps them from the screens below.
void Sky(engine::Scene& s, engine::GameObject* parent, const ScreenPalette& p, engine::Vector2 canvas);
// A paper panel with its shadow (the shadow is a sibling drawn first, under `parent`).
engine::GameObject* PaperPanel(engine::Scene& s, engine::GameObject* parent, const std::string& name,
                               engine::Vector2 size, engine::Vector2 offset, const ScreenPalette& p,
                               float radius = -1);
// A coin: gold disc with a rim.
engine::GameObject* Coin(engine::Scene& s, engine::GameObject* parent, float size, engine::Vector2 offset,
                         const ScreenPalette& p);

enum class ButtonStyle { Primary, Secondary, Light };
// A pill button with its caption (and an icon before it when given); scales to 0.95 while pressed,
// 40 % opacity while disabled.
engine::ui::Button* Pill(engine::Scene& s, engine::GameObject* parent, const std::string& name,
                         const std::string& caption, engine::Vector2 offset, float width, ButtonStyle style,
                         const ScreenPalette& p, std::uint32_t icon = 0, float height = -1);
// A round icon button of translucent white (as Shuffle and Hint), with an optional caption below.
engine::ui::Button* RoundIcon(engine::Scene& s, engine::GameObject* parent, const std::string& name,
                              std::uint32_t icon, engine::Vector2 offset, const ScreenPalette& p,
                              const std::string& caption = "", float diameter = -1,
                              std::optional<engine::Color> face = {},
                              std::optional<engine::Color> iconColor = {});
// Makes a button shrink a little while held and fade while disabled.
void PressFeedback(engine::ui::Button* button);

// Names the button (or switch) the keyboard and gamepad focus starts on when the screen or dialog
// whose root is `root` comes up; by name for an entry made later (a list filled as the screen opens).
engine::ui::FocusScope* Primary(engine::GameObject* root, engine::ui::Selectable* primary);
engine::ui::FocusScope* Primary(engine::GameObject* root, const std::string& primaryName);

// Lays out the object's active children side by side, centred, every frame: a row that loses a
// button (a dialog with one answer, a menu without Facebook) stays balanced.
class CentreActiveChildren : public engine::Component {
  public:
    float gap = 40;
    bool vertical = false;  // a column, top to bottom
    std::string_view typeName() const override { return "CentreActiveChildren"; }

  protected:
    void lateUpdate() override;
};

// A dialog's contents in a column, and its paper panel fitted round them, every frame: the column
// stands `header` below the panel's top and holds its active children one under the other, `gap`
// apart; the panel ends `footer` under it. A dialog whose buttons come and go (the settings without
// Facebook) keeps no empty band. The panel stays centred where the dialog puts it.
class FitPanelToColumn : public engine::Component {
  public:
    engine::GameObject* holder = nullptr;  // the dialog's panel (what scales in)
    engine::GameObject* face = nullptr;    // its paper face
    engine::GameObject* shadow = nullptr;  // the face's shadow
    float header = 0, footer = 0, gap = 0;
    std::string_view typeName() const override { return "FitPanelToColumn"; }
    // Lays the column and the panel out now (also every frame, late).
    void Fit();

  protected:
    void lateUpdate() override { Fit(); }
};
// The column under a DialogFrame's face (as FitPanelToColumn says); its children are added by the
// caller, each placed centred (Centred) and stacked in the order added.
engine::GameObject* DialogColumn(engine::Scene& s, engine::GameObject* face, float width, float header,
                                 float footer, float gap);

// Keeps a graphic's opacity in step with a leading one's, late in every frame: the follower is at
// the opacity it was built with while the leader is at `leaderFull`, and fades with it. Parts a
// timeline does not fade itself (a banner's rays, its trophy) come and go with the layer they
// belong to instead of lingering.
class FollowAlpha : public engine::Component {
  public:
    FollowAlpha(const engine::ui::Graphic* leader, engine::ui::Graphic* follower, float leaderFull);
    std::string_view typeName() const override { return "FollowAlpha"; }

  protected:
    void lateUpdate() override;

  private:
    const engine::ui::Graphic* m_leader;
    engine::ui::Graphic* m_follower;
    float m_leaderFull;
    float m_strength;
};
// Adds a FollowAlpha on the follower's object and puts the follower in step at once.
void FollowAlphaOf(const engine::ui::Graphic* leader, engine::ui::Graphic* follower, float leaderFull);

// Scene-configured animations (engine::TweenAnimation, not playing until asked).
engine::TweenAnimation* Animation(engine::GameObject* o, engine::TweenAnimation::Property property,
                                  engine::TweenAnimation::Value from, engine::TweenAnimation::Value to,
                                  double seconds, engine::Easing ease);

// The parts every dialog shares: a blocker over the whole canvas and a centred paper panel whose
// scale and opacity come in (returned: the panel's face, to fill). The dialog's root is `root`.
engine::GameObject* DialogFrame(engine::Scene& s, engine::GameObject* root, UI::DialogUI& dialog,
                                engine::Vector2 panelSize, engine::Vector2 offset, const ScreenPalette& p);
// A dialog title at the top of the panel and a close button in its corner (one style for every
// dialog), both held to the panel's top.
engine::ui::Text* DialogTitle(engine::Scene& s, engine::GameObject* panel, const std::string& text,
                              const ScreenPalette& p);
engine::ui::Button* CloseButton(engine::Scene& s, engine::GameObject* panel, const std::string& name,
                                const ScreenPalette& p);
// A full screen's panel over the canvas with the sky behind, its fade-and-slide show animation set.
engine::GameObject* FullScreenPanel(engine::Scene& s, engine::GameObject* root, UI::FullScreenUI& screen,
                                    const ScreenPalette& p, engine::Vector2 canvas, bool sky = true);

}  // namespace Kit
}  // namespace Quenlit::Glyphwell::Scene
