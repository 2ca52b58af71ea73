// The word card's scene: the card (a paper panel with the word, its part of speech, its gloss and a
// close mark, fitted round its texts, over the grid's zone or in the middle of the window), what makes
// found words tappable (a button on the grid's word line template and on the found-words dialog's row
// template, the rows with a small book mark), and the level-clear banner's word-of-the-level line.
// Every figure, size and colour lives in WordCardLook. Main thread only.
#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/scene/InGameScene.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class CollectedWordsUI;
class LevelClearUI;
class WordCardUI;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell::Scene {

struct WordCardLook {
    ScreenPalette palette;
    // The card: its width, the room round its texts, the gaps between them.
    float width = 860;
    float centreWidth = 780;  // over the found-words dialog
    float padding = 48;
    float gap = 12;
    float glossGap = 22;  // between the part of speech and the gloss
    float closeSize = 90;
    engine::Color rim = engine::Color::hex(0xF28C38B0);  // the accent, a little faded
    float rimWidth = 5;
    float wordSize = 64;          // a dialog title's
    float partOfSpeechSize = 36;  // between the captions and the body
    float glossSize = 42;
    float glossLineSpacing = 1.0f;
    float wrapSlack = 28;  // lines are broken this much short of the width
    // How far the card keeps from the edges of its zone (the grid's) or of the window, and from the
    // window's top over the grid (the top bar's band).
    float margin = 24;
    float topBarReserve = 190;
    // The found-words dialog's rows: a book at their right end, a sign they open a card.
    float rowMarkSize = 44;
    float rowMarkInset = 64;
    // The level-clear banner's line, under its plates (offset from the banner's centre).
    engine::Vector2 wordOfTheLevelOffset{0, -360};
    engine::Vector2 wordOfTheLevelSize{1040, 92};
    float wordOfTheLevelTextSize = 34;
    int wordOfTheLevelAboveSize = 20;        // word-list sizes: 10 and 20 are the common words
    double wordOfTheLevelHoldSeconds = 1.5;  // the banner stays this much longer to be read
};

class WordCardScene {
  public:
    // Builds the card under `parent` (drawn where it is built: above what came before) and wires it
    // to the in-game screen's grid, wheel and screen, the found-words dialog's rows and the banner.
    static UI::WordCardUI* Build(engine::Engine& engine, engine::GameObject* parent, const WordCardLook& look,
                                 const InGameSceneObjects& inGame, UI::CollectedWordsUI* foundWords,
                                 UI::LevelClearUI* levelClear);
};

}  // namespace Quenlit::Glyphwell::Scene
