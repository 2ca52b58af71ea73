/*
 * Finds a tutorial page by searching each page's "Heading" text for a topic, both in lower case,
 * and opens the tutorial at that index.
 */
#include "game/ui/TutorialScreenUI.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

namespace {
std::string lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, so each byte goes in as unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
}  // namespace

std::optional<std::int32_t> TutorialScreenUI::PageAbout(std::string_view a_strTopic) const {
    const std::string topic = lower(a_strTopic);
    // find places an empty string at position 0, so an empty topic would match the first heading.
    if (topic.empty()) return std::nullopt;
    for (std::size_t i = 0; i < m_Pages.size(); ++i) {
        const engine::GameObject* page = m_Pages[i];
        const engine::GameObject* heading = page != nullptr ? page->find("Heading") : nullptr;
        const auto* text = heading != nullptr ? heading->getComponent<engine::ui::Text>() : nullptr;
        // A part of the heading is enough: "bonus word" matches "Bonus Words".
        if (text != nullptr && lower(text->text()).find(topic) != std::string::npos)
            return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

void TutorialScreenUI::ShowPageAbout(std::string_view a_strTopic) {
    ShowAt(PageAbout(a_strTopic).value_or(0));
}

}  // namespace Quenlit::Glyphwell::UI
