// The paged tutorial: how to drag a word, what a hint and a shuffle do, and what bonus words bring.
// Opened from the settings, the bonus-words screen and once after the first daily bonus.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/ui/PagedDialogUI.h"

namespace Quenlit::Glyphwell::UI {

class TutorialScreenUI : public PagedDialogUI {
  public:
    // The first page whose heading names the topic (letter case aside); none when no heading does.
    // The pages are scene data, so a page is found by what it says, not by where it stands.
    std::optional<std::int32_t> PageAbout(std::string_view a_strTopic) const;
    // Opens on the page about the topic, or on the first page when there is none.
    void ShowPageAbout(std::string_view a_strTopic);

    std::string_view typeName() const override { return "TutorialScreenUI"; }
};

}  // namespace Quenlit::Glyphwell::UI
