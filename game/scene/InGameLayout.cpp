/*
 * Remembers where each listed object stands in the portrait layout and computes every new layout
 * from those home values, never from the current ones, so repeated resizing cannot add up errors.
 * lateUpdate watches the window and calls Relayout, which maps a source rectangle to a target one
 * for each zone and moves the items accordingly. The zone scales are then passed to onRelayout.
 */
#include "game/scene/InGameLayout.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"

namespace Quenlit::Glyphwell::Scene {

using engine::Rect;
using engine::Vector2;

void InGameLayout::Add(engine::GameObject* object, Zone zone, bool scaled) {
    if (object == nullptr) return;
    engine::RectTransform& rt = object->transform();
    // The raw transform pointer is kept, so a listed object must outlive its use here. Add has to
    // run while the object is still in its portrait place.
    _items.push_back({&rt, zone, scaled, rt.anchoredPosition(), rt.localScale(),
                      rt.transformPoint(rt.rect().center()), rt.transformPoint({0, 0})});
}

void InGameLayout::lateUpdate() {
    const engine::Canvas& canvas = engine().canvas();
    const bool landscape = canvas.isLandscape();
    const Rect window = canvas.visibleRect();
    const bool moved = window.x != _window.x || window.y != _window.y || window.width != _window.width ||
                       window.height != _window.height;
    // In portrait the result does not depend on the window's size, so a resize there needs no new
    // layout.
    if (!_laidOut || landscape != _landscape || (landscape && moved)) Relayout();
}

void InGameLayout::Relayout() {
    const engine::Canvas& canvas = engine().canvas();
    _landscape = canvas.isLandscape();
    _window = canvas.visibleRect();
    _laidOut = true;
    const Rect c = canvas.rect();
    const Rect gridFrom{c.x, c.y + look.portraitSplit, c.width, look.portraitTop - look.portraitSplit};
    const Rect wheelFrom{c.x, c.y, c.width, look.portraitSplit};
    // Portrait keeps target equal to source and scale 1, which brings each item back to its home
    // position.
    Rect gridTo = gridFrom, wheelTo = wheelFrom;
    _gridScale = _wheelScale = 1;
    if (_landscape) {
        const float x0 = _window.x + look.sideMargin, x1 = _window.xMax() - look.sideMargin;
        const float y0 = _window.y + look.bottomMargin, y1 = _window.yMax() - look.topReserve;
        const float width = std::max(0.0f, x1 - x0 - look.gutter);
        const float gridWidth = width * look.gridShare;
        gridTo = {x0, y0, gridWidth, y1 - y0};
        wheelTo = {x0 + gridWidth + look.gutter, y0, width - gridWidth, y1 - y0};
        // One factor for both axes avoids distortion. In a window 1080 high the zones get 1080 -
        // 20 - 190 = 870, so by height the grid fits at 870 / 705 = 1.23 and the wheel at 870 /
        // 1045 = 0.83, unless the width is tighter.
        auto fit = [&](const Rect& from, const Rect& to) {
            return std::min({to.width / from.width, to.height / from.height, look.maxScale});
        };
        _gridScale = fit(gridFrom, gridTo);
        _wheelScale = fit(wheelFrom, wheelTo);
    }
    for (const Item& item : _items) {
        if (item.zone == Zone::WindowLeft || item.zone == Zone::WindowRight) {
            // If the window starts 400 left of the canvas, the left end moves by -400 + 40 = -360.
            const float dx = !_landscape                     ? 0.0f
                             : item.zone == Zone::WindowLeft ? _window.x - c.x + look.edgeInset
                                                             : _window.xMax() - c.xMax() - look.edgeInset;
            item.rt->setAnchoredPosition(item.homePosition + Vector2{dx, 0});
            continue;
        }
        const bool grid = item.zone == Zone::Grid;
        const Rect& from = grid ? gridFrom : wheelFrom;
        const Rect& to = grid ? gridTo : wheelTo;
        const float s = grid ? _gridScale : _wheelScale;
        // The zone's centre goes to the target's centre; everything in it keeps its place relative
        // to that centre, enlarged by the zone's scale.
        const Vector2 centre = to.center() + (item.homeCentre - from.center()) * s;
        const float own = item.scaled ? s : 1.0f;
        // The pivot may lie off the centre, and that offset grows only if the object itself is
        // scaled.
        const Vector2 pivot = centre - (item.homeCentre - item.homePivot) * own;
        // A world-space shift is added to an anchored position, which matches only under parents
        // that are neither scaled nor rotated.
        item.rt->setAnchoredPosition(item.homePosition + (pivot - item.homePivot));
        item.rt->setLocalScale(item.scaled ? item.homeScale * s : item.homeScale);
    }
    if (onRelayout) onRelayout(_gridScale, _wheelScale);
}

}  // namespace Quenlit::Glyphwell::Scene
