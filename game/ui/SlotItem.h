// One digit label of a slot-machine reel: the label and the digit it stands for. The reel takes
// its twenty labels from a pool of clones of one template (SlotMachineScroller).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class SlotItem : public engine::Cloneable<SlotItem> {
  public:
    SlotItem() = default;
    SlotItem(const SlotItem& other) : Cloneable(other), m_Label(other.m_Label), _id(other._id) {}

    // Set with the scene: the text label of this item (on the item or below it).
    engine::ui::Text* m_Label = nullptr;

    engine::ui::Text* Label() const { return m_Label; }
    // The digit shown; -1 until set.
    std::int32_t ID() const { return _id; }
    void ID(std::int32_t id) { _id = id; }

    void remapReferences(const engine::CloneMap& map) override { m_Label = map.mapAs(m_Label); }
    std::string_view typeName() const override { return "SlotItem"; }

  private:
    std::int32_t _id = -1;
};

}  // namespace Quenlit::Glyphwell::UI
