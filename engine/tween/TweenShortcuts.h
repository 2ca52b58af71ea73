// Tweens of scene objects and widgets. Each one targets the object (it is killed when the object
// is destroyed) and starts playing at once. Positions: "move" is the world (canvas-space)
// position of the pivot, "anchorMove" the anchored position, "localMove" the local position.
#pragma once

#include <memory>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace ui {
class Graphic;
class CanvasGroup;
}  // namespace ui

std::shared_ptr<ValueTween<Vector2>> moveTo(RectTransform& rt, Vector2 worldTarget, double duration);
std::shared_ptr<ValueTween<Vector2>> anchorMoveTo(RectTransform& rt, Vector2 target, double duration);
std::shared_ptr<ValueTween<Vector2>> localMoveTo(RectTransform& rt, Vector2 target, double duration);
std::shared_ptr<ValueTween<Vector3>> scaleTo(RectTransform& rt, Vector3 target, double duration);
std::shared_ptr<ValueTween<Vector3>> scaleTo(RectTransform& rt, float uniformTarget, double duration);
std::shared_ptr<ValueTween<float>> scaleXTo(RectTransform& rt, float target, double duration);
std::shared_ptr<ValueTween<float>> rotateTo(RectTransform& rt, float degrees, double duration);
std::shared_ptr<ValueTween<Vector2>> sizeTo(RectTransform& rt, Vector2 sizeDelta, double duration);
std::shared_ptr<ValueTween<Color>> colorTo(ui::Graphic& g, Color target, double duration);
std::shared_ptr<ValueTween<float>> fadeTo(ui::Graphic& g, float alpha, double duration);
std::shared_ptr<ValueTween<float>> fadeTo(ui::CanvasGroup& g, float alpha, double duration);

std::shared_ptr<PunchTween<Vector3>> punchScale(RectTransform& rt, Vector3 punch, double duration,
                                                int vibrato = 10, float elasticity = 1);
std::shared_ptr<PunchTween<Vector2>> punchPosition(RectTransform& rt, Vector2 punch, double duration,
                                                   int vibrato = 10, float elasticity = 1);
std::shared_ptr<ShakeTween<Vector2>> shakePosition(RectTransform& rt, double duration, Vector2 strength,
                                                   int vibrato = 10, float randomness = 90,
                                                   bool fadeOut = true);
std::shared_ptr<ShakeTween<Vector3>> shakeScale(RectTransform& rt, double duration, Vector2 strength,
                                                int vibrato = 10, float randomness = 90, bool fadeOut = true);
std::shared_ptr<ShakeTween<float>> shakeRotation(RectTransform& rt, double duration, float strength,
                                                 int vibrato = 10, float randomness = 90,
                                                 bool fadeOut = true);
// World-space path from the current position through `points`.
std::shared_ptr<PathTween> movePath(RectTransform& rt, std::vector<Vector2> points, double duration);

}  // namespace engine
