// The found-bonus-words dialog: one row per bonus word found in the level or daily puzzle on the
// board, the word added last at the top, and a mark when every bonus word of it is found. Rows come
// from a pool keyed by the dialog itself, cloned from the template row set with the scene. A dialog:
// it scales in over a fading blocker and closes on the back key. The level flow fills and opens it.
// Main thread only.
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class BonusWordItemUI;

class CollectedWordsUI : public DialogUI {
  public:
    // Set with the scene.
    BonusWordItemUI* m_BonusWordItemTemplate = nullptr;
    engine::GameObject* m_AllWordsFoundImage = nullptr;
    engine::ui::Button* m_CloseButton = nullptr;
    engine::ui::ScrollView* m_List = nullptr;  // optional: back to the top at each showing

    // The rows shown, in the order they were added.
    std::vector<BonusWordItemUI*> m_BonusWordsFoundList;

    void ClearBonusWordFoundEntries();
    // A row from the pool, placed first among its siblings and shown.
    BonusWordItemUI* AddBonusWordItem();
    void AllWordsFound(bool value);
    bool AllWordsFound() const;

    void Show() override;
    void Hide() override;

    std::string_view typeName() const override { return "CollectedWordsUI"; }

  protected:
    void awake() override;

  private:
    void init();
    bool isInited = false;
};

}  // namespace Quenlit::Glyphwell::UI
