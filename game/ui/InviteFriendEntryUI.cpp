/*
 * Keeps a row's switch and picture in step with the friend it stands for. Cloning copies the part
 * pointers, then remapReferences swaps them for the clone's own parts and binds the switch, whose
 * changes reach OnSelectedCallback. Each Avatar call takes a new number from the row's counter,
 * and the download handlers compare theirs with it before they touch the row.
 */
#include "game/ui/InviteFriendEntryUI.h"

#include <utility>

#include "anvil/common/download/DownloadManager.h"

namespace Quenlit::Glyphwell::UI {

using Anvil::Common::Utilities::Storage::Download;
using Anvil::Common::Utilities::Storage::DownloadManager;

// Until remapReferences runs, these pointers still name the source row's parts. The listener
// state, callback, friend ID and request counter are not copied, so a clone numbers its downloads
// apart from the source.
InviteFriendEntryUI::InviteFriendEntryUI(const InviteFriendEntryUI& other)
    : Cloneable(other),
      m_NameText(other.m_NameText),
      m_Avatar(other.m_Avatar),
      m_Image(other.m_Image),
      m_Selected(other.m_Selected) {}

void InviteFriendEntryUI::Bind() {
    // Binding the same switch again must not add a second listener, or one change would run the
    // callback twice.
    if (_boundToggle == m_Selected) return;
    if (_boundToggle != nullptr) _boundToggle->onValueChanged.removeListener(_toggleListener);
    _boundToggle = m_Selected;
    _toggleListener = 0;
    if (m_Selected != nullptr)
        _toggleListener = m_Selected->onValueChanged.addListener([this](bool) { OnSelected(); });
}

void InviteFriendEntryUI::remapReferences(const engine::CloneMap& map) {
    m_NameText = map.mapAs(m_NameText);
    m_Avatar = map.mapAs(m_Avatar);
    m_Image = map.mapAs(m_Image);
    m_Selected = map.mapAs(m_Selected);
    Bind();
}

void InviteFriendEntryUI::onDestroy() {
    // Late downloads find the request changed and leave the destroyed row alone.
    ++*_avatarRequest;
}

void InviteFriendEntryUI::Selected(bool on) {
    if (m_Selected == nullptr) return;
    m_bToggleChangeFromCode = true;
    m_Selected->setIsOn(on);
    m_bToggleChangeFromCode = false;
}

void InviteFriendEntryUI::OnSelected() {
    if (m_bToggleChangeFromCode) return;
    if (OnSelectedCallback) OnSelectedCallback();
}

void InviteFriendEntryUI::Avatar(const std::string& url) {
    if (m_Avatar != nullptr) m_Avatar->setOverrideSprite(nullptr);
    // The last friend's face must not show on this one while the new picture downloads.
    if (m_Image != nullptr) m_Image->setTexture(nullptr);
    const std::uint64_t request = ++*_avatarRequest;
    std::weak_ptr<std::uint64_t> current = _avatarRequest;
    // False for a superseded request or a freed row: after requests 1 and 2, the answer to 1 finds
    // 2 and is dropped. The weak pointer allows the check without touching the row.
    auto isCurrent = [current, request] {
        auto c = current.lock();
        return c && *c == request;
    };
    DownloadManager::Instance()->get(
        url, Download::Priority::Highest, "config",
        [this, isCurrent](Download& download) {
            if (!isCurrent()) return;
            auto texture = download.AsTexture();
            if (!texture) {
                if (m_Avatar != nullptr) m_Avatar->setOverrideSprite(nullptr);
                return;
            }
            if (m_Image != nullptr) m_Image->setTexture(std::make_shared<engine::Image>(std::move(*texture)));
        },
        [this, isCurrent](Download*, const std::string&) {
            if (!isCurrent()) return;
            if (m_Avatar != nullptr) m_Avatar->setOverrideSprite(nullptr);
        },
        Download::Content::Picture);
}

}  // namespace Quenlit::Glyphwell::UI
