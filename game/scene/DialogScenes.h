// Scene builders of the dialogs, in the shared look (ScreenKit.h): the message dialog, the settings,
// the in-game options, the paged tutorial, the rating dialog and the other-games pages. Each is a
// paper panel that scales in over a darkening blocker; buttons are named after their callbacks
// ("SettingsButton", "HowToPlayButton", ...), so scripts and tests can press them by name.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class InGameOptionsUI;
class MessageDialogUI;
class OtherGamesUI;
class RatingDialogUI;
class SettingsScreenUI;
class TutorialScreenUI;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell::Scene {

struct DialogLook {
    ScreenPalette palette;
    engine::Vector2 messageSize{900, 640};
    // The settings and the in-game options are as tall as what they hold: their buttons stand in a
    // column under the title (and the switches), and the panel ends `dialogFooter` below it.
    float settingsWidth = 900;
    float optionsWidth = 760;
    float optionsHeader = 190;  // the panel's top to its first button
    float dialogFooter = 70;
    float optionsButtonGap = 40;
    float settingsButtonGap = 30;
    engine::Vector2 tutorialSize{920, 1320};
    std::string tutorialFinishText = "GOT IT";
    float tutorialFinishWidth = 240;
    engine::Vector2 ratingSize{880, 760};
    engine::Vector2 otherGamesSize{900, 1260};
    engine::Color switchOff = engine::Color::hex(0xC9C2D6FF);

    struct Page {
        std::string title;
        std::string text;
    };
    std::vector<Page> tutorialPages = {
        {"Spell a word", "Slide your finger across the letters of the wheel to spell a word, then let go."},
        {"Fill the grid",
         "A word that fits an empty row flies into the grid. Fill every row to clear the level."},
        {"Hint and shuffle",
         "A hint reveals one letter for a few coins. Shuffle turns the wheel to show new words."},
        {"Bonus words",
         "Real words that are not in the grid are bonus words. Collect enough of them to win coins."},
        {"Play with the keyboard",
         "Type a word's letters and press Enter. Backspace takes one back, Esc clears the word, Space "
         "shuffles and Tab buys a hint."},
    };
    struct Game {
        std::string name;
        std::string tagline;
        std::uint32_t icon;
        engine::Color colour;
    };
    std::vector<Game> otherGames = {
        {"Marlow", "Sail a paper boat through a hundred calm puzzles.", 0xE502,
         engine::Color::hex(0x4A90D9FF)},
        {"Kestrel", "Glide over the hills and collect every feather.", 0xE00B,
         engine::Color::hex(0x52B86AFF)},
        {"Tansy", "Grow a garden one colourful tile at a time.", 0xE545, engine::Color::hex(0xD46FB5FF)},
    };
};

class DialogScenes {
  public:
    static UI::MessageDialogUI* BuildMessageDialog(engine::Engine& e, engine::GameObject* parent,
                                                   const DialogLook& look = {});
    static UI::SettingsScreenUI* BuildSettings(engine::Engine& e, engine::GameObject* parent,
                                               const DialogLook& look = {});
    static UI::InGameOptionsUI* BuildInGameOptions(engine::Engine& e, engine::GameObject* parent,
                                                   const DialogLook& look = {});
    static UI::TutorialScreenUI* BuildTutorial(engine::Engine& e, engine::GameObject* parent,
                                               const DialogLook& look = {});
    static UI::RatingDialogUI* BuildRating(engine::Engine& e, engine::GameObject* parent,
                                           const DialogLook& look = {});
    static UI::OtherGamesUI* BuildOtherGames(engine::Engine& e, engine::GameObject* parent,
                                             const DialogLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
