// Turns the frame's pointer events into UI pointer events (see PointerEvents.h) and answers hit
// tests. Engine owns one and runs it in the input phase.
#pragma once

#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Graphic;

class EventSystem {
  public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}

    // Canvas units the pointer must move from the press before a drag begins.
    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float t) { dragThreshold_ = t > 0 ? t : 0; }

    void process(const std::vector<Input::Event>& events);
    // The topmost graphic that catches a press at a canvas point (null for none).
    Graphic* raycast(Vector2 canvasPoint) const;
    // Every graphic that catches a press at the point, topmost first.
    std::vector<Graphic*> raycastAll(Vector2 canvasPoint) const;
    // The object currently pressed (null when the pointer is up).
    GameObject* pressTarget() const { return press_; }
    // Forget objects that are being destroyed.
    void forget(const GameObject* object);

  private:
    template <class H>
    H* handlerFor(GameObject* start, GameObject** where) const;
    void pointerDown(Vector2 p);
    void pointerMove(Vector2 p);
    void pointerUp(Vector2 p);
    void scroll(Vector2 p, Vector2 clicks);
    // The nearest drag handler from `start` up that accepts the drag now.
    GameObject* acceptingDragTarget(GameObject* start) const;
    void updateHover(GameObject* hit);

    Scene& scene_;
    float dragThreshold_ = 12;
    PointerEventData data_;
    GameObject* press_ = nullptr;       // received pointer down (or the pressed graphic's object)
    GameObject* dragTarget_ = nullptr;  // object of the drag handler
    GameObject* hover_ = nullptr;       // entered object
    bool down_ = false, dragging_ = false;
};

}  // namespace engine::ui
