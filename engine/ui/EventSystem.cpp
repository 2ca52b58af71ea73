/*
 * Turns the frame's input events into calls on UI handler components, using a hit test over the
 * scene's object tree. A press picks its target, its hover object and a candidate for dragging;
 * moves may turn it into a drag; the release ends it and may add a click. That state lives in one
 * shared event record plus a few raw object pointers, so an object being destroyed has to be
 * passed to forget before it goes away. Scrolling keeps a record of its own and leaves a press in
 * progress alone.
 */
#include "engine/ui/EventSystem.h"

#include <optional>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {
// A handler that throws (a click listener, say) is reported; the press still ends cleanly.
template <class F>
void deliver(const char* event, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        Console::error(std::string("ENGINE: ") + event + " handler threw: " + ex.what());
    } catch (...) {
        Console::error(std::string("ENGINE: ") + event + " handler threw");
    }
}

struct HitWalk {
    Vector2 point;
    std::vector<Graphic*>* all = nullptr;  // collect every hit when set
};

// Reverse drawing order: later children first, then the object's own graphics.
Graphic* hitObject(GameObject& o, HitWalk& w, const Affine2D& parent, const Rect& parentRect, bool blocked) {
    // An inactive or destroyed object takes its whole subtree out of the hit test.
    if (!o.activeInHierarchy() || o.isDestroyed()) return nullptr;
    const RectTransform& t = o.transform();
    Affine2D m = parent * t.localMatrixIn(parentRect);
    Rect rect = t.rectIn(parentRect);
    // The point in the object's space, worked out only when something here asks for it.
    std::optional<Vector2> localPoint;
    // The inverse is computed at most once per object, and not at all where neither a mask nor a
    // raycast target asks for the point.
    auto local = [&] {
        if (!localPoint) localPoint = m.inverse().apply(w.point);
        return *localPoint;
    };
    bool masked = false;
    // This pass runs before the children are visited because groups and masks affect them too,
    // wherever they stand in the component list. The blocked flag is a by-value parameter, so
    // setting it reaches this object and its descendants but not its siblings.
    for (auto& cp : o.components()) {
        Component* c = cp.get();
        if (!c->enabled() || c->isDestroyed()) continue;
        std::uint8_t k = Scene::kindsOf(*c);
        if ((k & kKindCanvasGroup) && !static_cast<CanvasGroup*>(c)->blocksRaycasts()) blocked = true;
        if (k & kKindRectMask) masked = true;
    }
    if (masked && !rect.contains(local())) return nullptr;  // clipped away, with everything below
    const auto& kids = o.children();
    for (std::size_t i = kids.size(); i-- > 0;)
        if (Graphic* g = hitObject(*kids[i], w, m, rect, blocked)) return g;
    if (blocked) return nullptr;
    const auto& comps = o.components();
    for (std::size_t i = comps.size(); i-- > 0;) {
        Component* c = comps[i].get();
        // The kind bit is what makes the static_cast below valid.
        if (!(Scene::kindsOf(*c) & kKindGraphic) || !c->enabled() || c->isDestroyed()) continue;
        auto* g = static_cast<Graphic*>(c);
        if (!g->raycastTarget() || !g->hitTest(local(), rect)) continue;
        // Without a list the first hit ends the walk. With one, the function keeps returning null
        // even after hits, so the callers' loops go on through the rest of the tree.
        if (!w.all) return g;
        w.all->push_back(g);
    }
    return nullptr;
}
}  // namespace

Graphic* EventSystem::raycast(Vector2 p) const {
    HitWalk w{p, nullptr};
    Rect canvas = scene_.engine().canvas().rect();
    const auto& roots = scene_.roots();
    for (std::size_t i = roots.size(); i-- > 0;)
        if (Graphic* g = hitObject(*roots[i], w, Affine2D::identity(), canvas, false)) return g;
    return nullptr;
}

std::vector<Graphic*> EventSystem::raycastAll(Vector2 p) const {
    std::vector<Graphic*> out;
    HitWalk w{p, &out};
    Rect canvas = scene_.engine().canvas().rect();
    const auto& roots = scene_.roots();
    for (std::size_t i = roots.size(); i-- > 0;) hitObject(*roots[i], w, Affine2D::identity(), canvas, false);
    return out;
}

// Climbs from the start object to the nearest one with an active, enabled component implementing
// H; on one object the first such component wins. This is how a press on a button's label reaches
// the button.
template <class H>
H* EventSystem::handlerFor(GameObject* start, GameObject** where) const {
    for (GameObject* o = start; o; o = o->parent()) {
        if (o->isDestroyed()) return nullptr;
        for (auto& cp : o->components()) {
            Component* c = cp.get();
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c)) {
                if (where) *where = o;
                return h;
            }
        }
    }
    if (where) *where = nullptr;
    return nullptr;
}

void EventSystem::process(const std::vector<Input::Event>& events) {
    for (const Input::Event& e : events) {
        switch (e.kind) {
            case Input::EventKind::Down:
                pointerDown(e.position);
                break;
            case Input::EventKind::Move:
                pointerMove(e.position);
                break;
            case Input::EventKind::Up:
                pointerUp(e.position);
                break;
            case Input::EventKind::Scroll:
                scroll(e.position, e.scroll);
                break;
            case Input::EventKind::Back:
            case Input::EventKind::Key:
            case Input::EventKind::Pad:
                break;  // polled through Input::backPressed, keysDown and padDown
        }
    }
}

void EventSystem::pointerDown(Vector2 p) {
    // Passing the last known position means the forced release adds no move of its own.
    if (down_) pointerUp(data_.position);  // a lost release: finish the old press first
    Graphic* hit = raycast(p);
    GameObject* hitObj = hit ? &hit->gameObject() : nullptr;
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = p;
    data_.hitObject = hitObj;
    down_ = true;
    dragging_ = false;
    // Hover is updated first, so an enter handler runs before the press handler.
    updateHover(hitObj);
    GameObject* where = nullptr;
    if (auto* h = handlerFor<PointerDownHandler>(hitObj, &where)) {
        // Stored before the call, so the handler already sees itself as the press target.
        press_ = where;
        data_.pressTarget = where;
        deliver("onPointerDown", [&] { h->onPointerDown(data_); });
    } else {
        // Nobody handles the press; the nearest click handler still owns it.
        handlerFor<PointerClickHandler>(hitObj, &where);
        press_ = where;
        data_.pressTarget = where;
    }
    // Only a candidate: no drag callback runs until the pointer has passed the threshold.
    handlerFor<DragHandler>(hitObj, &dragTarget_);
}

void EventSystem::pointerMove(Vector2 p) {
    data_.delta = p - data_.position;
    data_.position = p;
    if (!down_) return;
    // The extra hit test per move is spent only when something in the scene listens for hover.
    if (scene_.hasHoverHandlers()) {
        GameObject* hit = nullptr;
        if (Graphic* g = raycast(p)) hit = &g->gameObject();
        data_.hitObject = hit;
        updateHover(hit);
    }
    if (!dragTarget_) return;
    // Distance is measured from the press point, not summed along the path, and must exceed the
    // threshold: at the default 12, a pointer exactly 12 units away is not dragging yet. The move
    // that crosses it delivers onBeginDrag and then onDrag.
    if (!dragging_ && Vector2::distance(p, data_.pressPosition) > dragThreshold_) {
        // The nearest handler may decline (a list with nothing to scroll): the drag goes on up.
        dragTarget_ = acceptingDragTarget(dragTarget_);
        // With no taker the drag target stays null, so later moves of this press stop early, and
        // the release can still count as a click.
        if (!dragTarget_) return;
        dragging_ = true;
        data_.dragging = true;
        if (auto* h = handlerFor<DragHandler>(dragTarget_, nullptr))
            deliver("onBeginDrag", [&] { h->onBeginDrag(data_); });
    }
    if (dragging_)
        if (auto* h = handlerFor<DragHandler>(dragTarget_, nullptr))
            deliver("onDrag", [&] { h->onDrag(data_); });
}

void EventSystem::pointerUp(Vector2 p) {
    if (!down_) return;
    // A release somewhere new counts as a last move, so it can itself start a drag and thereby
    // rule out the click.
    if (p != data_.position) pointerMove(p);
    data_.position = p;
    GameObject* hitObj = nullptr;
    if (Graphic* g = raycast(p)) hitObj = &g->gameObject();
    data_.hitObject = hitObj;
    // The release goes to the object that took the press, even when the pointer has since left it.
    if (press_)
        if (auto* h = handlerFor<PointerUpHandler>(press_, nullptr))
            deliver("onPointerUp", [&] { h->onPointerUp(data_); });
    GameObject* clickAt = nullptr;
    auto* click = handlerFor<PointerClickHandler>(hitObj, &clickAt);
    // Copied before onEndDrag runs, since forget may clear the member during that call and the
    // click must still be suppressed.
    bool dragged = dragging_;
    if (dragging_ && dragTarget_)
        if (auto* h = handlerFor<DragHandler>(dragTarget_, nullptr))
            deliver("onEndDrag", [&] { h->onEndDrag(data_); });
    // Press state is cleared before the click is delivered, so a click handler finds no press in
    // progress.
    down_ = dragging_ = false;
    GameObject* pressed = press_;
    press_ = dragTarget_ = nullptr;
    // A click needs the handler found at the release point to sit on the same object that took the
    // press; pressing one button and releasing over another fires neither.
    if (click && clickAt == pressed && !dragged)
        deliver("onPointerClick", [&] { click->onPointerClick(data_); });
    // Hover lasts only as long as the press: moves with the pointer up never reach updateHover.
    updateHover(nullptr);
}

GameObject* EventSystem::acceptingDragTarget(GameObject* start) const {
    for (GameObject* o = start; o != nullptr; o = o->parent()) {
        if (o->isDestroyed()) return nullptr;
        for (auto& cp : o->components()) {
            Component* c = cp.get();
            if (!c->isActiveAndEnabled()) continue;
            // A handler that declines does not end the search; it goes on through this object's
            // other components and then to the parent.
            if (auto* h = dynamic_cast<DragHandler*>(c); h != nullptr && h->acceptsDrag(data_)) return o;
        }
    }
    return nullptr;
}

void EventSystem::scroll(Vector2 p, Vector2 clicks) {
    if (clicks == Vector2{}) return;
    Graphic* hit = raycast(p);
    PointerEventData e;
    e.position = e.pressPosition = p;
    e.hitObject = hit ? &hit->gameObject() : nullptr;
    e.scrollDelta = clicks;
    // From the graphic under the pointer up: the first scroll handler that can move takes it, so a
    // list at its end lets the list around it go on.
    for (GameObject* o = e.hitObject; o != nullptr; o = o->parent()) {
        if (o->isDestroyed()) return;
        for (auto& cp : o->components()) {
            Component* c = cp.get();
            if (!c->isActiveAndEnabled()) continue;
            auto* h = dynamic_cast<ScrollHandler*>(c);
            if (h == nullptr) continue;
            // Stays false if the handler throws, so the scroll is then offered further up.
            bool used = false;
            deliver("onScroll", [&] { used = h->onScroll(e); });
            if (used) return;
        }
    }
}

void EventSystem::updateHover(GameObject* hit) {
    if (hit == hover_) return;
    // Exit is delivered before enter. The comparison is between hit objects, not handlers, so
    // moving between two children of one handler gives it an exit and then an enter.
    if (hover_)
        if (auto* h = handlerFor<PointerExitHandler>(hover_, nullptr))
            deliver("onPointerExit", [&] { h->onPointerExit(data_); });
    hover_ = hit;
    if (hover_)
        if (auto* h = handlerFor<PointerEnterHandler>(hover_, nullptr))
            deliver("onPointerEnter", [&] { h->onPointerEnter(data_); });
}

// The press itself stays down, so the later release still runs its course, but with its target
// cleared it can no longer click. A forgotten drag target ends the drag without onEndDrag.
void EventSystem::forget(const GameObject* o) {
    if (press_ == o) press_ = nullptr;
    if (dragTarget_ == o) {
        dragTarget_ = nullptr;
        dragging_ = false;
    }
    if (hover_ == o) hover_ = nullptr;
    if (data_.pressTarget == o) data_.pressTarget = nullptr;
    if (data_.hitObject == o) data_.hitObject = nullptr;
}

}  // namespace engine::ui
