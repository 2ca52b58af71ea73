// An on/off switch: a click flips isOn and fires onValueChanged(isOn). The optional `graphic`
// (a checkmark, the "on" look) is shown only while on.
#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle : public Cloneable<Toggle, Selectable>, public PointerClickHandler {
  public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    GameObject* graphic() const { return graphic_; }
    void setGraphic(GameObject* g) {
        graphic_ = g;
        refreshGraphic();
    }

    bool click();
    void onPointerClick(PointerEventData& e) override;
    void remapReferences(const CloneMap& map) override;
    std::string_view typeName() const override { return "Toggle"; }

  protected:
    void onEnable() override { refreshGraphic(); }

  private:
    void refreshGraphic();
    bool isOn_ = false;
    GameObject* graphic_ = nullptr;
};

}  // namespace engine::ui
