#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"

namespace engine::ui {

bool Graphic::hitTest(Vector2 localPoint) const {
    return transform().rect().contains(localPoint);
}

}  // namespace engine::ui
