// The friends screen: the player's Facebook friends who play (name, level, rank, gift marker) and
// an invite button. A dialog (panel scale-in over a fading blocker). Rows come from a pool keyed by
// the screen's instance id, cloned from the hidden row template. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class FriendEntryUI;

class FriendsScreenUI : public DialogUI {
  public:
    std::function<void()> OnInviteButtonClickedCallback;

    // Scene parts, set with the scene.
    FriendEntryUI* m_ItemTemplate = nullptr;
    // The panel, its scale-in, the blocker and its fade: DialogUI's, set with the scene.

    void Show() override;
    void Hide() override;
    using DialogUI::Hide;
    void OnBackButtonPressed() override { Hide(); }
    void OnInviteButtonClicked();

    FriendEntryUI* AddFriendEntry();
    void clearFriendEntries();
    const std::vector<FriendEntryUI*>& Entries() const { return m_FriendsEntryList; }

    // Registers the pool (start() does it too).
    void Setup();
    std::string_view typeName() const override { return "FriendsScreenUI"; }

  protected:
    void start() override { Setup(); }

  private:
    std::vector<FriendEntryUI*> m_FriendsEntryList;
    bool _setUp = false;
};

}  // namespace Quenlit::Glyphwell::UI
