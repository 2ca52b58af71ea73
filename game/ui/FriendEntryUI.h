// One row of the friends screen: the friend's name, level and rank, and the gift marker. The scene
// builds the row (game/scene/SocialScenes) and the screen clones it from its pool. Main thread only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class FriendEntryUI : public engine::Cloneable<FriendEntryUI> {
  public:
    // Parts, set with the scene (inside the row, so clones point at their own parts).
    engine::ui::Text* m_NameText = nullptr;
    engine::ui::Text* m_LevelText = nullptr;
    engine::ui::Text* m_RankText = nullptr;
    engine::ui::Image* GiftImageInactive = nullptr;

    std::string Name() const { return textOf(m_NameText); }
    void Name(const std::string& value) { setTextOf(m_NameText, value); }
    std::string Level() const { return textOf(m_LevelText); }
    void Level(const std::string& value) { setTextOf(m_LevelText, value); }
    std::string Rank() const { return textOf(m_RankText); }
    void Rank(const std::string& value) { setTextOf(m_RankText, value); }
    // The "no gift" picture shows exactly when the gift is not active.
    void GiftActive(bool active) {
        if (GiftImageInactive != nullptr) GiftImageInactive->setEnabled(!active);
    }
    const std::string& ItemID() const { return m_FriendID; }
    void ItemID(std::string id) { m_FriendID = std::move(id); }

    void Show() { gameObject().setActive(true); }
    void Hide() { gameObject().setActive(false); }

    void remapReferences(const engine::CloneMap& map) override {
        m_NameText = map.mapAs(m_NameText);
        m_LevelText = map.mapAs(m_LevelText);
        m_RankText = map.mapAs(m_RankText);
        GiftImageInactive = map.mapAs(GiftImageInactive);
        m_FriendID.clear();
    }
    std::string_view typeName() const override { return "FriendEntryUI"; }

  private:
    static std::string textOf(const engine::ui::Text* t) { return t ? t->text() : std::string(); }
    static void setTextOf(engine::ui::Text* t, const std::string& v) {
        if (t != nullptr) t->setText(v);
    }
    std::string m_FriendID;
};

}  // namespace Quenlit::Glyphwell::UI
