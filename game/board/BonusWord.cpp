/*
 * Takes a bonus word from check to landing: ProcessWord() turns away repeats and records a new
 * word at once, the next update() starts its flight, and land() refreshes the prize look.
 * Recording therefore never waits for the animation; only the panels and the ready sound do. A
 * level load refreshes the same look silently. The two tween handles are shared by all flights, so
 * a new one can cut off the last.
 */
#include "game/board/BonusWord.h"

#include <algorithm>

#include "engine/tween/TweenShortcuts.h"
#include "game/board/BoardSeams.h"
#include "game/board/TextPreViewUI.h"
#include "game/controller/GameBehaviour.h"
#include "game/level/GameLevelLoader.h"

namespace Quenlit::Glyphwell::UI {

void BonusWord::awake() {
    s_instance = this;
    if (flyText != nullptr) flyText->gameObject().setActive(false);
}

void BonusWord::onDestroy() {
    if (_move) _move->kill();
    if (_fade) _fade->kill();
    // A newer box may have taken the slot in awake(); destroying an older one must leave it there.
    if (s_instance == this) s_instance = nullptr;
}

void BonusWord::Load(const std::vector<std::string>& a_lstExtraWords) {
    extraWords = a_lstExtraWords;
    UpdatePrizeAvailable(true);
}

void BonusWord::ProcessWord(const std::string& word) {
    IBoardServices& services = BoardSeams::Get();
    const bool known = std::find(extraWords.begin(), extraWords.end(), word) != extraWords.end();
    // Whether the level's bonus words are all found is asked of the level on the board: asking it of
    // the player's highest level would turn away new words of a replayed level as "already found".
    const std::int32_t level = GameBehaviour::HasInstance() ? GameBehaviour::Instance()->m_iCurrentLevel : 0;
    if (known || GameLevelLoader::Instance()->IsAllBonusWordCollectedForLevel(level)) {
        services.PlaySound("word-already-found", false);
        services.ShowToast("You've already discovered this bonus word!");
        return;
    }
    _pendingFlight = true;  // the flight starts on the next frame
    if (flyLabel != nullptr) flyLabel->setText(word);
    // Added before the list is handed on, so OnBonusWordDetected() gets the new word too, and the
    // same word sent again takes the already-found path.
    extraWords.push_back(word);
    services.PlaySound("hidden-word-found", false);
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->OnBonusWordDetected(extraWords, 1);
}

void BonusWord::update() {
    // A flag, not a count: two new words in one frame are both recorded but share one flight,
    // which shows the later word.
    if (!_pendingFlight) return;
    _pendingFlight = false;
    startFlight();
}

void BonusWord::startFlight() {
    if (flyText == nullptr || beginPoint == nullptr || endPoint == nullptr) {
        land();
        return;
    }
    // A word that comes during a flight or its fade-out starts over from beginPoint. The old fade
    // has to stop, as its completion would hide the text during the new flight.
    if (_move) _move->kill();
    if (_fade) _fade->kill();
    _flying = true;
    flyText->gameObject().setActive(true);
    if (flyGroup != nullptr) {
        flyGroup->setAlpha(0);
        _fade = engine::fadeTo(*flyGroup, 1.0f, fadeInSeconds);
        _fade->setEase(engine::Ease::OutQuad);
    }
    const engine::Vector2 scale =
        textPreview != nullptr ? textPreview->TextWorldScale() : engine::Vector2{1, 1};
    engine::GameObject* parent = flyText->gameObject().parent();
    const engine::Vector2 parentScale =
        parent != nullptr ? parent->transform().lossyScale() : engine::Vector2{1, 1};
    // Divides out the parent's scale so the word has the preview's world size: 0.5 under a parent
    // of 0.25 gives a local 2. The floor of 1e-6 keeps a zero parent scale from dividing by zero.
    flyText->setLocalScale(engine::Vector3{scale.x / std::max(parentScale.x, 1e-6f),
                                           scale.y / std::max(parentScale.y, 1e-6f), 1});
    flyText->setPosition(beginPoint->position());
    _move = engine::moveTo(*flyText, endPoint->position(), flySeconds);
    _move->setEase(engine::Ease::InOutQuad);
    _move->setTarget(&gameObject());
    _move->onComplete([this] { land(); });
}

void BonusWord::land() {
    if (flyGroup != nullptr && flyText != nullptr) {
        if (_fade) _fade->kill();
        _fade = engine::fadeTo(*flyGroup, 0.0f, fadeOutSeconds);
        _fade->setTarget(&gameObject());
        _fade->onComplete([this] {
            _flying = false;
            flyText->gameObject().setActive(false);
        });
    } else {
        _flying = false;
    }
    UpdatePrizeAvailable(false);
}

void BonusWord::UpdatePrizeAvailable(bool a_bSilent) {
    bool ready = false;
    if (GameBehaviour::HasInstance()) {
        GameBehaviour* game = GameBehaviour::Instance();
        // Reaching the target is enough: with a target of 5, a count of 5 is ready and 4 is not.
        // With no game present the look stays "not ready".
        ready = game->GetDetectedBonusWordCount() >= game->GetBonusWordsTargetWords();
    }
    SetPrizeAvailable(ready, a_bSilent);
}

void BonusWord::SetPrizeAvailable(bool a_bFlag, bool a_bSilent) {
    _prizeAvailable = a_bFlag;
    if (m_PrizeAvailablePanel != nullptr) m_PrizeAvailablePanel->setActive(a_bFlag);
    if (m_PrizeUnavailablePanel != nullptr) m_PrizeUnavailablePanel->setActive(!a_bFlag);
    if (a_bFlag && !a_bSilent) BoardSeams::Get().PlaySound("hidden-words-prize-available", false);
}

}  // namespace Quenlit::Glyphwell::UI
