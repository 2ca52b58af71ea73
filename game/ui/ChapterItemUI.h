// One chapter entry of the level select: a ticket-shaped caption while closed; while open, a ticket
// at the head of the chapter's level list, its levels listed highest first. Level entries exist
// only while the chapter is open (taken from and returned to a pool keyed by this entry's id).
// The entry grows to hold its list while open, so the chapters below move down. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class LevelItemUI;

class ChapterItemUI : public engine::Cloneable<ChapterItemUI> {
  public:
    // Set with the scene.
    engine::ui::Text* m_ChapterNumberText = nullptr;
    engine::ui::Button* m_ChapterBaseButton = nullptr;
    engine::ui::Button* m_ChapterTicketButton = nullptr;
    engine::ui::Button* m_ChapterTicketButtonLevelList = nullptr;
    engine::ui::Text* m_ChapterNumberTicketLevelListText = nullptr;
    engine::ui::ScrollView* m_LevelList = nullptr;
    engine::GameObject* m_LevelListHolder = nullptr;  // what shows while open (the list's object if unset)
    engine::GameObject* m_ContentPanel = nullptr;
    LevelItemUI* m_LevelItemTemplate = nullptr;
    engine::Color m_LockedTextColor = engine::Color::white();
    engine::Color m_UnlockedTextColor = engine::Color::white();
    engine::GameObject* m_LockIcon = nullptr;   // shown while locked
    engine::GameObject* m_ArrowIcon = nullptr;  // shown while unlocked and closed
    // Heights of the entry closed and of one level row (with its spacing); the open list shows at
    // most visibleLevelRows rows and scrolls for the rest.
    float closedHeight = 140;
    float levelRowHeight = 164;
    float listHeaderHeight = 140;
    float listExtraHeight = 24;  // added to the open height (the list's margins)
    int visibleLevelRows = 6;

    // Run with this entry when one of its buttons is pressed (the level select's handler).
    std::function<void(ChapterItemUI*)> onPressed;

    std::int64_t ChapterNumber() const { return _chapterNumber; }
    // Writes "CHAPTER {0}" into both captions.
    void ChapterNumber(std::int64_t value);
    bool IsUnlocked() const { return _isUnlocked; }
    void IsUnlocked(bool value);
    bool IsExpanded() const { return _isExpanded; }
    void IsExpanded(bool value);

    void OnChapterExpandButtonClicked(bool a_bIsExpanded);
    LevelItemUI* AddLevelItem();
    void ClearLevelEntries();
    LevelItemUI* GetLastUnlockedLevel() const;
    void AutoScrollToLevel(engine::RectTransform* a_targetTransform);
    const std::vector<LevelItemUI*>& Levels() const { return m_lstLevels; }
    void Show() { gameObject().setActive(true); }
    void Hide() { gameObject().setActive(false); }

    void remapReferences(const engine::CloneMap& map) override;
    std::string_view typeName() const override { return "ChapterItemUI"; }

  protected:
    void awake() override;

  private:
    void resize();
    std::int64_t _chapterNumber = 0;
    bool _isUnlocked = false, _isExpanded = false;
    std::vector<LevelItemUI*> m_lstLevels;
    bool isInited = false;
};

}  // namespace Quenlit::Glyphwell::UI
