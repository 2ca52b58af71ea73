// A horizontal slider from minValue (left) to maxValue (right). `fillRect` (optional) is
// stretched from the left to the value, `handleRect` (optional) placed at it. Pressing or
// dragging sets the value from the pointer when interactable.
#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Cloneable<Slider, Selectable>, public DragHandler {
  public:
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to [min, max] (rounded with wholeNumbers); fires onValueChanged when it changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on) {
        whole_ = on;
        setValueWithoutNotify(value_);
    }
    float normalizedValue() const;
    void setNormalizedValue(float n) { setValue(lerp(min_, max_, clamp01(n))); }

    GameObject* fillRect() const { return fill_; }
    void setFillRect(GameObject* g) {
        fill_ = g;
        refreshVisuals();
    }
    GameObject* handleRect() const { return handle_; }
    void setHandleRect(GameObject* g) {
        handle_ = g;
        refreshVisuals();
    }

    void onPointerDown(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void remapReferences(const CloneMap& map) override;
    std::string_view typeName() const override { return "Slider"; }

  protected:
    void onEnable() override { refreshVisuals(); }

  private:
    float clampValue(float v) const;
    void setFromPointer(Vector2 canvasPoint);
    void refreshVisuals();
    float value_ = 0, min_ = 0, max_ = 1;
    bool whole_ = false;
    GameObject* fill_ = nullptr;
    GameObject* handle_ = nullptr;
};

}  // namespace engine::ui
