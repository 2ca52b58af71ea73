/*
 * Runs one word card: opening it fills in the texts from the meanings table, hands the placing to
 * the scene's layout callback and shows the dialog. Each update first lets a new press close the
 * card, then closes it if its surroundings no longer allow it, then notes newly found words, and
 * last answers F2. lateUpdate lays the card out again when the window or grid rectangle differs
 * from the one recorded. The on/off switch is a process-wide cached setting backed by the local
 * store, and ShowWord consults it before anything else. Frame numbers tie presses, openings and
 * closings together, so one press doesn't both close and reopen a card.
 */
#include "game/ui/WordCardUI.h"

#include <algorithm>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/storage/StorageManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "game/board/BonusWord.h"
#include "game/board/LineDrawer.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/meanings/WordMeanings.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/CollectedWordsUI.h"
#include "game/ui/InGameScreen.h"

namespace Quenlit::Glyphwell::UI {

using Anvil::Common::Utilities::Storage::ReturnCode;
using Anvil::Common::Utilities::Storage::StorageManager;

namespace {

// Beside the settings record, which keeps the three switches it always had.
constexpr const char* kSettingsSection = "settings";
constexpr const char* kCardsKey = "wordcards";

// -1 unknown (not read yet), 0 off, 1 on.
int& cardsSetting() {
    static int setting = -1;
    return setting;
}

// Only the bytes a to z change, so "cat's" becomes "CAT'S" and the bytes of an accented UTF-8
// letter pass through untouched. The card's word is kept in this form, and wordRect() finds it on
// the grid only if the line's Answer() is in the same form.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

bool WordCardUI::CardsOn() {
    // The static initialiser registers the reset hook once, on the first call. The hook puts the
    // setting back to -1, so the next call after a process reset reads the store again.
    static const bool resetRegistered = [] {
        Anvil::Common::Core::registerProcessReset([] { cardsSetting() = -1; });
        return true;
    }();
    (void)resetRegistered;
    int& setting = cardsSetting();
    if (setting < 0) {
        std::string stored;
        // Only a successful read of exactly "off" gives 0. A missing key, a failed read or any
        // other text gives 1, which is what makes the cards on by default.
        setting = StorageManager::Local().get(kSettingsSection, kCardsKey, stored) == ReturnCode::OK &&
                          stored == "off"
                      ? 0
                      : 1;
    }
    return setting == 1;
}

void WordCardUI::CardsOn(bool on) {
    // Setting the cached value directly means CardsOn() answers with the new choice at once,
    // without reading the store again.
    cardsSetting() = on ? 1 : 0;
    StorageManager::Local().set(kSettingsSection, kCardsKey, std::string_view(on ? "on" : "off"));
    if (!on && s_instance != nullptr) s_instance->Hide();
}

std::string WordCardUI::PartOfSpeechLine(const WordMeaning& m) {
    std::string line(m.partOfSpeech);
    switch (m.relation) {
        case MeaningRelation::Form:
            return line + ", a form of " + std::string(m.lemma);
        case MeaningRelation::Short:
            return line + ", short for " + std::string(m.lemma);
        case MeaningRelation::Spelling:
            return line + ", a spelling of " + std::string(m.lemma);
        // These two relations name no lemma on the card, so the line stays the bare part of
        // speech.
        case MeaningRelation::Same:
        case MeaningRelation::None:
            break;
    }
    return line;
}

std::string WordCardUI::GlossText(const WordMeaning& m) {
    if (m.glossCount <= 1) return std::string(m.glosses[0]);
    return "1. " + std::string(m.glosses[0]) + "\n2. " + std::string(m.glosses[1]);
}

namespace {
float measured(const engine::ui::Text& style, std::string_view text) {
    return style.engine().fontMetrics().measure(text, style.font(), style.fontSize()).x;
}
}  // namespace

// Greedy wrapping: each paragraph between newlines is filled word by word, and a line is broken
// off when the next word would make it wider than `width`. If "red cat" fits but "red cat sat"
// doesn't, the result is "red cat\nsat".
std::string WordCardUI::WrapLines(const engine::ui::Text& style, std::string_view value, float width) {
    std::string out;
    std::size_t start = 0;
    // `<=` rather than `<` lets an empty last paragraph through: for "a\n" the second round starts
    // at 2, the size, adds nothing and stops, so the closing newline survives.
    while (start <= value.size()) {
        // find() gives npos when no newline is left; min() turns that into the end of the text.
        // The search for spaces below does the same.
        const std::size_t end = std::min(value.find('\n', start), value.size());
        const std::string_view paragraph = value.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string_view word = paragraph.substr(at, space - at);
            const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // The check for an empty line keeps a single word wider than `width` on its own line
            // instead of putting a blank line before it.
            if (!line.empty() && measured(style, candidate) > width) {
                out += line + "\n";
                line = std::string(word);
            } else {
                line = candidate;
            }
            at = space + 1;
        }
        out += line;
        if (end >= value.size()) break;
        out += "\n";
        start = end + 1;
    }
    return out;
}

// Drops words from the end until the rest plus the ellipsis fits. With "cut, as grass" and room
// for little more than "cut", the head goes to "cut, as", then to "cut,", loses its comma and
// gives "cut…". Text whose first word doesn't fit, or that has no space to cut at, comes back as
// the ellipsis alone.
std::string WordCardUI::FitLine(const engine::ui::Text& style, std::string_view value, float width) {
    if (measured(style, value) <= width) return std::string(value);
    const std::string ellipsis = "\xE2\x80\xA6";
    std::string_view head = value;
    while (!head.empty()) {
        const std::size_t space = head.rfind(' ');
        head = space == std::string_view::npos ? std::string_view() : head.substr(0, space);
        while (!head.empty() &&
               (head.back() == ',' || head.back() == ';' || head.back() == ':' || head.back() == ' '))
            head.remove_suffix(1);
        if (!head.empty() && measured(style, std::string(head) + ellipsis) <= width)
            return std::string(head) + ellipsis;
    }
    return ellipsis;
}

void WordCardUI::awake() {
    s_instance = this;
}

void WordCardUI::onDestroy() {
    // A newer card may have taken over s_instance in its awake(), so it is cleared only while it
    // still points here.
    if (s_instance == this) s_instance = nullptr;
    DialogUI::onDestroy();
}

bool WordCardUI::ShowWord(std::string_view word, Placement where, std::optional<engine::Rect> near) {
    if (!CardsOn() || word.empty()) return false;
    _word = upper(word);
    _placement = where;
    const auto meaning = WordMeanings::Shared().Find(_word);
    // Both steps matter: a word may be absent from the table, or be found with an entry that has
    // no meaning. Either way the card still opens, with noMeaningText as its gloss and the part of
    // speech hidden.
    const bool known = meaning && meaning->HasMeaning();
    if (m_WordText != nullptr) m_WordText->setText(_word);
    if (m_PartOfSpeechText != nullptr) {
        m_PartOfSpeechText->setText(known ? PartOfSpeechLine(*meaning) : std::string());
        m_PartOfSpeechText->gameObject().setActive(known);
    }
    _gloss = known ? GlossText(*meaning) : noMeaningText;
    layOut(near);
    // A card already standing just changes its texts, without a second entry in the back-button
    // stack. One on its way out counts as closed and is shown anew.
    if (!IsShown() || _hiding) {
        BackButtonHandler::PushToBackButtonStack(this);
        ShowDialog();
    }
    _hiding = false;
    if (m_CloseButton != nullptr) m_CloseButton->setInteractable(true);
    // update() compares against this frame, so the press that opened the card can't also close it.
    _shownFrame = engine().time().frameCount();
    PlaySound("click-soft");
    return true;
}

void WordCardUI::layOut(std::optional<engine::Rect> near) {
    _near = near;
    // The unbroken gloss is set again before every layout, so line breaks made for an earlier
    // width don't carry over into the new one.
    if (m_GlossText != nullptr) m_GlossText->setText(_gloss);
    if (m_Layout) m_Layout(_placement, near);
    _laidOutWindow = engine().canvas().visibleRect();
    _laidOutGrid = gridRect();
}

engine::Rect WordCardUI::gridRect() const {
    if (m_Grid == nullptr) return {};
    const engine::RectTransform& rt = m_Grid->rt != nullptr ? *m_Grid->rt : m_Grid->gameObject().transform();
    return rt.worldRect();
}

std::optional<engine::Rect> WordCardUI::wordRect() const {
    // A card in the centre belongs to the dialog's word, so the grid isn't searched even if it
    // holds the same word.
    if (_placement == Placement::OverGrid && m_Grid != nullptr)
        for (const LineWord* line : m_Grid->lines)
            if (line != nullptr && line->IsShown() && line->Answer() == _word)
                return line->gameObject().transform().worldRect();
    return _near;
}

void WordCardUI::lateUpdate() {
    // A window resized (or turned) with the card up: the grid moves and scales, and the card is laid
    // out again beside the word, inside the new window.
    if (!IsShown() || _hiding) return;
    if (engine().canvas().visibleRect() == _laidOutWindow && gridRect() == _laidOutGrid) return;
    layOut(wordRect());
}

void WordCardUI::Tapped(std::string_view word, Placement where, std::optional<engine::Rect> near) {
    // If a press in frame 100 closes the card for CAT, both frame fields hold 100, and the tap on
    // "cat" from that press is ignored. A press in frame 130 moves only _lastPressFrame, so that
    // tap opens the card. The starting values -1 and -2 differ, so nothing is ignored before the
    // first close.
    if (_closedFrame == _lastPressFrame && upper(word) == _closedWord) return;
    ShowWord(word, where, near);
}

void WordCardUI::Hide() {
    if (!IsShown() || _hiding) return;
    _hiding = true;
    // Going, the card takes no key: an Enter typed after the letters that closed it plays the word on
    // the wheel rather than pressing the close mark of a card on its way out.
    if (m_CloseButton != nullptr) m_CloseButton->setInteractable(false);
    // _hiding guards against a second Hide() while the card is going. It is cleared by this
    // callback, or earlier by ShowWord() if the card is brought back.
    HideDialog([this] { _hiding = false; });
}

void WordCardUI::OnCloseButtonClicked() {
    Hide();
}

bool WordCardUI::shouldClose() const {
    if (_placement == Placement::Centre) {
        // The dialog leaves the back-key stack as soon as it starts to hide: the card goes with it.
        if (m_FoundWordsDialog == nullptr || !m_FoundWordsDialog->IsShown()) return true;
        // IsShown() can still be true while the dialog is hiding, so its place in the stack is
        // checked as well.
        const auto& stack = BackButtonHandler::Stack();
        return std::find(stack.begin(), stack.end(), m_FoundWordsDialog) == stack.end();
    }
    if (m_InGameScreen == nullptr || !m_InGameScreen->IsShown()) return true;
    // A word being formed: the card must not stand over the wheel while the player spells.
    if (m_LineDrawer != nullptr && (m_LineDrawer->HasWord() || m_LineDrawer->isDragging)) return true;
    // Something opened over the level (a dialog, a menu, the level-clear banner, the curtain).
    return m_InGameScreen->IsInputBlocked() &&
           (m_LineDrawer == nullptr || !m_LineDrawer->BlockedOnlyByCompliment());
}

void WordCardUI::update() {
    const engine::Input& input = engine().input();
    const std::int64_t frame = engine().time().frameCount();
    if (input.pointerDown()) {
        _lastPressFrame = frame;
        // A tap anywhere closes the card (not the press that opened it, in the frame it opened).
        if (IsShown() && !_hiding && frame > _shownFrame) {
            _closedFrame = frame;
            _closedWord = _word;
            Hide();
        }
    }
    if (IsShown() && !_hiding && shouldClose()) Hide();
    // Runs before the keys are read, so F2 sees a word that was noticed in this same frame.
    trackFoundWords();
    for (char key : input.keysDown())
        if (key == engine::Input::kF2) onF2();
}

void WordCardUI::onF2() {
    if (IsShown() && !_hiding) {
        Hide();
        return;
    }
    if (m_InGameScreen == nullptr || !m_InGameScreen->IsShown()) return;
    if (m_InGameScreen->IsInputBlocked()) return;
    std::string word = _lastFound;
    // Nothing found since the level opened (a level resumed): its last filled line.
    if (word.empty() && m_Grid != nullptr)
        for (const LineWord* line : m_Grid->lines)
            if (line->IsShown()) word = line->Answer();
    if (word.empty()) return;
    // Stays empty for a word that isn't on the grid, such as a bonus word; the layout then gets no
    // rectangle to stand beside.
    std::optional<engine::Rect> near;
    if (m_Grid != nullptr)
        for (const LineWord* line : m_Grid->lines)
            if (line->IsShown() && line->Answer() == word) near = line->gameObject().transform().worldRect();
    ShowWord(word, Placement::OverGrid, near);
}

void WordCardUI::trackFoundWords() {
    if (m_Grid == nullptr) return;
    const std::vector<LineWord*>& lines = m_Grid->lines;
    const BonusWord* box = BonusWord::Instance();
    const std::size_t bonusWords = box != nullptr ? box->extraWords.size() : 0;
    // The level counts as the same while the lines give the same answers in the same order and the
    // bonus box hasn't shrunk. Comparing sizes first keeps the index into _lineAnswers in range.
    bool sameLevel = lines.size() == _lineAnswers.size() && bonusWords >= _bonusWords;
    for (std::size_t i = 0; sameLevel && i < lines.size(); ++i)
        sameLevel = lines[i]->Answer() == _lineAnswers[i];
    if (!sameLevel) {
        // Another level on the board: what it shows filled was found before.
        _lineAnswers.clear();
        _lineShown.clear();
        for (const LineWord* line : lines) {
            _lineAnswers.push_back(line->Answer());
            _lineShown.push_back(line->IsShown());
        }
        _bonusWords = bonusWords;
        _lastFound.clear();
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool shown = lines[i]->IsShown();
        // Only a change from hidden to shown counts as a find. If several lines appear in one
        // frame, the last in grid order wins.
        if (shown && !_lineShown[i]) _lastFound = _lineAnswers[i];
        _lineShown[i] = shown;  // a level played again starts empty
    }
    // A count going from 3 to 4 makes the box's newest entry the last found word, ahead of a grid
    // line filled in the same frame. A count above the stored one also means `box` isn't null.
    if (bonusWords > _bonusWords) {
        _bonusWords = bonusWords;
        _lastFound = box->extraWords.back();
    }
}

}  // namespace Quenlit::Glyphwell::UI
