// A dialog of pages turned with next and previous buttons (the tutorial, the other games): it
// opens on its first page unless told another; the next button shows only below the last page and
// the previous one only above the first; an optional finish button takes the next one's place on
// the last page (the scene binds it to closing the dialog); optional indicators, one a page, mark
// the page shown.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class PagedDialogUI : public DialogUI {
  public:
    // Set with the scene.
    std::vector<engine::GameObject*> m_Pages;
    std::vector<engine::GameObject*> m_PageIndicators;  // each: its child "On" is the lit state
    engine::GameObject* m_NextButton = nullptr;
    engine::GameObject* m_PreviousButton = nullptr;
    engine::GameObject* m_FinishButton = nullptr;  // may be none

    void Show() override;
    // Opens on the page of that index (clamped to the pages there are).
    void ShowAt(std::int32_t a_iIndex);
    void ShowPanel(std::int32_t a_iIndex);
    void NextPanel();
    void PreviousPanel();
    std::int32_t CurrentPanel() const { return m_iCurrentPanel; }

  protected:
    std::int32_t m_iCurrentPanel = 0;
};

}  // namespace Quenlit::Glyphwell::UI
