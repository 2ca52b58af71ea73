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
    // Escape is the back key everywhere else; while a word is formed it only clears the word.
    if (input.backPressed() && lineDrawer->HasWord() && lineDrawer->ClearWord()) input.consumeBack();
    for (char key : input.keysDown()) {
        if (!lineDrawer->AcceptsInput()) return;  // a banner or an overlay: keys are ignored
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
