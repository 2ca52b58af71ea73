#include "game/board/WheelKeyboard.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/board/LineDrawer.h"
#include "game/board/TextPreViewUI.h"

namespace Quenlit::Glyphwell::UI {

void WheelKeyboard::update() {
    if (lineDrawer == nullptr) return;
    engine::Input& input = engine().input();
    const bool banner = lineDrawer->BlockedOnlyByCompliment();
    if (!banner && !lineDrawer->AcceptsInput()) {
        // Under a dialog or a menu the keys are not meant for the level behind it.
        _held.clear();
        _dropping = false;
        return;
    }
    // Escape is the back key everywhere else; while a word is formed (or waits for the banner) it
    // only clears the word.
    if (input.backPressed()) {
        bool cleared = !_held.empty();
        _held.clear();
        _dropping = false;
        if (lineDrawer->HasWord()) {
            if (banner) {
                lineDrawer->DropWord();  // a typed word standing under the banner
                cleared = true;
            } else if (lineDrawer->ClearWord()) {
                cleared = true;
            }
        }
        if (cleared) input.consumeBack();
    }
    // Keys kept from the banner go first; a word they complete may raise the next banner, and
    // what follows then waits again, in order.
    while (!_held.empty() && lineDrawer->AcceptsInput()) {
        const char key = _held.front();
        _held.pop_front();
        play(key);
    }
    for (char key : input.keysDown()) {
        if (_held.empty() && lineDrawer->AcceptsInput())
            play(key);
        else if (lineDrawer->BlockedOnlyByCompliment())
            hold(key);
        // else: a word just played opened something over the wheel; the rest is not for it.
    }
}

void WheelKeyboard::hold(char key) {
    // Every word typed meanwhile is kept: a player going on at speed types the next word, and often
    // the one after, while the banner of the last one shows. Only whole words are ever played in:
    // a word that does not fit goes with the letters of it already kept, and the rest of it (up to
    // its Enter) is dropped as it comes, so no tail of a word is ever tried as a word of its own.
    if (_dropping) {
        if (key == '\n') _dropping = false;
        return;
    }
    if (_held.size() >= kMaxHeldKeys) {
        while (!_held.empty() && _held.back() != '\n') _held.pop_back();
        _dropping = key != '\n';
        return;
    }
    _held.push_back(key);
}

void WheelKeyboard::play(char key) {
    if (key >= 'A' && key <= 'Z') {
        if (!lineDrawer->TypeLetter(key)) refuse();
    } else if (key == '\b') {
        lineDrawer->EraseLetter();
    } else if (key == '\n') {
        lineDrawer->SubmitWord();
    } else if (key == ' ') {
        // The shuffle moves letters between slots: a word half typed would change under the
        // player, so it goes, as it does when the shuffle button is pressed with the mouse.
        lineDrawer->ClearWord();
        if (shuffleButton != nullptr) shuffleButton->click();
    } else if (key == HINT_KEY || key == engine::Input::KeyTab) {
        if (hintButton != nullptr) hintButton->click();
    }
}

void WheelKeyboard::refuse() {
    ++refusedLetters;
    engine::GameObject* target = nullptr;
    if (textPreview != nullptr && textPreview->content != nullptr && !textPreview->GetText().empty() &&
        textPreview->content->activeInHierarchy())
        target = textPreview->content;
    else
        target = wheelCentre;
    if (target == nullptr) return;
    // A shake still running is put back home first, so repeated refusals never walk the target off.
    if (_shake) {
        _shake->kill();
        _shake.reset();
        if (_shaken != nullptr) _shaken->setAnchoredPosition(_shakenHome);
    }
    _shaken = &target->transform();
    _shakenHome = _shaken->anchoredPosition();
    _shake = engine::punchPosition(*_shaken, {refuseShake, 0}, refuseSeconds, 10, 1);
}

}  // namespace Quenlit::Glyphwell::UI
