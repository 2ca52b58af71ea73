// Holder of the scene's templates: the letter text, the grid's cell and word line (from which the
// grid's pools are made), the layer letters fly on into the grid, and the coin and level-entry
// templates. Instance is set when the component is created and again by the in-game screen.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class Cell;
class LineWord;

class SceneUtils : public engine::Component {
  public:
    static SceneUtils* Instance() { return s_instance; }
    static void SetInstance(SceneUtils* instance) { s_instance = instance; }

    // Set with the scene.
    engine::ui::Text* letter = nullptr;
    Cell* cell = nullptr;
    LineWord* lineWord = nullptr;
    engine::GameObject* textFlyTransform = nullptr;
    engine::GameObject* rubyFly = nullptr;
    engine::GameObject* levelButton = nullptr;

    std::string_view typeName() const override { return "SceneUtils"; }

  protected:
    void awake() override { s_instance = this; }
    void onDestroy() override {
        if (s_instance == this) s_instance = nullptr;
    }

  private:
    static inline SceneUtils* s_instance = nullptr;
};

}  // namespace Quenlit::Glyphwell::UI
