/*
 * By default a graphic catches touches anywhere in its rectangle, even where transparent.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"

namespace engine::ui {

bool Graphic::hitTest(Vector2 localPoint, const Rect& rect) const {
    return rect.contains(localPoint);
}

}  // namespace engine::ui
