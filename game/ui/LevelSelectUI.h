// The level select: a scrolling list of chapter entries; opening a chapter shows its levels. It
// opens on the last unlocked chapter, scrolled to the top, with its list at the current level.
// The chapter list scrolls while a chapter is open too (a drag or the wheel over the chapters below
// it; the open chapter's levels scroll on their own); a spacer after the last chapter lets one of
// the last four chapters reach the top. A full screen; the back key hides it (and, after a replayed
// level's clear, goes on to the main menu). Main thread.
#pragma once

#include <functional>
#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class ChapterItemUI;

class LevelSelectUI : public FullScreenUI {
  public:
    // Set with the scene.
    ChapterItemUI* m_ChapterItemTemplate = nullptr;
    engine::ui::ScrollView* m_ChapterScrollRect = nullptr;
    engine::GameObject* m_ContentPanel = nullptr;
    engine::GameObject* m_PaddingImage = nullptr;
    float scrollSeconds = 0.25f;

    ChapterItemUI* AddChapterItem();
    ChapterItemUI* GetLastUnlockedChapter() const;
    void AutoScrollToPosition(engine::RectTransform* a_targetTransform, bool a_bMoveInstantly,
                              std::function<void()> a_OnComplete);
    void CloseAllExpandedChapters();
    void OnChapterButtonClicked(ChapterItemUI* a_item);

    void Show() override;
    void Hide() override;
    using UIBase::Hide;
    // Hides; then runs OnBackButtonClosedCallback when one was set since the screen was shown.
    void OnBackButtonPressed() override;
    // Where the back key leaves the screen for, beyond hiding it (cleared at every Show and Hide).
    std::function<void()> OnBackButtonClosedCallback;

    const std::vector<ChapterItemUI*>& Chapters() const { return m_lstChapters; }
    bool IsExpanded() const { return _isExpanded; }
    float InitialContentPosition() const { return m_initialContentPosition; }

    std::string_view typeName() const override { return "LevelSelectUI"; }

  protected:
    void onDestroy() override;

  private:
    void moveContentTo(float y, double seconds, std::function<void()> onComplete);
    std::vector<ChapterItemUI*> m_lstChapters;
    bool _isExpanded = false;
    float m_initialContentPosition = 0;
    bool _registered = false;
    engine::TweenPtr _scroll;
};

}  // namespace Quenlit::Glyphwell::UI
