// One level entry of an opened chapter: its caption and exactly one of three buttons — locked (no
// action), play (the current level) or replay (a passed level, with the passed marker). Taken from
// and returned to the chapter's pool. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class LevelItemUI : public engine::Cloneable<LevelItemUI> {
  public:
    using LevelCallback = std::function<void(std::int32_t)>;

    // Set with the scene.
    engine::ui::Text* m_LevelNumberText = nullptr;
    engine::ui::Image* m_BGImage = nullptr;
    engine::GameObject* m_LevelPassed = nullptr;
    engine::GameObject* m_LockedButton = nullptr;
    engine::GameObject* m_PlayButton = nullptr;
    engine::GameObject* m_ReplayButton = nullptr;
    engine::SpritePtr m_FirstItemBGSprite, m_FirstItemBGSpriteLocked;
    engine::SpritePtr m_LockedBGSprite, m_UnlockedBGSprite;
    engine::Color m_LockedTextColor = engine::Color::white();
    engine::Color m_UnlockedTextColor = engine::Color::white();
    // Drawn entries (no sprites): the background colours for the four cases, in the same order.
    engine::Color firstItemColor = engine::Color::white(), firstItemLockedColor = engine::Color::white();
    engine::Color lockedColor = engine::Color::white(), unlockedColor = engine::Color::white();

    LevelCallback OnPlayLevelButtonClickedCallback;
    LevelCallback OnReplayLevelButtonClickedCallback;

    std::int64_t LevelNumber() const { return _levelID; }
    // Stores the number and writes "LEVEL {0}".
    void LevelNumber(std::int64_t value);
    bool IsFirstLevelInChapter() const { return _isFirstLevelInChapter; }
    void IsFirstLevelInChapter(bool value);
    bool IsLocked() const { return _isLocked; }
    void IsLocked(bool value);
    bool IsPassed() const { return _isPassed; }
    void IsPassed(bool value);

    void OnPlayLevelButtonClicked();
    void OnReplayLevelButtonClicked();
    void Show() { gameObject().setActive(true); }
    void Hide() { gameObject().setActive(false); }

    void remapReferences(const engine::CloneMap& map) override;
    std::string_view typeName() const override { return "LevelItemUI"; }

  protected:
    void awake() override;

  private:
    void refreshBackground();
    std::int64_t _levelID = -1;
    bool _isFirstLevelInChapter = false, _isPassed = false, _isLocked = false;
};

}  // namespace Quenlit::Glyphwell::UI
