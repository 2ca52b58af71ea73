// The desktop audio backend (SDL2_mixer). Each playing AudioSource gets a mixer channel of its own;
// one-shot sounds take any free channel that no source holds. Clips load from WAV or OGG files
// through the engine's resources (paths below the assets root only), or from their generated
// samples, once, and stay loaded. Clips in a "music/" folder ("music/x.ogg", "audio/music/x.ogg")
// stream as music instead, one at a time, apart from the effect channels; only the tune playing
// stays loaded (its file and its decoder), the one before it is let go.
//
// Without an audio device (or with SDL's "dummy" driver failing to open) the backend prints one
// console warning and stays silent, so the game goes on without sound. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Resources.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine::sdl {

class SdlAudio final : public AudioBackend {
  public:
    // `resources` must outlive the backend.
    explicit SdlAudio(const Resources& resources);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False when no device could be opened: every call is then a no-op.
    bool hasDevice() const { return m_open; }

    void play(const AudioSource& source, const AudioClip& clip, double time) override;
    void stop(const AudioSource& source) override;
    void pause(const AudioSource& source, bool paused) override;
    void update(const AudioSource& source) override;
    void playOneShot(const AudioClip& clip, float volume) override;

    // Pauses or resumes everything (the app going to the background).
    void pauseAll(bool paused);
    // Tunes loaded now (diagnostics).
    std::size_t loadedMusic() const;

  private:
    struct Loaded {
        Mix_Chunk* chunk = nullptr;
        _Mix_Music* music = nullptr;
        std::vector<std::uint8_t> pcm;  // owns the samples of generated clips
        std::string file;               // owns the bytes music streams from
    };
    const Loaded* load(const AudioClip& clip);
    int channelFor(const AudioSource& source);
    int freeChannel();
    static bool isMusic(const AudioClip& clip);

    const Resources& m_resources;
    bool m_open = false;
    int m_channels = 0;
    std::map<std::string, Loaded> m_clips;
    std::map<const AudioSource*, int> m_sourceChannels;
    std::vector<Mix_Chunk*> m_channelOffsets;  // per channel: a chunk started mid-clip, freed after
    const AudioSource* m_musicSource = nullptr;
    int m_deviceRate = 44100;
    std::uint16_t m_deviceFormat = 0;
    int m_deviceChannels = 2;
};

}  // namespace engine::sdl
