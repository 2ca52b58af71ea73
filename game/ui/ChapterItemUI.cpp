/*
 * Runs one chapter entry, opened and closed by OnChapterExpandButtonClicked; a press on its
 * buttons only runs onPressed and changes nothing here. Opening works out the chapter's level
 * range from the per-chapter counts, fills the list with pooled rows marked against the player's
 * level, resizes the entry and scrolls to the current level. Closing hands the rows back to the
 * pool and shrinks the entry. The pool is keyed by instanceId(), and the row template is
 * registered there when the first row is added.
 */
#include "game/ui/ChapterItemUI.h"

#include <algorithm>
#include <string>

#include "anvil/common/utilities/ObjectPooler.h"
#include "engine/Engine.h"
#include "anvil/accounts/AccountManager.h"
#include "game/controller/GameBehaviour.h"
#include "game/level/GameLevelLoader.h"
#include "game/ui/LevelItemUI.h"

namespace Quenlit::Glyphwell::UI {

namespace {
using LevelPool = Utilities::ObjectPooler<LevelItemUI, std::int32_t>;
}

void ChapterItemUI::remapReferences(const engine::CloneMap& map) {
    m_ChapterNumberText = map.mapAs(m_ChapterNumberText);
    m_ChapterBaseButton = map.mapAs(m_ChapterBaseButton);
    m_ChapterTicketButton = map.mapAs(m_ChapterTicketButton);
    m_ChapterTicketButtonLevelList = map.mapAs(m_ChapterTicketButtonLevelList);
    m_ChapterNumberTicketLevelListText = map.mapAs(m_ChapterNumberTicketLevelListText);
    m_LevelList = map.mapAs(m_LevelList);
    m_LevelListHolder = map.mapAs(m_LevelListHolder);
    m_ContentPanel = map.mapAs(m_ContentPanel);
    m_LevelItemTemplate = map.mapAs(m_LevelItemTemplate);
    m_LockIcon = map.mapAs(m_LockIcon);
    m_ArrowIcon = map.mapAs(m_ArrowIcon);
    // The copy must not hold rows that belong to the entry it was cloned from, so the list is
    // dropped without returning anything to the pool. With isInited false, the clone registers its
    // own template under its own id on its first AddLevelItem.
    m_lstLevels.clear();
    isInited = false;
}

// A clone binds its own buttons (the template's listeners are not copied).
void ChapterItemUI::awake() {
    for (engine::ui::Button* b : {m_ChapterBaseButton, m_ChapterTicketButton, m_ChapterTicketButtonLevelList})
        if (b != nullptr)
            b->onClick.addListener([this] {
                // onPressed is read at the moment of the press, so it may be set or replaced after
                // awake; while it is unset, a press does nothing.
                if (onPressed) onPressed(this);
            });
}

void ChapterItemUI::ChapterNumber(std::int64_t value) {
    _chapterNumber = value;
    const std::string caption = "CHAPTER " + std::to_string(value);
    if (m_ChapterNumberText != nullptr) m_ChapterNumberText->setText(caption);
    if (m_ChapterNumberTicketLevelListText != nullptr) m_ChapterNumberTicketLevelListText->setText(caption);
}

void ChapterItemUI::IsUnlocked(bool value) {
    _isUnlocked = value;
    for (engine::ui::Button* b : {m_ChapterBaseButton, m_ChapterTicketButton, m_ChapterTicketButtonLevelList})
        if (b != nullptr) b->setInteractable(value);
    const engine::Color c = value ? m_UnlockedTextColor : m_LockedTextColor;
    if (m_ChapterNumberText != nullptr) m_ChapterNumberText->setColor(c);
    if (m_ChapterNumberTicketLevelListText != nullptr) m_ChapterNumberTicketLevelListText->setColor(c);
    if (m_LockIcon != nullptr) m_LockIcon->setActive(!value);
    // The arrow depends on both flags. IsExpanded applies the same condition, so the two setters
    // can be called in either order with the same result.
    if (m_ArrowIcon != nullptr) m_ArrowIcon->setActive(value && !_isExpanded);
}

void ChapterItemUI::IsExpanded(bool value) {
    _isExpanded = value;
    // The open list's head has its own arrow.
    if (m_ArrowIcon != nullptr) m_ArrowIcon->setActive(_isUnlocked && !value);
    if (m_LevelList != nullptr) m_LevelList->setVertical(value);
}

// Counts the rows in m_lstLevels, so it must run after the list has been filled or cleared. With
// the default sizes, a closed entry is 140 high, one open with 4 levels is 140 + 164 * 4 + 24 =
// 820, and one with 10 levels is capped at 6 rows, giving 1148.
void ChapterItemUI::resize() {
    float height = closedHeight;
    if (_isExpanded) {
        const int rows = std::min<int>(static_cast<int>(m_lstLevels.size()), visibleLevelRows);
        height = listHeaderHeight + levelRowHeight * static_cast<float>(rows) + listExtraHeight;
    }
    engine::RectTransform& rt = transform();
    rt.setSizeDelta({rt.sizeDelta().x, height});
}

// Opening appends rows without clearing earlier ones, so an open entry has to be closed before it
// is opened again.
void ChapterItemUI::OnChapterExpandButtonClicked(bool a_bIsExpanded) {
    IsExpanded(a_bIsExpanded);
    if (a_bIsExpanded) {
        if (m_LevelList != nullptr) m_LevelList->setVerticalNormalizedPosition(1);
        GameLevelLoader* levels = GameLevelLoader::Instance();
        const std::vector<std::int32_t>& map = levels->ChapterLevelMapData();
        // A negative chapter number becomes 0 before the cast; otherwise it would turn into a huge
        // unsigned index.
        const auto c = static_cast<std::size_t>(std::max<std::int64_t>(_chapterNumber, 0));
        std::int64_t first = 1;
        // Index 0 is left out of the sum, so chapter 1 starts at level 1. With counts {0, 10, 15,
        // 20}, chapter 3 starts at 1 + 10 + 15 = 26 and its 20 levels run from 26 to 45.
        for (std::size_t i = 1; i < c && i < map.size(); ++i) first += map[i];
        const std::int64_t player =
            GameBehaviour::GetPlayerLevel(Anvil::Services::Accounts::AccountManager::LocalPlayer());
        // A chapter past the end of the table opens with an empty list.
        const std::int32_t count = c < map.size() ? map[c] : 0;
        for (std::int32_t i = 0; i < count; ++i) {
            LevelItemUI* item = AddLevelItem();
            if (item == nullptr) break;
            const std::int64_t level = first + i;
            item->LevelNumber(level);
            // For a player at level 30, levels up to 29 are passed, those from 31 are locked, and
            // 30 is neither. GetLastUnlockedLevel finds the current level by that combination.
            item->IsLocked(player < level);
            item->IsPassed(level < player);
            item->IsFirstLevelInChapter(i == 0);
            item->OnPlayLevelButtonClickedCallback = [](std::int32_t l) {
                GameBehaviour::Instance()->OnPlayLevelButtonClicked(l);
            };
            item->OnReplayLevelButtonClickedCallback = [](std::int32_t l) {
                GameBehaviour::Instance()->OnReplayLevelButtonClicked(l);
            };
        }
    } else {
        ClearLevelEntries();
        if (m_LevelList != nullptr) m_LevelList->setVerticalNormalizedPosition(1);
    }
    if (m_LevelListHolder != nullptr)
        m_LevelListHolder->setActive(a_bIsExpanded);
    else if (m_LevelList != nullptr)
        m_LevelList->gameObject().setActive(a_bIsExpanded);
    if (m_ChapterTicketButton != nullptr) m_ChapterTicketButton->gameObject().setActive(!a_bIsExpanded);
    // Comes after the rows are added or removed, because the height depends on their number, and
    // before the scroll, which measures the resulting layout.
    resize();
    if (a_bIsExpanded)
        if (LevelItemUI* current = GetLastUnlockedLevel()) AutoScrollToLevel(&current->transform());
}

// Returns null only when there is no template. The template must be registered before the first
// retrieval, and new rows go under the template's own parent.
LevelItemUI* ChapterItemUI::AddLevelItem() {
    if (m_LevelItemTemplate == nullptr) return nullptr;
    if (!isInited) {
        isInited = true;
        LevelPool::SetBaseObject(instanceId(), m_LevelItemTemplate);
        m_LevelItemTemplate->gameObject().setActive(false);
    }
    LevelItemUI* item = LevelPool::RetrieveFromPool(instanceId());
    engine::GameObject& o = item->gameObject();
    o.setParent(m_LevelItemTemplate->gameObject().parent(), false);
    // Levels are added in ascending order, so putting each new row first shows the highest on top,
    // while m_lstLevels stays ascending.
    o.setAsFirstSibling();
    o.setActive(true);
    m_lstLevels.push_back(item);
    return item;
}

// The list only borrows its rows: each goes back under the same key it was taken with, and
// clearing the vector drops just the pointers.
void ChapterItemUI::ClearLevelEntries() {
    for (LevelItemUI* item : m_lstLevels) {
        item->Hide();
        LevelPool::ReturnToPool(instanceId(), item);
    }
    m_lstLevels.clear();
}

// Searches from the highest level down for a row that is neither locked nor passed. If the chapter
// is wholly passed or wholly locked, it falls back to the highest level; an empty list gives null.
LevelItemUI* ChapterItemUI::GetLastUnlockedLevel() const {
    for (auto it = m_lstLevels.rbegin(); it != m_lstLevels.rend(); ++it)
        if (!(*it)->IsLocked() && !(*it)->IsPassed()) return *it;
    return m_lstLevels.empty() ? nullptr : m_lstLevels.back();
}

void ChapterItemUI::AutoScrollToLevel(engine::RectTransform* a_targetTransform) {
    if (a_targetTransform == nullptr || m_LevelList == nullptr || m_ContentPanel == nullptr) return;
    // Rows and the entry's height may have just changed, so the layout is brought up to date
    // before any world rectangle is read.
    engine().updateLayout();
    // The target's top goes to the top of the list's view (the view keeps the content in range).
    engine::GameObject* view =
        m_LevelList->viewport() != nullptr ? m_LevelList->viewport() : &m_LevelList->gameObject();
    const float viewTop = view->transform().worldRect().yMax();
    const float targetTop = a_targetTransform->worldRect().yMax();
    // scrollBy keeps the content in range, so the highest levels stay at the top of the view.
    m_LevelList->stopMovement();
    // With the view's top at 900 and the row's top at 400, the offset is 500, the distance the row
    // has to rise.
    m_LevelList->scrollBy({0, viewTop - targetTop});
}

}  // namespace Quenlit::Glyphwell::UI
