// The bonus dialog: a title, an amount of coins and a collect button. Most rewards are paid through
// it (a new Facebook player's bonus, the rating reward, a watched video): whoever opens it sets the
// texts and the collect callback, which pays. Collecting with the button and with the back key is
// the same: the dialog starts hiding, then the callback runs. One callback at a time: opening it
// again before it is collected replaces the texts and the callback.
//
// The panel, its scale-in and the blocker with its fade are DialogUI's. Layout, colours and timings
// are scene data (game/scene/BonusDialogScene). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class BonusDialogUI : public DialogUI {
  public:
    // Set with the scene.
    engine::ui::Text* m_TitleText = nullptr;
    engine::ui::Text* m_ValueText = nullptr;  // the coins fly from here

    std::function<void()> OnCollectButtonClickedCallback;

    // Write-only texts: each clears its label first, then sets the new text.
    void TitleText(const std::string& text);
    void ValueText(const std::string& text);
    engine::GameObject* ValueTextGO() const {
        return m_ValueText != nullptr ? &m_ValueText->gameObject() : nullptr;
    }

    void Show() override;
    // The back key collects, exactly like the collect button.
    void OnBackButtonPressed() override { OnCollectButtonClicked(); }
    void OnCollectButtonClicked();

    std::string_view typeName() const override { return "BonusDialogUI"; }
};

}  // namespace Quenlit::Glyphwell::UI
