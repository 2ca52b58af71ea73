/*
 * Builds a demonstration page as a tree of scene objects: a header and five cards with text,
 * shapes, controls, a scrolling list and moving things. build makes the root and calls one
 * function per card; these place objects with box and dress them with shape and label, so most
 * positions are fixed numbers counted from the parent's top-left corner. Shapes ignore touches
 * until a control turns that back on for the image it listens through. The two pictures are
 * computed pixel by pixel, so the page needs no picture files, and after building, Spinner keeps
 * one tile turning.
 */
#include "engine/sdl/WidgetGallery.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Line.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::sdl {
namespace {

// The palette of the gallery (and a taste of the game's): warm paper, deep teal ink.
constexpr Color kCard = Color::hex(0xFFFFFFFF);
// The ink colour with a low opacity in the last byte: 0x22 is 34 of 255, about 13 %.
constexpr Color kShadow = Color::hex(0x26465322);
constexpr Color kInk = Color::hex(0x264653FF);
constexpr Color kMuted = Color::hex(0x6B7F86FF);
constexpr Color kOrange = Color::hex(0xF4A261FF);
constexpr Color kRed = Color::hex(0xE76F51FF);
constexpr Color kYellow = Color::hex(0xE9C46AFF);
constexpr Color kTrack = Color::hex(0xE3DED3FF);

using engine::TextAlignment;

// A child placed from its parent's top-left corner: x to the right, yTop downwards.
GameObject* box(Scene& scene, GameObject* parent, const std::string& name, float x, float yTop, float w,
                float h) {
    GameObject* o = scene.createObject(name, parent);
    // Heights grow upwards in the parent's space, so the downward distance is negated: yTop 200 is
    // stored as -200.
    o->transform().setRect({0, 1}, {0, 1}, {x, -yTop}, {w, h});
    return o;
}

ui::Image* shape(GameObject* o, Color c, float radius, float outline = 0,
                 ui::Image::Shape kind = ui::Image::Shape::Rectangle) {
    auto* img = o->addComponent<ui::Image>(c);
    img->setShape(kind);
    img->setCornerRadius(radius);
    img->setOutlineWidth(outline);
    // Touches are off by default so that decoration lying over a control, such as a knob or a rim,
    // does not take the press meant for the control beneath it. Callers that need presses switch
    // it on for their own image.
    img->setRaycastTarget(false);
    return img;
}

ui::Text* label(GameObject* o, const std::string& text, float size, Color c, TextAlignment align,
                const std::string& font = "default") {
    auto* t = o->addComponent<ui::Text>(text, size);
    t->setColor(c);
    t->setAlignment(align);
    t->setFont(font);
    return t;
}

// A card: a soft shadow and a white rounded panel with a heading. The shadow is only the band that
// shows below the panel: a translucent fill costs per pixel even where the panel covers it.
GameObject* card(Scene& scene, GameObject* parent, const std::string& name, const std::string& heading,
                 float x, float yTop, float w, float h) {
    // For a panel at yTop 200 and 400 high, the band runs from 538 to 610, so it shows 10 below
    // the panel's bottom edge and 4 to its right. Its height of 72 is twice the corner radius,
    // which keeps its curve in step with the panel's. It is created before the panel, which has to
    // cover it.
    GameObject* shadow = box(scene, parent, name + "Shadow", x + 4, yTop + h - 72 + 10, w, 72);
    shape(shadow, kShadow, 36);
    GameObject* c = box(scene, parent, name, x, yTop, w, h);
    shape(c, kCard, 36);
    // The heading ends 84 below the card's top; the cards place their content from 90 downwards.
    label(box(scene, c, "Heading", 40, 28, w - 80, 56), heading, 42, kInk, TextAlignment::UpperLeft, "bold");
    return c;
}

// A small picture made in code: a gold coin with a rim and a highlight, anti-aliased by hand.
std::shared_ptr<const Image> coinPicture(int size) {
    auto img = std::make_shared<Image>(size, size);
    const float c = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres, hence the half, which keeps the coin
            // symmetrical in its picture.
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opacity falls from 1 to 0 across one pixel at the coin's edge. For size 128, c is
            // 64: opaque up to a distance of 62.5, half at 63, clear from 63.5. The margin left by
            // the -1 keeps the soft edge from being cut off by the picture's border.
            const float edge = std::clamp(c - 1 - d + 0.5f, 0.0f, 1.0f);
            const bool rim = d > c * 0.72f;
            // The highlight is centred 0.3 c towards the first row and column, and fades out over
            // 0.6 c: for size 128, 19.2 pixels off centre on both axes and gone 38.4 pixels from
            // there.
            const float shine =
                std::clamp(1.0f - std::hypot(dx + c * 0.3f, dy + c * 0.3f) / (c * 0.6f), 0.0f, 1.0f);
            std::uint8_t* p = img->pixel(x, y);
            // At full shine the face goes from 240, 190, 60 to 255, 240, 180: blue gains most, so
            // the gold turns pale instead of just brighter. The sums stay within a byte, and the
            // min guards the cast if these numbers are changed.
            p[0] = static_cast<std::uint8_t>(std::min(255.0f, (rim ? 214 : 240) + shine * 15));
            p[1] = static_cast<std::uint8_t>(std::min(255.0f, (rim ? 150 : 190) + shine * 50));
            p[2] = static_cast<std::uint8_t>(std::min(255.0f, (rim ? 30 : 60) + shine * 120));
            p[3] = static_cast<std::uint8_t>(edge * 255);
        }
    }
    return img;
}

// A picture for the raw image: a sunset gradient with a horizon, the kind a screenshot shows.
std::shared_ptr<const Image> sunsetPicture(int w, int h) {
    auto img = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float v = static_cast<float>(y) / h, u = static_cast<float>(x) / w;
            std::uint8_t* p = img->pixel(x, y);
            // The sun is measured in fractions of the picture, so it is round only when the
            // picture is square: at 146 by 126 its radii are about 23 and 20 pixels. It reaches
            // down to v 0.78, but only the sky branch draws it, so the horizon at 0.7 cuts off its
            // lower part.
            const float sun = std::hypot(u - 0.5f, v - 0.62f) < 0.16f ? 1.0f : 0.0f;
            if (v < 0.7f) {
                // sun is 0 or 1, so this picks either the sky gradient or the sun's colour.
                // Dividing by 0.7 makes the gradient reach its end colour at the horizon.
                p[0] = static_cast<std::uint8_t>(lerp(60, 244, v / 0.7f) * (1 - sun) + 255 * sun);
                p[1] = static_cast<std::uint8_t>(lerp(70, 162, v / 0.7f) * (1 - sun) + 220 * sun);
                p[2] = static_cast<std::uint8_t>(lerp(140, 97, v / 0.7f) * (1 - sun) + 120 * sun);
            } else {
                p[0] = 42;
                // The water restarts its own gradient at the horizon: v 0.7 gives 157 and the
                // bottom edge approaches 100.
                p[1] = static_cast<std::uint8_t>(lerp(157, 100, (v - 0.7f) / 0.3f));
                p[2] = static_cast<std::uint8_t>(lerp(143, 110, (v - 0.7f) / 0.3f));
            }
            p[3] = 255;
        }
    }
    return img;
}

// Turns its object at a steady speed: shows rotation working frame after frame.
class Spinner : public Cloneable<Spinner> {
  public:
    explicit Spinner(float degreesPerSecond = 30) : m_speed(degreesPerSecond) {}
    std::string_view typeName() const override { return "Spinner"; }

  protected:
    void update() override {
        // Scaling by the frame's duration keeps the speed independent of the frame rate: at 40
        // degrees per second, a frame of 0.05 s turns the object by 2 degrees.
        transform().setLocalRotation(transform().localRotation() +
                                     static_cast<float>(m_speed * engine().time().deltaTime()));
    }

  private:
    float m_speed;
};

ui::Button* button(Scene& scene, GameObject* parent, const std::string& name, const std::string& text,
                   float x, float yTop, float w, float h, Color c, bool interactable) {
    GameObject* o = box(scene, parent, name, x, yTop, w, h);
    // A radius of half the height rounds the ends fully: 48 for a button 96 high.
    ui::Image* bg = shape(o, c, h * 0.5f);
    // shape has just switched touches off; without this the button's own background would not
    // receive presses.
    bg->setRaycastTarget(true);
    auto* b = o->addComponent<ui::Button>();
    b->setTargetGraphic(bg);
    b->setInteractable(interactable);
    GameObject* l = scene.createObject("Label", o);
    l->transform().stretch();
    label(l, text, 44, Color::white(), TextAlignment::MiddleCenter, "bold");
    return b;
}

ui::Toggle* toggleSwitch(Scene& scene, GameObject* parent, const std::string& name, float x, float yTop,
                         bool on) {
    const float w = 128, h = 68;
    GameObject* o = box(scene, parent, name, x, yTop, w, h);
    ui::Image* track = shape(o, kTrack, h * 0.5f);
    track->setRaycastTarget(true);
    // The knob is 56 across (68 less 6 on both sides). It sits at x 6 when off, and the other knob
    // at 128 - 68 + 6 = 66 when on, which leaves the same gap of 6 at the right end.
    shape(box(scene, o, "KnobOff", 6, 6, h - 12, h - 12), Color::white(), 0, 0, ui::Image::Shape::Ellipse);
    // The on look is a complete second picture of the switch, as large as the track, so it hides
    // the off knob while it shows. Its knob is its child, so the toggle needs only this one object
    // as its graphic.
    GameObject* onLook = scene.createObject("On", o);
    onLook->transform().stretch();
    shape(onLook, WidgetGallery::kSwatch, h * 0.5f);
    shape(box(scene, onLook, "KnobOn", w - h + 6, 6, h - 12, h - 12), Color::white(), 0, 0,
          ui::Image::Shape::Ellipse);
    auto* t = o->addComponent<ui::Toggle>();
    t->setTargetGraphic(track);
    t->setGraphic(onLook);
    t->setIsOnWithoutNotify(on);
    return t;
}

void textCard(Scene& scene, GameObject* root) {
    GameObject* c = card(scene, root, "Text", "Text", 40, 200, 1000, 400);
    label(box(scene, c, "Bold", 40, 100, 920, 80), "Find every word!", 64, kInk, TextAlignment::MiddleLeft,
          "bold");
    label(box(scene, c, "Regular", 40, 180, 920, 50), "Regular 36: drag across the wheel to spell a word.",
          36, kMuted, TextAlignment::MiddleLeft, "regular");
    // This box ends at x 640, which leaves 20 before the right-hand column at 660; a wider box
    // would run into it.
    auto* wrapped = label(box(scene, c, "Wrapped", 40, 240, 600, 140),
                          "Wrapped text flows onto the next line when it reaches the edge of its box.", 34,
                          kInk, TextAlignment::UpperLeft);
    wrapped->setWrap(true);
    label(box(scene, c, "Right", 660, 250, 300, 60), "right aligned", 34, kRed, TextAlignment::MiddleRight,
          "bold");
    // Symbols and digits share this line: if the bold font lacks the star or the tick, the line
    // needs glyphs from two fonts on one baseline.
    label(box(scene, c, "Centred", 660, 310, 300, 60), "\u2605 1,250 coins \u2713", 38, kOrange,
          TextAlignment::MiddleCenter, "bold");
}

void shapesCard(Scene& scene, GameObject* root) {
    GameObject* c = card(scene, root, "Shapes", "Images and shapes", 40, 630, 1000, 330);
    const float y = 110, s = 140;
    shape(box(scene, c, "Swatch", 40, y, s, s), WidgetGallery::kSwatch, 28);
    shape(box(scene, c, "Outline", 220, y, s, s), kOrange, 28, 10);
    shape(box(scene, c, "Circle", 400, y, s, s), kRed, 0, 0, ui::Image::Shape::Ellipse);
    shape(box(scene, c, "Ring", 580, y, s, s), kInk, 0, 12, ui::Image::Shape::Ellipse);
    // This image is made without shape, because it shows a picture instead of a coloured form, so
    // touches have to be switched off by hand.
    auto* sprite = box(scene, c, "Sprite", 770, y, s, s)->addComponent<ui::Image>();
    sprite->setSprite(Sprite::fromImage("coin", coinPicture(128)));
    sprite->setRaycastTarget(false);
    // A progress bar: a track with an image filled to 65 %.
    shape(box(scene, c, "ProgressTrack", 40, 275, 920, 28), kTrack, 14);
    // The fill has the track's exact box, and the amount alone decides how much shows: 598 of the
    // 920 units.
    auto* fill = shape(box(scene, c, "ProgressFill", 40, 275, 920, 28), kYellow, 14);
    fill->setFillAmount(0.65f);
}

void controlsCard(Scene& scene, GameObject* root) {
    GameObject* c = card(scene, root, "Controls", "Buttons, toggles, slider", 40, 990, 1000, 330);
    button(scene, c, "PrimaryButton", "PLAY", 40, 110, 300, 96, kOrange, true);
    button(scene, c, "DisabledButton", "LOCKED", 370, 110, 300, 96, kMuted, false);
    toggleSwitch(scene, c, "ToggleOn", 710, 124, true);
    toggleSwitch(scene, c, "ToggleOff", 850, 124, false);

    GameObject* s = box(scene, c, "Slider", 60, 245, 880, 48);
    // An invisible image over the whole 880 by 48 box takes the presses, so a finger that lands
    // just above or below the 20 high track still counts.
    auto* hit = shape(s, Color::clear(), 0);
    hit->setRaycastTarget(true);
    shape(box(scene, s, "Track", 0, 14, 880, 20), kTrack, 10);
    // The slider moves the fill's right anchor and the handle's anchors to the value.
    GameObject* fill = scene.createObject("Fill", s);
    // The width starts at 0 because it comes from the anchors: at value 0.6 the fill covers 528 of
    // the 880 units.
    fill->transform().setRect({0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 20});
    shape(fill, WidgetGallery::kSwatch, 10);
    GameObject* handle = scene.createObject("Handle", s);
    // The handle is centred on its anchor, so at either end of the range half of it, 24 units,
    // reaches past the track.
    handle->transform().setRect({0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {48, 48});
    shape(handle, Color::white(), 0, 0, ui::Image::Shape::Ellipse);
    shape(box(scene, handle, "Rim", 0, 0, 48, 48), WidgetGallery::kSwatch, 0, 6, ui::Image::Shape::Ellipse);
    auto* slider = s->addComponent<ui::Slider>();
    slider->setFillRect(fill);
    slider->setHandleRect(handle);
    slider->setValueWithoutNotify(0.6f);
}

void scrollCard(Scene& scene, GameObject* root) {
    GameObject* c = card(scene, root, "Scroll", "Scroll view", 40, 1350, 480, 530);
    GameObject* viewport = box(scene, c, "Viewport", 30, 100, 420, 400);
    auto* vpBg = shape(viewport, Color::hex(0xF3EFE6FF), 20);
    // The rows ignore touches, so a drag that starts on a row or in a gap between rows is taken by
    // this background, on the object that holds the scroll view.
    vpBg->setRaycastTarget(true);
    viewport->addComponent<ui::RectMask>();
    GameObject* content = scene.createObject("Content", viewport);
    // The content is as wide as the viewport and hangs from its top edge. The height of 400 is
    // only a start, since the layout fits it to the rows: 12 rows of 76, 11 gaps of 12 and 28 of
    // padding make 1072, so there is plenty to scroll.
    content->transform().setRect({0.5f, 1}, {0.5f, 1}, {0, 0}, {420, 400});
    auto* layout = content->addComponent<ui::VerticalLayout>();
    layout->padding = {14, 14, 14, 14};
    layout->spacing = 12;
    layout->expandChildren = true;
    layout->fitContent = true;
    for (int i = 1; i <= 12; ++i) {
        GameObject* row = scene.createObject("Row" + std::to_string(i), content);
        // The width is the content's 420 less the padding of 14 on both sides.
        row->transform().setSize({392, 76});
        shape(row, i % 2 ? kCard : Color::hex(0xFFF8ECFF), 18);
        GameObject* t = scene.createObject("Label", row);
        t->transform().stretch(24, 0, 24, 0);
        label(t, "Level " + std::to_string(i), 34, kInk, TextAlignment::MiddleLeft, "bold");
        GameObject* stars = scene.createObject("Stars", row);
        stars->transform().stretch(24, 0, 24, 0);
        std::string starLine;
        // The number of filled stars cycles through 2, 3, 1 as i goes 1, 2, 3, so it stays between
        // one and three, and empty stars make up the rest.
        for (int k = 0; k < 3; ++k)
            starLine += k < 1 + i % 3 ? "\u2605" : "\u2606";  // filled and empty stars
        label(stars, starLine, 36, kOrange, TextAlignment::MiddleRight, "bold");
    }
    auto* scroll = viewport->addComponent<ui::ScrollView>();
    scroll->setContent(content);
    scroll->setViewport(viewport);
}

void motionCard(Scene& scene, GameObject* root) {
    GameObject* c = card(scene, root, "Motion", "Lines and motion", 560, 1350, 480, 530);
    // A drag through letter tiles, the way the wheel draws it.
    GameObject* wheel = box(scene, c, "Wheel", 20, 90, 440, 250);
    wheel->transform().setPivotKeepingPosition({0.5f, 0.5f});  // points and tiles around its centre
    // Line and tiles share these points, so the tiles sit on the bends of the line; change them
    // here and both move. They are offsets from the wheel's centre with y upwards: the first lies
    // 150 to the left and 40 above it.
    const Vector2 pts[] = {{-150, 40}, {-50, -70}, {60, 50}, {160, -50}};
    const char* letters[] = {"W", "O", "R", "D"};
    auto* line = wheel->addComponent<ui::Line>();
    line->setColor(kOrange.withAlpha(0.9f));
    line->setWidth(22);
    for (const Vector2& p : pts) line->addPoint(p);
    for (int i = 0; i < 4; ++i) {
        GameObject* tile = scene.createObject(std::string("Letter") + letters[i], wheel);
        tile->transform().setRect({0.5f, 0.5f}, {0.5f, 0.5f}, pts[i], {84, 84});
        shape(tile, i == 3 ? kRed : kInk, 0, 0, ui::Image::Shape::Ellipse);
        GameObject* t = scene.createObject("Letter", tile);
        t->transform().stretch();
        label(t, letters[i], 48, Color::white(), TextAlignment::MiddleCenter, "bold");
    }
    // A picture in memory (a raw image) in a turned, scaled frame.
    GameObject* frame = box(scene, c, "PictureFrame", 40, 350, 170, 150);
    frame->transform().setLocalRotation(-6);
    shape(frame, kCard, 16);
    shape(box(scene, frame, "Border", 0, 0, 170, 150), kTrack, 16, 5);
    // The picture sits 12 inside the frame on each side (170 - 24 by 150 - 24) and is made at that
    // same size, one picture pixel per unit. As a child of the frame it turns with it.
    auto* raw = box(scene, frame, "Picture", 12, 12, 146, 126)->addComponent<ui::RawImage>();
    raw->setTexture(sunsetPicture(146, 126));
    // A spinning tile inside an opacity group at 60 %.
    GameObject* group = box(scene, c, "Faded", 260, 350, 180, 150);
    // The opacity is set on the group, so the tile and its letter fade together while their own
    // colours stay opaque.
    group->addComponent<ui::CanvasGroup>()->setAlpha(0.6f);
    GameObject* spin = box(scene, group, "Spinning", 45, 20, 96, 96);
    // box pins an object by its top-left corner; without moving the pivot to the centre the tile
    // would swing around that corner instead of turning on the spot.
    spin->transform().setPivotKeepingPosition({0.5f, 0.5f});
    shape(spin, kYellow, 20);
    GameObject* spinLabel = scene.createObject("Label", spin);
    spinLabel->transform().stretch();
    label(spinLabel, "A", 56, kInk, TextAlignment::MiddleCenter, "bold");
    spin->addComponent<Spinner>(40.0f);
    // Sparkles rising from the card's top corner.
    GameObject* sparkles = box(scene, c, "Sparkles", 430, 200, 10, 10);
    auto* fx = sparkles->addComponent<ui::ParticleEffect>();
    fx->settings.loop = true;
    // At 30 sparkles a second living 0.9 s, about 27 exist at once.
    fx->settings.rate = 30;
    fx->settings.lifetime = 0.9f;
    fx->settings.speedMin = 110;
    fx->settings.speedMax = 210;
    // Over a lifetime gravity takes 234 off the upward speed, more than the fastest start of 210,
    // so even a sparkle sent straight up is sinking before it fades.
    fx->settings.gravity = {0, -260};
    fx->settings.direction = 90;
    fx->settings.spread = 110;
    fx->settings.sizeStart = 14;
    fx->settings.sizeEnd = 3;
    fx->settings.colorStart = kYellow;
    fx->settings.colorEnd = kOrange.withAlpha(0);
    // A fixed seed gives the effect the same random sequence on each run, so the first frame can
    // be compared between runs.
    fx->setSeed(11);
    fx->play();
    // One second is longer than the lifetime of 0.9 s, so the effect has already reached its
    // steady number of sparkles.
    fx->simulate(1.0f);  // already sparkling on the first frame
}

}  // namespace

GameObject* WidgetGallery::build(Engine& engine) {
    Scene& scene = engine.scene();
    GameObject* root = scene.createObject("Gallery");
    root->transform().stretch();
    // The page itself catches touches, so presses outside every widget land somewhere harmless.
    shape(root, kBackground, 0)->setRaycastTarget(true);

    GameObject* header = box(scene, root, "Header", 40, 40, 1000, 130);
    shape(header, kHeader, 40);
    // Title and caption both span the header with margins of 40 and are aligned to opposite sides,
    // so neither needs a column width; long texts would overlap.
    GameObject* title = scene.createObject("Title", header);
    title->transform().stretch(40, 0, 40, 0);
    label(title, "Widget gallery", 64, kTitle, TextAlignment::MiddleLeft, "bold");
    GameObject* version = scene.createObject("Caption", header);
    version->transform().stretch(40, 0, 40, 0);
    label(version, "desktop backend", 30, kYellow, TextAlignment::MiddleRight, "regular");

    // The cards' places are set by hand with gaps of 30: 200 to 600, 630 to 960, 990 to 1320, then
    // the last two side by side from 1350 to 1880. Making a card taller means moving those below
    // it.
    textCard(scene, root);
    shapesCard(scene, root);
    controlsCard(scene, root);
    scrollCard(scene, root);
    motionCard(scene, root);
    return root;
}

}  // namespace engine::sdl
