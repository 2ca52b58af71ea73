/*
 * Shows the friends dialog and manages its rows, which are borrowed from a pool and tracked in
 * m_FriendsEntryList until they are cleared. Setup registers the template and is called from each
 * entry point that may need it, so the order of start, Show and AddFriendEntry does not matter.
 */
#include "game/ui/FriendsScreenUI.h"

#include "anvil/common/utilities/ObjectPooler.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/FriendEntryUI.h"

namespace Quenlit::Glyphwell::UI {

using Pool = Utilities::ObjectPooler<FriendEntryUI, std::int32_t>;

void FriendsScreenUI::Setup() {
    if (_setUp) return;
    // Set even when there is no template, so m_ItemTemplate must be in place before the first
    // call.
    _setUp = true;
    if (m_ItemTemplate != nullptr) {
        Pool::SetBaseObject(instanceId(), m_ItemTemplate);
        m_ItemTemplate->Hide();
    }
}

void FriendsScreenUI::Show() {
    Setup();
    BackButtonHandler::PushToBackButtonStack(this);
    ShowDialog();
}

void FriendsScreenUI::Hide() {
    HideDialog();
}

void FriendsScreenUI::OnInviteButtonClicked() {
    if (OnInviteButtonClickedCallback) OnInviteButtonClickedCallback();
}

FriendEntryUI* FriendsScreenUI::AddFriendEntry() {
    Setup();
    FriendEntryUI* row = Pool::RetrieveFromPool(instanceId());
    engine::GameObject* parent = m_ItemTemplate ? m_ItemTemplate->gameObject().parent() : nullptr;
    row->gameObject().setParent(parent, false);
    row->Show();
    m_FriendsEntryList.push_back(row);
    return row;
}

// Returns and hides the rows without destroying them; pointers obtained from AddFriendEntry must
// not be used afterwards.
void FriendsScreenUI::clearFriendEntries() {
    for (FriendEntryUI* row : m_FriendsEntryList) {
        Pool::ReturnToPool(instanceId(), row);
        row->Hide();
    }
    m_FriendsEntryList.clear();
}

}  // namespace Quenlit::Glyphwell::UI
