// The background-music player: one clip at a time on a music source of its own. The source's
// settings (looping, volume) are scene data: the scene puts a BGMusic with its source on an object;
// brought up on demand instead, it makes a looping source on its own object.
//
// Which tune plays when (splash, main menu, in-game screen, the settings' switch) is the game's
// rule, kept in GameMusic. Main thread only.
#pragma once

#include <string>

#include "anvil/common/core/SingletonBehaviour.h"
#include "engine/Audio.h"

namespace Quenlit::Glyphwell::Utilities {

class BGMusic : public Anvil::Common::Core::SingletonBehaviour<BGMusic> {
  public:
    BGMusic() = default;
    explicit BGMusic(engine::AudioSource* source) : m_AudioSource(source) {}

    // Stops the music, puts `clip` on the source and plays it from its start.
    void PlayBGMusic(const engine::AudioClipPtr& clip);
    void StopBGMusic();
    // The name of the clip on the music source while it plays (or is paused with the app), else
    // the empty text: a tune that was stopped is not "currently playing", so showing the menu with
    // music on starts it again.
    std::string GetCurrentlyPlayingBGMusic() const;

    engine::AudioSource* AudioSource() const { return m_AudioSource; }
    void initialize() override;

  private:
    void _ensureSource();
    engine::AudioSource* m_AudioSource = nullptr;
};

}  // namespace Quenlit::Glyphwell::Utilities
