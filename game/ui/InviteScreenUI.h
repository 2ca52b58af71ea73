// The invite screen: the player's invitable Facebook friends as rows with switches, a select-all
// switch, and an invite button that invites the selected ones in one app request
// (GameBehaviour::OnClickCustomInvite). A dialog: its panel scales in over a fading blocker, and its
// rows stay hidden while the panel scales in so they do not spill over its edge.
//
// Rows come from a pool keyed by the screen's instance id, cloned from the hidden row template. The
// select-all switch follows the rows: it is on exactly when every row is selected. At most
// MaximumInvitesAtATime (configuration, 50) rows are pre-selected. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class InviteFriendEntryUI;

class InviteScreenUI : public DialogUI {
  public:
    // Scene parts, set with the scene.
    std::vector<engine::GameObject*> m_FriendsSelectObjects;  // shown on the friend-selection panel
    std::vector<engine::GameObject*> m_RewardObjects;         // shown on the reward panel
    engine::GameObject* m_NoFriends = nullptr;
    engine::GameObject* m_Loading = nullptr;
    engine::GameObject* m_FriendsDivider = nullptr;
    engine::ui::Toggle* m_SelectAllToggle = nullptr;
    InviteFriendEntryUI* m_ItemTemplate = nullptr;
    // The panel, its scale-in, the blocker and its fade: DialogUI's, set with the scene.

    std::function<void()> OnInviteButtonClickedCallback;
    // Runs when the screen starts showing (the controller fills the rows from Facebook there).
    std::function<void()> OnShownCallback;

    void Show() override;
    void Hide() override;
    using DialogUI::Hide;
    void OnBackButtonPressed() override { Hide(); }
    void OnInviteButtonClicked();

    InviteFriendEntryUI* AddFriendEntry();
    void clearFriendEntries();
    void ShowLoading(bool on);
    void ShowFriendPanel() { ShowPanel(true); }
    void ShowRewardPanel() { ShowPanel(false); }
    // Bound to the select-all switch's change.
    void SelectAll();
    void PreselectEntries();
    void RemoveFriendsWithID(const std::vector<std::string>& ids);
    const std::vector<InviteFriendEntryUI*>& Friends() const { return m_FriendsEntryList; }

    // Binds the select-all switch and registers the pool (call once the parts are set; start() does
    // it too).
    void Setup();
    std::string_view typeName() const override { return "InviteScreenUI"; }

  protected:
    void start() override { Setup(); }
    void onDestroy() override;

  private:
    void ShowPanel(bool a_bFriendSelect);
    void _onEntrySelected();
    void _syncSelectAll();
    void _setRowsShown(bool shown);
    static std::int32_t _maximumInvites();

    bool m_bToggleChangeFromCode = false;
    std::vector<InviteFriendEntryUI*> m_FriendsEntryList;
    bool _setUp = false;
    std::int32_t _rowsTimer = 0;
};

}  // namespace Quenlit::Glyphwell::UI
