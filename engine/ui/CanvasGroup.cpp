/*
 * Walks from the object up through its ancestors and refuses at the first live, enabled group with
 * interaction off; without groups, interaction is allowed.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace engine::ui {

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
                g && g->enabled() && !g->isDestroyed() && !g->interactable())
                return false;
    return true;
}

}  // namespace engine::ui
