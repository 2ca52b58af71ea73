// The small pieces the dialogs' scene builders share: placed objects, rounded and round images,
// labels, soft shadows, pill buttons that sink when pressed, and the dialog's scale-in and fade
// animations. Canvas units; objects are placed by their centres in their parent. Main thread only.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::Scene::DialogKit {

engine::GameObject* centred(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                            engine::Vector2 size, engine::Vector2 offset = {});
engine::GameObject* stretched(engine::Scene& scene, engine::GameObject* parent, const std::string& name);
engine::ui::Image* rounded(engine::GameObject* o, engine::Color c, float radius, float outline = 0,
                           bool catchesTouches = false);
engine::ui::Image* ellipse(engine::GameObject* o, engine::Color c);
engine::ui::Text* label(engine::GameObject* o, const std::string& text, float size, engine::Color c,
                        const char* font = "bold");
// A soft shadow: a few darker copies spreading out `drop` units below the shape.
void shadow(engine::Scene& scene, engine::GameObject* parent, engine::Vector2 size, engine::Vector2 offset,
            float radius, float drop);

struct PillStyle {
    engine::Vector2 size{520, 120};
    float textSize = 48;
    engine::Color face = engine::Color::hex(0xF28C38FF);
    engine::Color text = engine::Color::hex(0xFFFFFFFF);
    float pressedScale = 0.95f;
    float pressSeconds = 0.08f;
};
// A pill button centred at `offset` in its parent: its own object catches the touches, the face and
// the label draw above; it sinks a little while pressed.
engine::ui::Button* pillButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                               const std::string& caption, engine::Vector2 offset, const PillStyle& style);

// A tween animation of one property from `from` to `to` (scale: uniform; alpha: the first graphic),
// played by code only.
engine::TweenAnimation* animation(engine::GameObject* o, engine::TweenAnimation::Property property,
                                  float from, float to, double seconds, engine::Ease ease);

}  // namespace Quenlit::Glyphwell::Scene::DialogKit
