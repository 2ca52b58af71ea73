/*
 * Keeps the list of friend rows, borrowed from a pool, in step with the select-all switch and with
 * the panel's scale-in. Setup must run before the pool is used, so Show and AddFriendEntry both
 * call it. Selection flows both ways: the select-all switch sets the rows, and a row changed by
 * the player recomputes the switch. A running rows timer means that rows stay hidden for now.
 */
#include "game/ui/InviteScreenUI.h"

#include <algorithm>

#include "anvil/common/timer/TimerManager.h"
#include "anvil/common/utilities/ObjectPooler.h"
#include "game/config/GameConfig.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/InviteFriendEntryUI.h"

namespace Quenlit::Glyphwell::UI {

using Anvil::Common::Utilities::Timer::TimerClock;
using Anvil::Common::Utilities::Timer::TimerManager;
using Anvil::Common::Utilities::Timer::TimerType;
using Pool = Utilities::ObjectPooler<InviteFriendEntryUI, std::int32_t>;

void InviteScreenUI::Setup() {
    if (_setUp) return;
    _setUp = true;
    if (m_ItemTemplate != nullptr) {
        Pool::SetBaseObject(instanceId(), m_ItemTemplate);
        m_ItemTemplate->Hide();
    }
    if (m_SelectAllToggle != nullptr)
        m_SelectAllToggle->onValueChanged.addListener([this](bool) { SelectAll(); });
}

void InviteScreenUI::onDestroy() {
    // The timer's function captures this screen, so it must not outlive it. HasInstance keeps
    // teardown from going through a manager that no longer exists.
    if (_rowsTimer != 0 && TimerManager::HasInstance()) TimerManager::Instance()->removeTimer(_rowsTimer);
    _rowsTimer = 0;
    DialogUI::onDestroy();
}

std::int32_t InviteScreenUI::_maximumInvites() {
    // Falls back to the built-in game data when no configuration is there.
    const auto config = GameConfig::Config();
    return config ? config->GameDataConfig.MaximumInvitesAtATime
                  : GameConfig::GameData().MaximumInvitesAtATime;
}

void InviteScreenUI::OnInviteButtonClicked() {
    if (OnInviteButtonClickedCallback) OnInviteButtonClickedCallback();
}

void InviteScreenUI::Show() {
    Setup();
    BackButtonHandler::PushToBackButtonStack(this);
    // The rows wait until the panel has scaled in.
    _setRowsShown(false);
    ShowFriendPanel();
    ShowDialog();
    if (_rowsTimer != 0) TimerManager::Instance()->removeTimer(_rowsTimer);
    const engine::TweenAnimation* scale = m_TransitionScaleTween.leading;
    // The wait is the scale-in's delay plus its duration: 0.1 and 0.3 give 0.4 seconds. Without a
    // scale tween it is 0, raised to 0.001 so that the timer still gets a positive time.
    const float scaleIn = scale != nullptr ? static_cast<float>(scale->delay + scale->duration) : 0.0f;
    _rowsTimer = TimerManager::Instance()->addTimer(TimerType::ONESHOT, TimerClock::REALTIME,
                                                    std::max(scaleIn, 0.001f), {},
                                                    [this](std::int32_t, const std::any&) {
                                                        // Cleared first, so rows added from now on show at
                                                        // once.
                                                        _rowsTimer = 0;
                                                        _setRowsShown(true);
                                                    });
    // Runs after the timer is set, so rows that the callback adds stay hidden until the scale-in
    // ends.
    if (OnShownCallback) OnShownCallback();
}

void InviteScreenUI::Hide() {
    // A timer left running would show the rows again after the screen was hidden.
    if (_rowsTimer != 0) TimerManager::Instance()->removeTimer(_rowsTimer);
    _rowsTimer = 0;
    _setRowsShown(false);
    HideDialog();
}

void InviteScreenUI::_setRowsShown(bool shown) {
    for (InviteFriendEntryUI* row : m_FriendsEntryList) shown ? row->Show() : row->Hide();
}

// Takes a row from the pool and puts it last in the list and under the template's parent. Name,
// avatar, id and selection are not set here; the caller sets them, since a pooled row may have
// served another friend.
InviteFriendEntryUI* InviteScreenUI::AddFriendEntry() {
    Setup();
    InviteFriendEntryUI* row = Pool::RetrieveFromPool(instanceId());
    engine::GameObject* parent = m_ItemTemplate ? m_ItemTemplate->gameObject().parent() : nullptr;
    row->gameObject().setParent(parent, false);
    row->gameObject().setAsLastSibling();
    // While the panel scales in, rows wait with the others.
    if (_rowsTimer == 0)
        row->Show();
    else
        row->Hide();
    m_FriendsEntryList.push_back(row);
    row->OnSelectedCallback = [this] { _onEntrySelected(); };
    if (m_Loading != nullptr) m_Loading->setActive(false);
    if (m_NoFriends != nullptr) m_NoFriends->setActive(false);
    if (m_FriendsDivider != nullptr) m_FriendsDivider->setActive(true);
    return row;
}

void InviteScreenUI::clearFriendEntries() {
    for (InviteFriendEntryUI* row : m_FriendsEntryList) {
        Pool::ReturnToPool(instanceId(), row);
        row->Hide();
        // A pooled row must not call back into this screen.
        row->OnSelectedCallback = nullptr;
    }
    m_FriendsEntryList.clear();
}

void InviteScreenUI::ShowLoading(bool on) {
    if (m_NoFriends != nullptr) m_NoFriends->setActive(!on);
    if (m_Loading != nullptr) m_Loading->setActive(on);
    if (on && m_FriendsDivider != nullptr) m_FriendsDivider->setActive(false);
    // Rows win over the notice: switching loading off shows "no friends" only when the list is
    // empty.
    if (!m_FriendsEntryList.empty() && m_NoFriends != nullptr) m_NoFriends->setActive(false);
}

void InviteScreenUI::ShowPanel(bool a_bFriendSelect) {
    for (engine::GameObject* o : m_FriendsSelectObjects)
        if (o != nullptr) o->setActive(a_bFriendSelect);
    for (engine::GameObject* o : m_RewardObjects)
        if (o != nullptr) o->setActive(!a_bFriendSelect);
}

void InviteScreenUI::SelectAll() {
    if (m_bToggleChangeFromCode || m_SelectAllToggle == nullptr) return;
    const bool on = m_SelectAllToggle->isOn();
    // Setting a row from code does not run its callback, so the switch is not recomputed halfway
    // through the loop.
    for (InviteFriendEntryUI* row : m_FriendsEntryList) row->Selected(on);
}

void InviteScreenUI::_onEntrySelected() {
    _syncSelectAll();
}

void InviteScreenUI::_syncSelectAll() {
    // An empty list counts as all selected, because all_of is true for an empty range.
    const bool all = std::all_of(m_FriendsEntryList.begin(), m_FriendsEntryList.end(),
                                 [](const InviteFriendEntryUI* row) { return row->Selected(); });
    if (m_SelectAllToggle == nullptr) return;
    // Without the flag, turning the switch off because one row is off would run SelectAll and
    // clear the other rows too.
    m_bToggleChangeFromCode = true;
    m_SelectAllToggle->setIsOn(all);
    m_bToggleChangeFromCode = false;
}

void InviteScreenUI::PreselectEntries() {
    if (m_FriendsEntryList.empty()) {
        if (m_NoFriends != nullptr) m_NoFriends->setActive(true);
        if (m_FriendsDivider != nullptr) m_FriendsDivider->setActive(false);
        return;
    }
    const std::int32_t most = _maximumInvites();
    // With 60 rows and a limit of 50, rows 0 to 49 are switched on and 50 to 59 off. The signed
    // comparison makes a negative limit select none.
    for (std::size_t i = 0; i < m_FriendsEntryList.size(); ++i)
        m_FriendsEntryList[i]->Selected(static_cast<std::int64_t>(i) < most);
    // The rows changed without the player: the select-all switch follows them all the same.
    _syncSelectAll();
}

void InviteScreenUI::RemoveFriendsWithID(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        const auto it = std::find_if(m_FriendsEntryList.begin(), m_FriendsEntryList.end(),
                                     [&id](const InviteFriendEntryUI* row) { return row->ItemID() == id; });
        // Unknown ids are skipped, and an id removes at most one row, the first that matches.
        if (it == m_FriendsEntryList.end()) continue;
        InviteFriendEntryUI* row = *it;
        row->Hide();
        row->Selected(false);
        Pool::ReturnToPool(instanceId(), row);
        row->OnSelectedCallback = nullptr;
        m_FriendsEntryList.erase(it);
    }
    const bool none = m_FriendsEntryList.empty();
    if (m_NoFriends != nullptr) m_NoFriends->setActive(none);
    if (m_FriendsDivider != nullptr) m_FriendsDivider->setActive(!none);
    // The remaining rows decide anew: if the only unselected row was removed, the switch turns on.
    _syncSelectAll();
}

}  // namespace Quenlit::Glyphwell::UI
