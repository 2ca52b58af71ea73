/*
 * Picks a clip name for the screen being shown and hands the clip to BGMusic, provided the
 * player's Music setting is on. Both the setting and the clips are read through the game
 * controller.
 */
#include "game/services/GameMusic.h"

#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/services/BGMusic.h"

namespace Quenlit::Glyphwell::GameMusic {

using Utilities::BGMusic;

namespace {

bool musicOn() {
    return GameBehaviour::HasInstance() && GameBehaviour::Instance()->SettingsData().Music();
}

void play(const char* name) {
    GameResources* resources =
        GameBehaviour::HasInstance() ? GameBehaviour::Instance()->Resources() : nullptr;
    if (resources == nullptr) return;
    // The clip is looked up before the player is touched, so an unknown name leaves the current
    // tune running.
    if (engine::AudioClipPtr clip = resources->Audio(name)) BGMusic::Instance()->PlayBGMusic(clip);
}

}  // namespace

void OnSplashShown() {
    if (musicOn()) play(MAIN_MENU_MUSIC);
}

void OnMainMenuShown() {
    if (!musicOn()) return;
    if (BGMusic::Instance()->GetCurrentlyPlayingBGMusic() == MAIN_MENU_MUSIC) return;
    play(MAIN_MENU_MUSIC);
}

void OnInGameScreenShown() {
    if (musicOn()) play(IN_GAME_MUSIC);
}

void OnMusicSettingChanged(bool mainMenuShown, bool inGameScreenShown) {
    if (!musicOn()) {
        // The check avoids bringing up a player merely to stop it.
        if (BGMusic::HasInstance()) BGMusic::Instance()->StopBGMusic();
        return;
    }
    if (mainMenuShown)
        play(MAIN_MENU_MUSIC);
    else if (inGameScreenShown)
        play(IN_GAME_MUSIC);
}

}  // namespace Quenlit::Glyphwell::GameMusic
