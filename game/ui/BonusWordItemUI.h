// One entry of the found-bonus-words list: the word on a paper row. Main thread only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class BonusWordItemUI : public engine::Cloneable<BonusWordItemUI> {
  public:
    // Set with the scene.
    engine::ui::Text* m_WordText = nullptr;

    // Empties the text, then sets it.
    void WordText(const std::string& text);
    std::string WordText() const;

    void remapReferences(const engine::CloneMap& map) override { m_WordText = map.mapAs(m_WordText); }
    std::string_view typeName() const override { return "BonusWordItemUI"; }
};

}  // namespace Quenlit::Glyphwell::UI
