// UI pointer events. A component receives them by deriving from the handler interfaces below.
// A press goes to the topmost active graphic under the pointer whose raycastTarget is on (inside
// any enclosing RectMask, and not under a canvas group that blocks no raycasts); from there the
// event climbs to the nearest object with a handler of that kind. A widget that catches touches
// but handles nothing (a full-screen blocker) therefore swallows the press.
//
// Order for one press: pointer down; then, once the pointer has moved more than dragThreshold,
// begin drag and drag (to the nearest drag handler above the pressed graphic), every frame it
// moves; on release pointer up (to the press target), end drag, and click when released over the
// press target without a drag having begun. Enter/exit follow the pointer while it is down.
#pragma once

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEventData {
    Vector2 position;                   // canvas space
    Vector2 pressPosition;              // where the press began
    Vector2 delta;                      // movement since the previous event
    GameObject* pressTarget = nullptr;  // object that received pointer down
    // Topmost raycast target under the pointer at the press and the release; while the pointer
    // moves it is kept current only when the scene has enter or exit handlers (the walk over every
    // object is skipped otherwise).
    GameObject* hitObject = nullptr;
    bool dragging = false;
    Vector2 scrollDelta;  // scroll events: wheel clicks, y > 0 away from the player (Input::queueScroll)
};

struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& e) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& e) = 0;
};
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& e) = 0;
};
struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& e) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& e) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    // Whether this handler takes a drag that has just passed the threshold (false: the next handler
    // up is asked).
    virtual bool acceptsDrag(const PointerEventData&) const { return true; }
    virtual void onBeginDrag(PointerEventData&) {}
    virtual void onDrag(PointerEventData& e) = 0;
    virtual void onEndDrag(PointerEventData&) {}
};

struct ScrollHandler {
    virtual ~ScrollHandler() = default;
    // Returns whether the scroll was used; false passes it to the next handler up.
    virtual bool onScroll(PointerEventData& e) = 0;
};

}  // namespace engine::ui
