/*
 * Fills the chapter list from a pool, scrolls it and opens its chapters. An entry's press reaches
 * OnChapterButtonClicked, which closes the other chapters and moves the content panel to the
 * opened one, or back when it closes. AutoScrollToPosition finds the position and moveContentTo
 * goes there. Show opens the last unlocked chapter, so entries must be added before it.
 */
#include "game/ui/LevelSelectUI.h"

#include "anvil/common/utilities/ObjectPooler.h"
#include "engine/Engine.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/ChapterItemUI.h"

namespace Quenlit::Glyphwell::UI {

namespace {
using ChapterPool = Utilities::ObjectPooler<ChapterItemUI, std::int32_t>;
}

ChapterItemUI* LevelSelectUI::AddChapterItem() {
    if (m_ChapterItemTemplate == nullptr) return nullptr;
    // The pool is keyed by this screen's instance id, so the template is registered once, before
    // the first retrieval. It is switched off so that it does not appear as a chapter itself.
    if (!_registered) {
        _registered = true;
        ChapterPool::SetBaseObject(instanceId(), m_ChapterItemTemplate);
        m_ChapterItemTemplate->gameObject().setActive(false);
    }
    ChapterItemUI* item = ChapterPool::RetrieveFromPool(instanceId());
    engine::GameObject& o = item->gameObject();
    o.setParent(m_ChapterItemTemplate->gameObject().parent(), false);
    o.setActive(true);
    item->onPressed = [this](ChapterItemUI* pressed) { OnChapterButtonClicked(pressed); };
    m_lstChapters.push_back(item);
    return item;
}

ChapterItemUI* LevelSelectUI::GetLastUnlockedChapter() const {
    for (auto it = m_lstChapters.rbegin(); it != m_lstChapters.rend(); ++it)
        if ((*it)->IsUnlocked()) return *it;
    return nullptr;
}

// Kills the running scroll first, so two tweens never move the panel at once. With no panel, or
// seconds at 0 or below, onComplete runs before this returns.
void LevelSelectUI::moveContentTo(float y, double seconds, std::function<void()> onComplete) {
    if (_scroll) _scroll->kill();
    if (m_ContentPanel == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    engine::RectTransform* rt = &m_ContentPanel->transform();
    if (m_ChapterScrollRect != nullptr) m_ChapterScrollRect->stopMovement();
    if (seconds <= 0) {
        rt->setLocalPosition(engine::Vector2{rt->localPosition().x, y});
        if (onComplete) onComplete();
        return;
    }
    auto t = engine::tweenTo([rt] { return rt->localPosition().y; },
                             [rt](const float& v) {
                                 rt->setLocalPosition(engine::Vector2{rt->localPosition().x, v});
                             },
                             y, seconds);
    t->setTarget(m_ContentPanel);
    t->onComplete([cb = std::move(onComplete)] {
        if (cb) cb();
    });
    _scroll = t;
}

void LevelSelectUI::AutoScrollToPosition(engine::RectTransform* a_targetTransform, bool a_bMoveInstantly,
                                         std::function<void()> a_OnComplete) {
    if (a_targetTransform == nullptr || m_ContentPanel == nullptr || m_ChapterScrollRect == nullptr) {
        if (a_OnComplete) a_OnComplete();
        return;
    }
    // Entries just added or resized need a fresh layout before their rectangles are read.
    engine().updateLayout();
    // The target's top goes to the top of the view.
    engine::GameObject* view = m_ChapterScrollRect->viewport() != nullptr
                                   ? m_ChapterScrollRect->viewport()
                                   : &m_ChapterScrollRect->gameObject();
    const float viewTop = view->transform().worldRect().yMax();
    const float targetTop = a_targetTransform->worldRect().yMax();
    // Where the view lets the content go (the spacer gives the last chapters room to reach the top).
    engine::RectTransform& content = m_ContentPanel->transform();
    // The scroll is carried out to learn where it ends, then undone. With the view's top at 500
    // and the target's at 200 it asks for 300; if the view allows only 120, y is the place after
    // 120. Restoring the old position lets the tween start from there.
    const engine::Vector2 before = content.anchoredPosition();
    const bool vertical = m_ChapterScrollRect->vertical();
    m_ChapterScrollRect->setVertical(true);
    m_ChapterScrollRect->scrollBy({0, viewTop - targetTop});
    m_ChapterScrollRect->setVertical(vertical);
    const float y = content.localPosition().y;
    content.setAnchoredPosition(before);
    moveContentTo(y, a_bMoveInstantly ? 0.0 : scrollSeconds, std::move(a_OnComplete));
}

void LevelSelectUI::CloseAllExpandedChapters() {
    for (ChapterItemUI* c : m_lstChapters) {
        if (!c->IsExpanded()) continue;
        c->OnChapterExpandButtonClicked(false);
        _isExpanded = false;
    }
}

// Pressing B while A is open: the loop closes A and clears _isExpanded, the toggle sets it again,
// and B opens. Pressing A once more: the loop skips it, the toggle clears the flag, and A closes.
void LevelSelectUI::OnChapterButtonClicked(ChapterItemUI* a_item) {
    if (a_item == nullptr) return;
    for (ChapterItemUI* c : m_lstChapters) {
        if (c == a_item || c->ChapterNumber() == a_item->ChapterNumber() || !c->IsExpanded()) continue;
        c->OnChapterExpandButtonClicked(false);
        _isExpanded = false;
    }
    // Toggled before the spacer is set, which follows the new state only near the list's end: of
    // 10 chapters, numbers 7 to 10.
    _isExpanded = !_isExpanded;
    // The chapter list keeps scrolling while a chapter is open: a drag on the chapters below it, or
    // the wheel there, moves the list (the open chapter's own levels take the drags made on them).
    if (static_cast<std::int64_t>(m_lstChapters.size()) - a_item->ChapterNumber() <= 3 &&
        m_PaddingImage != nullptr)
        m_PaddingImage->setActive(_isExpanded);
    // The position is stored before the scroll starts, because closing the chapter returns to it.
    if (_isExpanded) {
        if (m_ContentPanel != nullptr)
            m_initialContentPosition = m_ContentPanel->transform().localPosition().y;
        AutoScrollToPosition(&a_item->transform(), false, nullptr);
    } else {
        moveContentTo(m_initialContentPosition, scrollSeconds, nullptr);
    }
    a_item->OnChapterExpandButtonClicked(_isExpanded);
}

void LevelSelectUI::Show() {
    // Drops a callback left from an earlier showing; one meant for this showing is set after Show.
    OnBackButtonClosedCallback = nullptr;
    BackButtonHandler::PushToBackButtonStack(this);
    if (m_PaddingImage != nullptr) m_PaddingImage->setAsLastSibling();
    ShowPanel();
    ChapterItemUI* last = GetLastUnlockedChapter();
    if (last == nullptr) return;
    // The instant move runs the callback before Show returns, so the position stored for closing
    // is the one just scrolled to.
    AutoScrollToPosition(&last->transform(), true, [this, last] { OnChapterButtonClicked(last); });
}

void LevelSelectUI::Hide() {
    OnBackButtonClosedCallback = nullptr;
    // HidePanel leaves the back-key stack first; closing the chapters changes nothing there.
    CloseAllExpandedChapters();
    HidePanel();
}

void LevelSelectUI::OnBackButtonPressed() {
    // Taken out first, since Hide clears the member.
    auto then = std::move(OnBackButtonClosedCallback);
    Hide();
    if (then) then();
}

void LevelSelectUI::onDestroy() {
    // The tween's setter holds a plain pointer to the panel's transform.
    if (_scroll) _scroll->kill();
    FullScreenUI::onDestroy();
}

}  // namespace Quenlit::Glyphwell::UI
