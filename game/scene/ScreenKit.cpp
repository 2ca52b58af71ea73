/*
 * Supplies the building blocks the screens are made of: placement helpers, images and labels,
 * buttons, dialog and full-screen frames, and small components that keep them laid out at run
 * time. The larger pieces are composed from the smaller ones, so a change to a helper such as
 * Rounded or Centred reaches nearly every screen. Frames store their panel and show tweens in the
 * given UI component and are left inactive; content is then added to the object they return. The
 * tweens are made with autoplay off. The run-time components do their work in lateUpdate and write
 * alphas, scales or positions that other code should not also drive.
 */
#include "game/scene/ScreenKit.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FillWindow.h"
#include "engine/ui/FocusScope.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::Scene {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::Text;
using Property = engine::TweenAnimation::Property;

// Encodes one code point as UTF-8, the form in which labels take their text, so an icon is drawn
// as an ordinary label in the "icons" font.
std::string Icon::Text(std::uint32_t cp) {
    std::string out;
    engine::appendUtf8(out, cp);
    return out;
}

namespace Kit {

namespace {
// Eases the button's scale towards 0.95 while it is held, back to 1 when let go, and dims a
// disabled button to 40 %.
class PressScale : public engine::Cloneable<PressScale> {
  public:
    engine::ui::Button* button = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
    // After cloning, the pointers still name the original's button and group; mapping them makes
    // the copy react to its own button.
    void remapReferences(const engine::CloneMap& map) override {
        button = map.mapAs(button);
        group = map.mapAs(group);
    }
    std::string_view typeName() const override { return "PressScale"; }

  protected:
    void lateUpdate() override {
        if (button == nullptr) return;
        const float target = button->isPressed() ? 0.95f : 1.0f;
        engine::RectTransform& rt = transform();
        const float now = rt.localScale().x;
        // The full way of 0.05 takes 0.08 s, a speed of 0.625 per second or about 0.01 per frame
        // at 60 frames per second. Unscaled time keeps buttons responsive while the game's time is
        // slowed or stopped.
        const float step = static_cast<float>(engine().time().unscaledDeltaTime()) * (0.05f / 0.08f);
        // Clamping to the target stops the scale from swinging around it when a long frame makes
        // the step too large.
        const float next = now < target ? std::min(target, now + step) : std::max(target, now - step);
        if (next != now) rt.setLocalScale(next);
        // This is written on every late update, so another fade on the button's own CanvasGroup
        // would be overwritten; fade a parent instead.
        if (group != nullptr) group->setAlpha(button->interactable() ? 1.0f : 0.4f);
    }
};
}  // namespace

// Places the object's middle at a point counted from the parent's bottom-left corner, which equals
// a canvas point when the parent covers the canvas.
GameObject* At(engine::Scene& s, GameObject* parent, const std::string& name, Vector2 centre, Vector2 size) {
    GameObject* o = s.createObject(name, parent);
    o->transform().setRect({0, 0}, {0.5f, 0.5f}, centre, size);
    return o;
}

// The offset counts from the parent's middle, with y upwards. CentreActiveChildren relies on
// children anchored this way.
GameObject* Centred(engine::Scene& s, GameObject* parent, const std::string& name, Vector2 size,
                    Vector2 offset) {
    GameObject* o = s.createObject(name, parent);
    o->transform().setRect({0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
    return o;
}

GameObject* Stretched(engine::Scene& s, GameObject* parent, const std::string& name) {
    GameObject* o = s.createObject(name, parent);
    o->transform().stretch();
    return o;
}

// The distance goes from the parent's top edge down to the object's middle, not to its top: a
// title 100 high at 90 covers 40 to 140. The object keeps that distance when the parent changes
// height.
GameObject* TopCentred(engine::Scene& s, GameObject* parent, const std::string& name, Vector2 size,
                       float fromTop, float x) {
    GameObject* o = s.createObject(name, parent);
    o->transform().setRect({0.5f, 1}, {0.5f, 0.5f}, {x, -fromTop}, size);
    return o;
}

// Touch catching is set explicitly so that decoration drawn over a button does not swallow its
// touches; faces and blockers ask for it.
Image* Rounded(GameObject* o, Color c, float radius, float outline, bool catchesTouches) {
    auto* img = o->addComponent<Image>(c);
    img->setCornerRadius(radius);
    img->setOutlineWidth(outline);
    img->setRaycastTarget(catchesTouches);
    return img;
}

Image* Ellipse(GameObject* o, Color c, float outline, bool catchesTouches) {
    Image* img = Rounded(o, c, 0, outline, catchesTouches);
    img->setShape(Image::Shape::Ellipse);
    return img;
}

// The text goes onto the given object itself, so it can share one with an image, as the wheel's
// letter tiles do.
Text* Label(GameObject* o, const std::string& text, float size, Color c, const char* font,
            engine::TextAlignment align) {
    auto* t = o->addComponent<Text>(text, size);
    t->setColor(c);
    t->setFont(font);
    t->setAlignment(align);
    return t;
}

Text* IconGlyph(engine::Scene& s, GameObject* parent, std::uint32_t cp, float size, Color c, Vector2 offset,
                const std::string& name) {
    GameObject* o = Centred(s, parent, name, {size * 1.2f, size * 1.2f}, offset);
    return Label(o, Icon::Text(cp), size, c, "icons");
}

void Sky(engine::Scene& s, GameObject* parent, const ScreenPalette& p, Vector2 canvas) {
    GameObject* sky = Stretched(s, parent, "Background");
    sky->addComponent<engine::ui::FillWindow>();  // the sky reaches the window's edges
    // Catches touches: what lies under a full screen stays out of reach.
    Rounded(sky, p.skyBottom, 0, 0, true);
    // At least two bands, or the division by bands - 1 below would be by zero.
    const int bands = std::max(2, p.skyBands);
    const float h = canvas.y / float(bands);
    for (int i = 0; i < bands; ++i) {
        const float t = float(i) / float(bands - 1);
        // Bands run from the top down. With a height of 1920 and four bands, h is 480, the centres
        // are 1680, 1200, 720 and 240, and t goes 0, 1/3, 2/3, 1. The extra unit of height makes
        // neighbours overlap, so no seam shows between them.
        GameObject* band =
            At(s, sky, "Band", {canvas.x * 0.5f, canvas.y - h * (float(i) + 0.5f)}, {canvas.x, h + 1});
        Rounded(band, Color::lerp(p.skyTop, p.skyBottom, t), 0);
    }
    struct Glow {
        Vector2 centre;
        float size;
    };
    for (const Glow& g : {Glow{{180, 1560}, 640}, Glow{{940, 1140}, 540}, Glow{{540, 420}, 900}}) {
        Ellipse(At(s, sky, "Glow", g.centre, {g.size, g.size}), p.glow);
        // The smaller disc lies on the larger one, so the glow colour is laid twice in the middle
        // and the light falls off in two steps.
        Ellipse(At(s, sky, "Glow", g.centre, {g.size * 0.6f, g.size * 0.6f}), p.glow);
    }
}

// The shadow is a sibling created before the panel, not a child, and its name is the panel's plus
// "Shadow"; DialogColumn finds it by that name. A negative radius selects the palette's, while 0
// gives square corners.
GameObject* PaperPanel(engine::Scene& s, GameObject* parent, const std::string& name, Vector2 size,
                       Vector2 offset, const ScreenPalette& p, float radius) {
    const float r = radius >= 0 ? radius : p.panelRadius;
    GameObject* shadow =
        Centred(s, parent, name + "Shadow", size + Vector2{16, 16}, offset + Vector2{0, -p.shadowDrop});
    // The shadow is 8 larger on each side, and a radius larger by the same 8 keeps its corners
    // parallel to the panel's.
    Rounded(shadow, p.shadow, r + 8);
    GameObject* panel = Centred(s, parent, name, size, offset);
    Rounded(panel, p.paper, r, 0, /*catchesTouches=*/true);
    return panel;
}

GameObject* Coin(engine::Scene& s, GameObject* parent, float size, Vector2 offset, const ScreenPalette& p) {
    GameObject* coin = Centred(s, parent, "Coin", {size, size}, offset);
    Ellipse(coin, p.gold);
    // The rim grows with the coin but never gets thinner than 3: a coin of 70 gets 4.2, one of 36
    // would get 2.16 and gets 3.
    Ellipse(Centred(s, coin, "Rim", {size * 0.72f, size * 0.72f}), p.goldRim, std::max(3.0f, size * 0.06f));
    return coin;
}

// An existing scope on the root is reused, so a repeated call replaces the primary control instead
// of adding a second scope.
engine::ui::FocusScope* Primary(engine::GameObject* root, engine::ui::Selectable* primary) {
    auto* scope = root->getComponent<engine::ui::FocusScope>();
    if (scope == nullptr) scope = root->addComponent<engine::ui::FocusScope>();
    scope->primary = primary;
    return scope;
}

// Names the control instead of pointing to it. The call below clears a pointer set earlier, so the
// name is what remains.
engine::ui::FocusScope* Primary(engine::GameObject* root, const std::string& primaryName) {
    auto* scope = Primary(root, nullptr);
    scope->primaryName = primaryName;
    return scope;
}

// Call this once per button: an existing CanvasGroup is reused, but a further PressScale is added
// each time.
void PressFeedback(engine::ui::Button* button) {
    GameObject& o = button->gameObject();
    auto* group = o.getComponent<engine::ui::CanvasGroup>();
    if (group == nullptr) group = o.addComponent<engine::ui::CanvasGroup>();
    auto* press = o.addComponent<PressScale>();
    press->button = button;
    press->group = group;
}

// The Button sits on the outer object while shadow, face, outline and row are children, so the
// press scale shrinks them together. A height of 0 or less means the palette's button height.
engine::ui::Button* Pill(engine::Scene& s, GameObject* parent, const std::string& name,
                         const std::string& caption, Vector2 offset, float width, ButtonStyle style,
                         const ScreenPalette& p, std::uint32_t icon, float height) {
    const float h = height > 0 ? height : p.buttonHeight;
    GameObject* o = Centred(s, parent, name, {width, h}, offset);
    Color face = p.accent, text = p.textLight;
    if (style == ButtonStyle::Secondary) {
        face = p.paper;
        text = p.ink;
    } else if (style == ButtonStyle::Light) {
        face = Color(1, 1, 1, 0.16f);
    }
    Rounded(Centred(s, o, "Shadow", {width, h}, {0, -8}), Color(0, 0, 0, 0.18f), h * 0.5f);
    Image* faceImage = Rounded(Centred(s, o, "Face", {width, h}), face, h * 0.5f, 0, /*catchesTouches=*/true);
    if (style == ButtonStyle::Secondary) Rounded(Centred(s, o, "Outline", {width, h}), p.accent, h * 0.5f, 5);
    if (style == ButtonStyle::Light)
        Rounded(Centred(s, o, "Outline", {width, h}), Color(1, 1, 1, 0.5f), h * 0.5f, 4);
    const float iconSize = h * 0.5f;
    GameObject* row = Centred(s, o, "Row", {width, h});
    // Moving the caption by 0.6 of the icon size balances the pair. At h = 160 the icon is 80 and
    // the caption moves 48; the icon's centre is 8 left of -w/2, so the whole reaches from -w/2 -
    // 48 to w/2 + 48 with a gap of 16. The font size scales with the height.
    Text* label = Label(Centred(s, row, "Caption", {width - 40, h}, {icon != 0 ? iconSize * 0.6f : 0, 0}),
                        caption, p.button * (h / p.buttonHeight), text);
    if (icon != 0) {
        // The icon sits before the caption; both centred together.
        const float captionWidth = label->preferredWidth();
        // The place comes from the caption's width at this moment; a caption changed later does
        // not move the icon.
        IconGlyph(s, row, icon, iconSize, text, {-captionWidth * 0.5f - iconSize * 0.1f, 0});
    }
    auto* button = o->addComponent<engine::ui::Button>();
    button->setTargetGraphic(faceImage);
    PressFeedback(button);
    return button;
}

// The disc image is on the button's own object, where callers can fetch it with getComponent. A
// diameter of 0 or less selects the palette's size, and the icon keeps its proportion to the disc.
engine::ui::Button* RoundIcon(engine::Scene& s, GameObject* parent, const std::string& name,
                              std::uint32_t icon, Vector2 offset, const ScreenPalette& p,
                              const std::string& caption, float diameter, std::optional<Color> face,
                              std::optional<Color> iconColor) {
    const float d = diameter > 0 ? diameter : p.iconButton;
    const Color f = face.value_or(Color(1, 1, 1, 0.15f));
    const Color ic = iconColor.value_or(p.textLight);
    GameObject* o = Centred(s, parent, name, {d, d}, offset);
    Image* faceImage = Ellipse(o, f, 0, /*catchesTouches=*/true);
    Ellipse(Centred(s, o, "Ring", {d, d}), Color(1, 1, 1, 0.55f), 5);
    IconGlyph(s, o, icon, d * (p.iconSize / p.iconButton), ic);
    if (!caption.empty())
        Label(Centred(s, o, "Caption", {d * 1.8f, 50}, {0, -d * 0.5f - 34}), caption, p.caption, p.textLight);
    auto* button = o->addComponent<engine::ui::Button>();
    button->setTargetGraphic(faceImage);
    PressFeedback(button);
    return button;
}

// Lays out the active direct children on each late update, so showing or hiding one re-centres the
// others. Sizes come from sizeDelta, so children need a fixed size, a centred pivot and an anchor
// at the middle. Three children 100 wide with a gap of 20 total 340 and get the centres -120, 0
// and 120.
void CentreActiveChildren::lateUpdate() {
    auto extent = [this](const GameObject* c) {
        return vertical ? c->transform().sizeDelta().y : c->transform().sizeDelta().x;
    };
    float total = 0;
    int n = 0;
    for (GameObject* c : gameObject().children())
        if (c->activeSelf()) {
            total += extent(c);
            ++n;
        }
    if (n == 0) return;
    total += gap * float(n - 1);
    float at = -total * 0.5f;
    for (GameObject* c : gameObject().children()) {
        if (!c->activeSelf()) continue;
        const float e = extent(c);
        const Vector2 p = c->transform().anchoredPosition();
        // Columns run downwards from the top.
        c->transform().setAnchoredPosition(vertical ? Vector2{p.x, -(at + e * 0.5f)}
                                                    : Vector2{at + e * 0.5f, p.y});
        at += e + gap;
    }
}

// Sizes the dialog to the active children of the column. With header 200, two buttons of 120, gap
// 24 and footer 60, the column is 264 high and the panel 524. Sizes are written only when they
// differ.
void FitPanelToColumn::Fit() {
    float total = 0;
    int n = 0;
    for (GameObject* c : gameObject().children())
        if (c->activeSelf()) {
            total += c->transform().sizeDelta().y;
            ++n;
        }
    // Without the check an empty column would get a negative height of one gap.
    if (n > 1) total += gap * float(n - 1);
    engine::RectTransform& column = transform();
    if (column.sizeDelta().y != total) column.setSizeDelta({column.sizeDelta().x, total});
    const float height = header + total + footer;
    for (GameObject* o : {holder, face})
        if (o != nullptr && o->transform().sizeDelta().y != height)
            o->transform().setSizeDelta({o->transform().sizeDelta().x, height});
    if (shadow != nullptr && face != nullptr) {
        // The shadow's margin is read from the widths, which this method leaves alone, so the
        // height keeps the same margin: 524 becomes 540 with a margin of 16.
        const float extra = shadow->transform().sizeDelta().x - face->transform().sizeDelta().x;
        if (shadow->transform().sizeDelta().y != height + extra)
            shadow->transform().setSizeDelta({shadow->transform().sizeDelta().x, height + extra});
    }
}

// The column hangs from the face's top, below the header, and grows downwards; its height is 0
// until Fit sets it. Both components must have the same gap: the stack centres the children in the
// column, and they fill it exactly only if Fit added up the same spaces.
GameObject* DialogColumn(engine::Scene& s, GameObject* face, float width, float header, float footer,
                         float gap) {
    GameObject* column = s.createObject("Buttons", face);
    column->transform().setRect({0.5f, 1}, {0.5f, 1}, {0, -header}, {width, 0});
    auto* stack = column->addComponent<CentreActiveChildren>();
    stack->vertical = true;
    stack->gap = gap;
    auto* fit = column->addComponent<FitPanelToColumn>();
    fit->face = face;
    fit->holder = face->parent();
    fit->shadow = face->parent() != nullptr ? face->parent()->find(face->name() + "Shadow") : nullptr;
    fit->header = header;
    fit->footer = footer;
    fit->gap = gap;
    return column;
}

// The follower's alpha at this moment is remembered as its full strength, so it must not be faded
// yet when the component is added.
FollowAlpha::FollowAlpha(const engine::ui::Graphic* leader, engine::ui::Graphic* follower, float leaderFull)
    : m_leader(leader), m_follower(follower), m_leaderFull(leaderFull), m_strength(follower->alpha()) {}

void FollowAlpha::lateUpdate() {
    // A leader brighter than leaderFull counts as 1, so the follower never exceeds its own
    // strength; a leaderFull of 0 or less hides it.
    const float share = m_leaderFull > 0 ? std::clamp(m_leader->alpha() / m_leaderFull, 0.0f, 1.0f) : 0.0f;
    m_follower->setAlpha(m_strength * share);
}

void FollowAlphaOf(const engine::ui::Graphic* leader, engine::ui::Graphic* follower, float leaderFull) {
    auto* follow = follower->gameObject().addComponent<FollowAlpha>(leader, follower, leaderFull);
    (void)follow;
    const float share = leaderFull > 0 ? std::clamp(leader->alpha() / leaderFull, 0.0f, 1.0f) : 0.0f;
    // Applied at once so the follower does not show at full strength before the first late update.
    // It has to come after the component was added: with a hidden leader the remembered strength
    // would otherwise be 0 for good.
    follower->setAlpha(follower->alpha() * share);
}

// Adds a new component on each call, so one object can carry several tweens, such as a scale and a
// fade. The start value is applied from the tween itself, whatever the object holds.
engine::TweenAnimation* Animation(GameObject* o, Property property, engine::TweenAnimation::Value from,
                                  engine::TweenAnimation::Value to, double seconds, engine::Easing ease) {
    auto* a = o->addComponent<engine::TweenAnimation>();
    a->property = property;
    a->from = from;
    a->to = to;
    a->useFrom = true;
    a->duration = seconds;
    a->ease = std::move(ease);
    a->autoPlay = false;
    return a;
}

// Builds a shade below and a holder above it. The holder carries the scale and the fade, so the
// face, its shadow and the content added to the returned face move together.
GameObject* DialogFrame(engine::Scene& s, GameObject* root, UI::DialogUI& dialog, Vector2 panelSize,
                        Vector2 offset, const ScreenPalette& p) {
    GameObject* blocker = Stretched(s, root, "Blocker");
    blocker->addComponent<engine::ui::FillWindow>();
    Image* shade = Rounded(blocker, p.skyTop, 0, 0, /*catchesTouches=*/true);
    shade->setAlpha(0);
    engine::TweenAnimation* fade =
        Animation(blocker, Property::Alpha, {0}, {p.blockerAlpha}, p.blockerSeconds, engine::Ease::OutQuad);

    GameObject* holder = Centred(s, root, "Panel", panelSize, offset);
    auto* group = holder->addComponent<engine::ui::CanvasGroup>();
    group->setAlpha(0);
    holder->transform().setLocalScale(p.dialogScaleFrom);
    engine::TweenAnimation* scale =
        Animation(holder, Property::LocalScale, {p.dialogScaleFrom, p.dialogScaleFrom, 1}, {1, 1, 1},
                  p.dialogSeconds, engine::Ease::OutBack);
    // The fade takes 0.6 of the scale's time, so the dialog is opaque before the overshoot
    // settles.
    engine::TweenAnimation* appear =
        Animation(holder, Property::CanvasGroupAlpha, {0}, {1}, p.dialogSeconds * 0.6, engine::Ease::OutQuad);
    GameObject* face = PaperPanel(s, holder, "Face", panelSize, {}, p);

    dialog.m_MainPanel = holder;
    dialog.m_TransitionScaleTween.leading = scale;
    dialog.m_TransitionScaleTween.companions = {appear};
    dialog.m_BlockerImage = blocker;
    dialog.m_BlockerFadeTween.leading = fade;
    holder->setActive(false);
    blocker->setActive(false);
    return face;
}

// Reads the width from sizeDelta, so the panel needs a fixed size; 110 stays free on either side,
// on the right for the close button.
Text* DialogTitle(engine::Scene& s, GameObject* panel, const std::string& text, const ScreenPalette& p) {
    const Vector2 size = panel->transform().sizeDelta();
    GameObject* o = TopCentred(s, panel, "Title", {size.x - 220, 100}, 90);
    return Label(o, text, p.dialogTitle, p.ink);
}

engine::ui::Button* CloseButton(engine::Scene& s, GameObject* panel, const std::string& name,
                                const ScreenPalette& p) {
    const Vector2 size = panel->transform().sizeDelta();
    engine::ui::Button* close = RoundIcon(s, panel, name, Icon::Close, {}, p, "", 90, p.paperShade, p.ink);
    // RoundIcon anchors to the middle, so the button is re-anchored to the top and stays in its
    // corner when the panel changes height. It ends 25 from the right and top edges: 70 - 45.
    close->gameObject().transform().setRect({0.5f, 1}, {0.5f, 0.5f}, {size.x * 0.5f - 70, -70}, {90, 90});
    return close;
}

// The sky is the first child, so later content lies on it. It also brings the image that stops
// touches, so a screen built without it lets them through wherever its own content does not catch
// them.
GameObject* FullScreenPanel(engine::Scene& s, GameObject* root, UI::FullScreenUI& screen,
                            const ScreenPalette& p, Vector2 canvas, bool sky) {
    GameObject* panel = Stretched(s, root, "Panel");
    auto* group = panel->addComponent<engine::ui::CanvasGroup>();
    group->setAlpha(0);
    engine::TweenAnimation* fade =
        Animation(panel, Property::CanvasGroupAlpha, {0}, {1}, p.screenSeconds, engine::Ease::OutQuad);
    engine::TweenAnimation* slide = Animation(panel, Property::AnchoredPosition, {0, -p.screenSlide}, {0, 0},
                                              p.screenSeconds, engine::Ease::OutQuad);
    if (sky) Sky(s, panel, p, canvas);
    screen.m_MainPanel = panel;
    screen.m_ShowTween.leading = fade;
    screen.m_ShowTween.companions = {slide};
    panel->setActive(false);
    return panel;
}

}  // namespace Kit
}  // namespace Quenlit::Glyphwell::Scene
