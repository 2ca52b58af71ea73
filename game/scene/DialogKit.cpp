/*
 * Builds dialog pieces by stacking scene objects. The placing helpers create an object under a
 * parent, the image and text helpers put a component on it, and shadow and pillButton combine the
 * two. Children made later are drawn above earlier ones, so the calls run from back to front.
 * Nothing is kept here between calls.
 */
#include "game/scene/DialogKit.h"

#include "engine/tween/TweenShortcuts.h"

namespace Quenlit::Glyphwell::Scene::DialogKit {

namespace {

// A pressed button sinks a little, as every button of the game does.
class PressScale : public engine::Component {
  public:
    PressScale(const engine::ui::Button* button, float pressedScale, float seconds)
        : button_(button), pressedScale_(pressedScale), seconds_(seconds) {}

  protected:
    // Acts just on a change of state, so one press starts one tween. The running tween is killed
    // first: on a quick tap the shrinking and the growing tween would otherwise fight over the
    // same scale.
    void lateUpdate() override {
        const bool pressed = button_->isPressed();
        if (pressed == pressed_) return;
        pressed_ = pressed;
        if (tween_) tween_->kill();
        tween_ = engine::scaleTo(transform(), pressed ? pressedScale_ : 1.0f, seconds_);
    }
    // The object can be switched off while its button is still held. Without this reset it would
    // come back shrunk, or with a half-run tween.
    void onDisable() override {
        if (tween_) tween_->kill();
        tween_.reset();
        pressed_ = false;
        transform().setLocalScale(1.0f);
    }

  private:
    // Not owned, and read without a null check; pillButton puts it on the same object as this
    // component.
    const engine::ui::Button* button_;
    float pressedScale_, seconds_;
    bool pressed_ = false;
    engine::TweenPtr tween_;
};

}  // namespace

engine::GameObject* centred(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                            engine::Vector2 size, engine::Vector2 offset) {
    engine::GameObject* o = scene.createObject(name, parent);
    o->transform().setRect({0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
    return o;
}

engine::GameObject* stretched(engine::Scene& scene, engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = scene.createObject(name, parent);
    o->transform().stretch();
    return o;
}

engine::ui::Image* rounded(engine::GameObject* o, engine::Color c, float radius, float outline,
                           bool catchesTouches) {
    auto* img = o->addComponent<engine::ui::Image>(c);
    img->setCornerRadius(radius);
    img->setOutlineWidth(outline);
    img->setRaycastTarget(catchesTouches);
    return img;
}

engine::ui::Image* ellipse(engine::GameObject* o, engine::Color c) {
    auto* img = rounded(o, c, 0);
    img->setShape(engine::ui::Image::Shape::Ellipse);
    return img;
}

engine::ui::Text* label(engine::GameObject* o, const std::string& text, float size, engine::Color c,
                        const char* font) {
    auto* t = o->addComponent<engine::ui::Text>(text, size);
    t->setColor(c);
    t->setFont(font);
    t->setAlignment(engine::TextAlignment::MiddleCenter);
    return t;
}

// A soft shadow: a few darker copies spreading out below the shape.
void shadow(engine::Scene& scene, engine::GameObject* parent, engine::Vector2 size, engine::Vector2 offset,
            float radius, float drop) {
    // Largest copy first, so the overlap makes the middle darker than the rim. A 520 x 120 shape
    // gets copies of 544 x 144, 536 x 136 and 528 x 128. Half of the growth falls on each side,
    // hence half of it is added to the radius.
    for (int k = 3; k >= 1; --k) {
        const float grow = 8.0f * float(k);
        rounded(centred(scene, parent, "Shadow", size + engine::Vector2{grow, grow},
                        offset + engine::Vector2{0, -drop}),
                engine::Color(0.05f, 0.04f, 0.12f, 0.10f), radius + grow * 0.5f);
    }
}

engine::ui::Button* pillButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                               const std::string& caption, engine::Vector2 offset, const PillStyle& style) {
    engine::GameObject* o = centred(scene, parent, name, style.size, offset);
    // Invisible, but its full pill shape takes the touches. PressScale sits on this object too, so
    // shadow, face and label shrink together.
    rounded(o, engine::Color(0, 0, 0, 0), style.size.y * 0.5f, 0, /*catchesTouches=*/true);
    shadow(scene, o, style.size, {}, style.size.y * 0.5f, 6);
    rounded(centred(scene, o, "Face", style.size), style.face, style.size.y * 0.5f);
    label(centred(scene, o, "Label", style.size), caption, style.textSize, style.text);
    auto* button = o->addComponent<engine::ui::Button>();
    o->addComponent<PressScale>(button, style.pressedScale, style.pressSeconds);
    return button;
}

engine::TweenAnimation* animation(engine::GameObject* o, engine::TweenAnimation::Property property,
                                  float from, float to, double seconds, engine::Ease ease) {
    auto* a = o->addComponent<engine::TweenAnimation>();
    a->property = property;
    // The third component stays 1 so that a scale leaves depth alone; the fourth carries the
    // alpha.
    a->from = {from, from, 1, from};
    a->to = {to, to, 1, to};
    a->useFrom = true;
    a->duration = seconds;
    a->ease = ease;
    a->autoPlay = false;
    return a;
}

}  // namespace Quenlit::Glyphwell::Scene::DialogKit
