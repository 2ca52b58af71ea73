// The word card: a small card with the meaning of a found word, its part of speech (and the word it is a
// form of) and its gloss, each one text. A tap on a found word of the grid or of the found-words dialog
// opens it (FoundWordTap), and so does F2 for the last word found in the level; a tap on the same word
// again closes it.
//
// It is a dialog without a blocker: it catches no touch but its close mark and is not among what holds
// the wheel (InGameScreen::IsInputBlocked), so it blocks nothing. A tap anywhere closes it, and the
// tap still reaches what it was meant for (the hint, another found word, the wheel); so do the back key
// and the close mark. Over the grid it never covers the wheel while a word is being formed: it closes as
// soon as a word is started (by the pointer or by keys), and when the level or the dialog it belongs to
// goes, or anything opens over the level. The player's switch in Settings turns the cards off (on at
// first; kept in the local store). The scene lays it out (m_Layout), again whenever the window or
// the grid under it changes size while it is up (beside the word's new place); the texts are its own.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/meanings/MeaningsTable.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class CollectedWordsUI;
class InGameScreen;
class LineDrawer;
class WordRegion;

class WordCardUI : public DialogUI {
  public:
    // Over the grid (a word of the level, in its zone of the screen), or in the middle of the window
    // (a word of the found-words dialog).
    enum class Placement { OverGrid, Centre };

    static WordCardUI* Instance() { return s_instance; }

    // Set with the scene.
    engine::ui::Text* m_WordText = nullptr;
    engine::ui::Text* m_PartOfSpeechText = nullptr;
    engine::ui::Text* m_GlossText = nullptr;
    engine::ui::Button* m_CloseButton = nullptr;
    WordRegion* m_Grid = nullptr;
    LineDrawer* m_LineDrawer = nullptr;
    InGameScreen* m_InGameScreen = nullptr;
    CollectedWordsUI* m_FoundWordsDialog = nullptr;
    // Fits the card round its texts and places it (beside `near`, the world rectangle of the word
    // tapped, when given); run after the texts are set.
    std::function<void(Placement, std::optional<engine::Rect> near)> m_Layout;

    // The texts of a card without a meaning.
    std::string noMeaningText = "This word is not in the game's dictionary.";

    // Shows the card for the word; false (nothing shown) while the cards are switched off.
    bool ShowWord(std::string_view word, Placement where, std::optional<engine::Rect> near = std::nullopt);
    // A tap on a found word: its card, unless the press of this tap just closed the card of that same
    // word (a second tap on a word closes its card).
    void Tapped(std::string_view word, Placement where, std::optional<engine::Rect> near = std::nullopt);
    void Hide() override;
    using UIBase::Hide;
    void OnBackButtonPressed() override { Hide(); }
    void OnCloseButtonClicked();

    // The word on the card (upper case), and where it stands.
    const std::string& Word() const { return _word; }
    Placement CurrentPlacement() const { return _placement; }
    // The word found last in the level on the board (the grid or the bonus box); F2 shows it.
    const std::string& LastFoundWord() const { return _lastFound; }

    // The player's switch (on unless switched off; read once from the local store).
    static bool CardsOn();
    static void CardsOn(bool on);

    // What the card's texts say of a meaning: "noun", "noun, a form of cat", "noun, short for
    // microfiche"; the gloss, or "1. ...\n2. ..." for two senses.
    static std::string PartOfSpeechLine(const WordMeaning& meaning);
    static std::string GlossText(const WordMeaning& meaning);
    // Text broken into lines no wider than `width` in the style of `text` (its font and size), at
    // spaces (a word wider than that keeps a line of its own); and text cut to one such line, at a
    // word, with an ellipsis.
    static std::string WrapLines(const engine::ui::Text& text, std::string_view value, float width);
    static std::string FitLine(const engine::ui::Text& text, std::string_view value, float width);

    std::string_view typeName() const override { return "WordCardUI"; }

  protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

  private:
    // Sets the gloss as written and runs the scene's layout, remembering what it was laid out for.
    void layOut(std::optional<engine::Rect> near);
    // Where the word of the card stands now: its line of the grid, else where it was tapped.
    std::optional<engine::Rect> wordRect() const;
    engine::Rect gridRect() const;
    bool shouldClose() const;
    void trackFoundWords();
    void onF2();

    std::string _word;
    std::string _gloss;  // unbroken (the layout breaks it into lines)
    Placement _placement = Placement::OverGrid;
    std::optional<engine::Rect> _near;
    // The window and the grid the card was laid out in.
    engine::Rect _laidOutWindow, _laidOutGrid;
    bool _hiding = false;
    std::int64_t _shownFrame = -1;
    // The frame of the last press, the press that closed the card and the word it showed then.
    std::int64_t _lastPressFrame = -1;
    std::int64_t _closedFrame = -2;
    std::string _closedWord;
    // What the grid and the bonus box held on the frame before, to tell which word was found last.
    std::vector<std::string> _lineAnswers;
    std::vector<bool> _lineShown;
    std::size_t _bonusWords = 0;
    std::string _lastFound;

    static inline WordCardUI* s_instance = nullptr;
};

}  // namespace Quenlit::Glyphwell::UI
