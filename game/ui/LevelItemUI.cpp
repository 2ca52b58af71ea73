/*
 * Shows one level as locked, playable or passed and reports clicks on its play and replay buttons
 * with the level's number. The setters store the state and update the parts at once. Order
 * matters: IsLocked resets all three buttons, so IsPassed must come after it for a passed level to
 * offer replay.
 */
#include "game/ui/LevelItemUI.h"

#include <string>

namespace Quenlit::Glyphwell::UI {

// Points the copied fields at the clone's own parts; otherwise a clone would change the template's
// text and buttons.
void LevelItemUI::remapReferences(const engine::CloneMap& map) {
    m_LevelNumberText = map.mapAs(m_LevelNumberText);
    m_BGImage = map.mapAs(m_BGImage);
    m_LevelPassed = map.mapAs(m_LevelPassed);
    m_LockedButton = map.mapAs(m_LockedButton);
    m_PlayButton = map.mapAs(m_PlayButton);
    m_ReplayButton = map.mapAs(m_ReplayButton);
}

// The clones of the template bind their own buttons (events are not copied with them).
void LevelItemUI::awake() {
    // The button is looked up on the object the field holds now; pointing the field elsewhere
    // later does not move the listener.
    if (m_PlayButton != nullptr)
        if (auto* b = m_PlayButton->getComponent<engine::ui::Button>())
            b->onClick.addListener([this] { OnPlayLevelButtonClicked(); });
    if (m_ReplayButton != nullptr)
        if (auto* b = m_ReplayButton->getComponent<engine::ui::Button>())
            b->onClick.addListener([this] { OnReplayLevelButtonClicked(); });
}

void LevelItemUI::LevelNumber(std::int64_t value) {
    _levelID = value;
    if (m_LevelNumberText != nullptr) m_LevelNumberText->setText("LEVEL " + std::to_string(value));
}

void LevelItemUI::IsFirstLevelInChapter(bool value) {
    _isFirstLevelInChapter = value;
    refreshBackground();
}

void LevelItemUI::IsLocked(bool value) {
    _isLocked = value;
    if (m_LockedButton != nullptr) m_LockedButton->setActive(value);
    if (m_PlayButton != nullptr) m_PlayButton->setActive(!value);
    // Replay is hidden whatever the value: IsLocked(false) leaves just the play button, and a
    // following IsPassed(true) swaps it for replay.
    if (m_ReplayButton != nullptr) m_ReplayButton->setActive(false);
    if (m_LevelNumberText != nullptr)
        m_LevelNumberText->setColor(value ? m_LockedTextColor : m_UnlockedTextColor);
    refreshBackground();
}

void LevelItemUI::IsPassed(bool value) {
    _isPassed = value;
    if (m_LevelPassed != nullptr) m_LevelPassed->setActive(value);
    // False hides only the passed mark and leaves the buttons as they were.
    if (!value) return;
    if (m_LockedButton != nullptr) m_LockedButton->setActive(false);
    if (m_PlayButton != nullptr) m_PlayButton->setActive(false);
    if (m_ReplayButton != nullptr) m_ReplayButton->setActive(true);
}

void LevelItemUI::refreshBackground() {
    if (m_BGImage == nullptr) return;
    // Two flags give four looks. Both setters come through here, so they may be called in either
    // order.
    if (_isFirstLevelInChapter) {
        m_BGImage->setSprite(_isLocked ? m_FirstItemBGSpriteLocked : m_FirstItemBGSprite);
        m_BGImage->setColor(_isLocked ? firstItemLockedColor : firstItemColor);
    } else {
        m_BGImage->setSprite(_isLocked ? m_LockedBGSprite : m_UnlockedBGSprite);
        m_BGImage->setColor(_isLocked ? lockedColor : unlockedColor);
    }
}

void LevelItemUI::OnPlayLevelButtonClicked() {
    if (OnPlayLevelButtonClickedCallback)
        OnPlayLevelButtonClickedCallback(static_cast<std::int32_t>(_levelID));
}

void LevelItemUI::OnReplayLevelButtonClicked() {
    if (OnReplayLevelButtonClickedCallback)
        OnReplayLevelButtonClickedCallback(static_cast<std::int32_t>(_levelID));
}

}  // namespace Quenlit::Glyphwell::UI
