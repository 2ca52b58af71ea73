// One row of the invite screen: the friend's name and avatar and a selection switch. The scene
// builds the row (game/scene/SocialScenes) and the screen clones it from its pool.
//
// Avatar = address: the placeholder shows while the picture downloads (priority Highest, group
// "config") and stays when the download fails. A row reused for another friend before its last
// download ended ignores that download's late result. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Quenlit::Glyphwell::UI {

class InviteFriendEntryUI : public engine::Cloneable<InviteFriendEntryUI> {
  public:
    InviteFriendEntryUI() = default;
    InviteFriendEntryUI(const InviteFriendEntryUI& other);

    // Parts, set with the scene; call Bind() once they are set (clones bind themselves).
    engine::ui::Text* m_NameText = nullptr;
    engine::ui::Image* m_Avatar = nullptr;     // the placeholder
    engine::ui::RawImage* m_Image = nullptr;   // the downloaded avatar
    engine::ui::Toggle* m_Selected = nullptr;  // the selection switch
    void Bind();

    // Runs when the player changes the switch (not when the code sets Selected).
    std::function<void()> OnSelectedCallback;

    std::string Name() const { return m_NameText ? m_NameText->text() : std::string(); }
    void Name(const std::string& value) {
        if (m_NameText != nullptr) m_NameText->setText(value);
    }
    void Avatar(const std::string& url);
    bool Selected() const { return m_Selected != nullptr && m_Selected->isOn(); }
    void Selected(bool on);
    const std::string& ItemID() const { return m_FriendID; }
    void ItemID(std::string id) { m_FriendID = std::move(id); }

    // Bound to the switch's change.
    void OnSelected();
    void Show() { gameObject().setActive(true); }
    void Hide() { gameObject().setActive(false); }

    void remapReferences(const engine::CloneMap& map) override;
    std::string_view typeName() const override { return "InviteFriendEntryUI"; }

  protected:
    void onDestroy() override;

  private:
    bool m_bToggleChangeFromCode = false;
    std::string m_FriendID;
    std::uint32_t _toggleListener = 0;
    engine::ui::Toggle* _boundToggle = nullptr;
    // Which avatar request is current; a download answering an older one is ignored.
    std::shared_ptr<std::uint64_t> _avatarRequest = std::make_shared<std::uint64_t>(0);
};

}  // namespace Quenlit::Glyphwell::UI
