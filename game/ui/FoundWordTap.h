// A found word a player can tap for its meaning: one on every word line of the grid (a press on any of
// its cells) and on every row of the found-words dialog, each with its button. The button takes presses
// only while there is a found word to show (a line still empty has none) and word cards are on, so
// neither a click nor a keyboard's focus stops there otherwise. The word card (WordCardUI) does the
// rest. Cloned with its line or row; main thread only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Button.h"

namespace Quenlit::Glyphwell::UI {

class FoundWordTap : public engine::Cloneable<FoundWordTap> {
  public:
    // Set with the scene: the button on the same object.
    engine::ui::Button* m_Button = nullptr;

    // The found word here: the line's answer once it is filled, the row's word; empty otherwise.
    std::string Word() const;
    // On a line of the grid (else a row of the found-words dialog).
    bool OnGrid() const;
    void OnTapped();

    void remapReferences(const engine::CloneMap& map) override { m_Button = map.mapAs(m_Button); }
    std::string_view typeName() const override { return "FoundWordTap"; }

  protected:
    void awake() override;
    void lateUpdate() override;

  private:
    bool hasWord() const;
};

}  // namespace Quenlit::Glyphwell::UI
