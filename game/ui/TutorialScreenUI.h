// The paged tutorial: how to drag a word, what a hint and a shuffle do, and what bonus words bring.
// Opened from the settings, the bonus-words screen and once after the first daily bonus.
#pragma once

#include "game/ui/PagedDialogUI.h"

namespace Quenlit::Glyphwell::UI {

class TutorialScreenUI : public PagedDialogUI {
  public:
    std::string_view typeName() const override { return "TutorialScreenUI"; }
};

}  // namespace Quenlit::Glyphwell::UI
