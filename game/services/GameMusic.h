// When the background music plays: the game's rules over BGMusic, for the screens to call.
//   - the splash screen starts "MainMenu-Music";
//   - the main menu starts "MainMenu-Music" unless it already plays, so coming back to the menu
//     does not restart the tune;
//   - the in-game screen starts "InGame-Music" from its beginning, even if it already plays;
//   - the settings' music switch: on starts the tune of the screen that is up (the main menu's,
//     else the in-game screen's, else none); off stops the music.
// All but the switch-off do nothing while the player's Music setting is off. The clips come from
// the game's audio list (GameResources); a missing clip or controller plays nothing.
#pragma once

namespace Quenlit::Glyphwell::GameMusic {

inline constexpr const char* MAIN_MENU_MUSIC = "MainMenu-Music";
inline constexpr const char* IN_GAME_MUSIC = "InGame-Music";

void OnSplashShown();
void OnMainMenuShown();
void OnInGameScreenShown();
// Call after storing the switch's state in the settings (and save them after).
void OnMusicSettingChanged(bool mainMenuShown, bool inGameScreenShown);

}  // namespace Quenlit::Glyphwell::GameMusic
