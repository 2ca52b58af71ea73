/*
 * Plays the engine's audio sources and one-shot sounds through SDL_mixer. A play request first
 * turns the clip into a cached chunk or music stream, then starts it on the single music slot or
 * on a mixer channel. A source keeps its channel from its first effect until it is stopped, and
 * later pause and volume calls find it through that mapping. The cache owns the sample memory that
 * chunks and streams point into, so playback has to be halted before anything is freed. If the
 * device does not open, the playback calls return at once.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/Console.h"

namespace engine::sdl {
namespace {

constexpr int kInitialChannels = 32;

// Maps a 0 to 1 volume onto the mixer's 0 to 128 steps, clamping first: 0.5 gives 64 and 1.7 gives
// 128. Mute wins over the volume.
int mixVolume(const AudioSource& s) {
    if (s.mute()) return 0;
    return static_cast<int>(std::lround(std::clamp(s.volume(), 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A generated clip's identity: its name and a digest of its samples (clips are shared and immutable,
// but two generated clips may share a name).
std::string generatedKey(const AudioClip& clip) {
    std::uint64_t h = 1469598103934665603ULL;
    for (float f : clip.samples) {
        std::uint32_t bits;
        // Hashes the bit pattern, not the numeric value, so 0.0 and -0.0 count as different
        // samples.
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ULL;
    }
    // The sample rate is part of the key because the cached chunk is already converted: the same
    // samples at another rate need another chunk.
    return "generated:" + clip.name + ":" + std::to_string(clip.samples.size()) + ":" +
           std::to_string(clip.sampleRate) + ":" + std::to_string(h);
}

}  // namespace

SdlAudio::SdlAudio(const Resources& resources) : m_resources(resources) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Console::warning(std::string("AUDIO: no audio device (") + SDL_GetError() +
                         "): the game goes on without sound");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Console::warning(std::string("AUDIO: no audio device (") + Mix_GetError() +
                         "): the game goes on without sound");
        // Balances the successful SDL_InitSubSystem above; the destructor returns early when
        // m_open is false and would not do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_open = true;
    m_channels = Mix_AllocateChannels(kInitialChannels);
    // Kept the same length as the mixer's channel count, since play() indexes it by channel
    // number.
    m_channelOffsets.assign(static_cast<std::size_t>(m_channels), nullptr);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with other settings than requested. load() converts generated
    // clips to these values and play() computes byte offsets from them.
    if (Mix_QuerySpec(&freq, &format, &channels) != 0) {
        m_deviceRate = freq;
        m_deviceFormat = format;
        m_deviceChannels = channels;
    }
}

SdlAudio::~SdlAudio() {
    if (!m_open) return;
    // Everything is silenced before any chunk or music is freed, as the mixer may still be reading
    // from them.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Mix_Chunk* c : m_channelOffsets)
        if (c) Mix_FreeChunk(c);
    for (auto& [key, l] : m_clips) {
        if (l.chunk) Mix_FreeChunk(l.chunk);
        if (l.music) Mix_FreeMusic(l.music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Matches a whole folder name: "music/x.ogg" and "audio/music/x.ogg" count, "mymusic/x.ogg" does
// not.
bool SdlAudio::isMusic(const AudioClip& clip) {
    return clip.path.rfind("music/", 0) == 0 || clip.path.find("/music/") != std::string::npos;
}

const SdlAudio::Loaded* SdlAudio::load(const AudioClip& clip) {
    const bool generated = clip.path.empty();
    if (generated && clip.samples.empty()) return nullptr;
    const std::string key = generated ? generatedKey(clip) : clip.path;
    // The entry is made before loading is tried, so a failure is remembered: later calls find it
    // empty and return null without reading the file or warning again.
    auto [it, inserted] = m_clips.try_emplace(key);
    Loaded& l = it->second;
    if (!inserted) return (l.chunk || l.music) ? &l : nullptr;

    if (generated) {
        // Mono float at the clip's rate -> the device's format, through SDL's converter.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate, m_deviceFormat, m_deviceChannels,
                              m_deviceRate) < 0) {
            Console::warning("AUDIO: cannot convert the generated clip " + clip.name + ": " + SDL_GetError());
            return nullptr;
        }
        const std::size_t inBytes = clip.samples.size() * sizeof(float);
        // SDL converts in place, so the buffer needs room for the largest intermediate size, which
        // is the input length times len_mult.
        l.pcm.resize(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(l.pcm.data(), clip.samples.data(), inBytes);
        cvt.buf = l.pcm.data();
        cvt.len = static_cast<int>(inBytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            Console::warning("AUDIO: cannot convert the generated clip " + clip.name + ": " + SDL_GetError());
            return nullptr;
        }
        // Trimmed to the converted length: 1000 mono floats (4000 bytes) become 4000 bytes as
        // 16-bit stereo at the same rate. The chunk made next points into this vector without
        // copying, so pcm must not be resized afterwards.
        l.pcm.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        l.chunk = Mix_QuickLoad_RAW(l.pcm.data(), static_cast<Uint32>(l.pcm.size()));
        return l.chunk ? &l : nullptr;
    }

    FileRead read = m_resources.readFile(clip.path, kSoundFile);
    // An empty file is reported as missing too.
    if (!read.ok() || read.bytes.empty()) {
        Console::warning(read.ok() || read.missing() ? "AUDIO: missing sound file " + clip.path
                                                     : "AUDIO: sound file " + clip.path + " " + read.reason);
        return nullptr;
    }
    // Moved into the cache entry before the stream is opened, because the stream keeps a pointer
    // to these bytes.
    l.file = std::move(read.bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(l.file.data(), static_cast<int>(l.file.size()));
    if (isMusic(clip)) {
        l.music = Mix_LoadMUS_RW(rw, 1);  // streams from l.file, which stays with the clip
    } else {
        l.chunk = Mix_LoadWAV_RW(rw, 1);  // WAV, OGG and the other formats SDL_mixer reads
        // The chunk holds its own decoded samples, so the encoded bytes are no longer needed.
        l.file.clear();
        l.file.shrink_to_fit();
    }
    if (!l.chunk && !l.music) {
        Console::warning("AUDIO: cannot decode " + clip.path + ": " + Mix_GetError());
        return nullptr;
    }
    return &l;
}

int SdlAudio::freeChannel() {
    std::vector<bool> held(static_cast<std::size_t>(m_channels), false);
    // A channel mapped to a source is taken even when its sound has ended, so a one-shot cannot
    // land on it and be changed by that source's next call.
    for (auto& [src, ch] : m_sourceChannels) held[static_cast<std::size_t>(ch)] = true;
    for (int ch = 0; ch < m_channels; ++ch)
        if (!held[static_cast<std::size_t>(ch)] && !Mix_Playing(ch)) return ch;
    // All busy: grow the mixer rather than cut a sound off.
    const int first = m_channels;
    m_channels = Mix_AllocateChannels(m_channels + 16);
    m_channelOffsets.resize(static_cast<std::size_t>(m_channels), nullptr);
    // Growing from 32 to 48 channels returns 32, the first new one; -1 means the mixer gave no
    // more.
    return first < m_channels ? first : -1;
}

int SdlAudio::channelFor(const AudioSource& source) {
    auto it = m_sourceChannels.find(&source);
    if (it != m_sourceChannels.end()) return it->second;
    const int ch = freeChannel();
    if (ch >= 0) m_sourceChannels[&source] = ch;
    return ch;
}

void SdlAudio::play(const AudioSource& source, const AudioClip& clip, double time) {
    if (!m_open) return;
    const Loaded* l = load(clip);
    if (!l) return;
    if (l->music) {
        m_musicSource = &source;
        Mix_VolumeMusic(mixVolume(source));
        // The two play calls count differently: 1 means a single pass here, while Mix_PlayChannel
        // takes 0 for that. In both, -1 loops forever.
        if (Mix_PlayMusic(l->music, source.loop() ? -1 : 1) != 0) {
            Console::warning(std::string("AUDIO: cannot play music: ") + Mix_GetError());
            return;
        }
        if (time > 0) Mix_SetMusicPosition(time);
        // One tune at a time: the one it replaced is halted, and need not stay in memory.
        for (auto it = m_clips.begin(); it != m_clips.end();) {
            if (it->second.music != nullptr && it->second.music != l->music) {
                // Freed before the erase, since the music streams from the file bytes held by that
                // entry. Playing the tune again later loads it anew.
                Mix_FreeMusic(it->second.music);
                it = m_clips.erase(it);
            } else {
                ++it;
            }
        }
        return;
    }
    const int ch = channelFor(source);
    if (ch < 0) return;
    // Must come before the free below: the channel may still be playing the mid-clip chunk.
    Mix_HaltChannel(ch);
    Mix_Chunk*& offset = m_channelOffsets[static_cast<std::size_t>(ch)];
    if (offset) {
        Mix_FreeChunk(offset);
        offset = nullptr;
    }
    Mix_Chunk* chunk = l->chunk;
    // Starting mid-clip: a chunk that views the same samples from the right frame on.
    const int frameBytes = m_deviceChannels * static_cast<int>(SDL_AUDIO_BITSIZE(m_deviceFormat) / 8);
    // A looping source starts at the beginning whatever the time, as a view cut mid-clip would
    // repeat only its tail.
    if (time > 0 && !source.loop() && frameBytes > 0) {
        // Truncated to whole frames before scaling to bytes, so the view starts on a frame
        // boundary: 0.5 s at 44100 Hz in 16-bit stereo is 22050 frames of 4 bytes, 88200 bytes.
        const Uint32 skip = static_cast<Uint32>(time * m_deviceRate) * static_cast<Uint32>(frameBytes);
        if (skip >= chunk->alen) return;
        offset = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
        if (offset) chunk = offset;
    }
    Mix_Volume(ch, mixVolume(source));
    Mix_PlayChannel(ch, chunk, source.loop() ? -1 : 0);
}

// Gives the source's channel back to freeChannel(). Sources are tracked by address, so one that
// has played must be stopped before it is destroyed, or a new source at that address would inherit
// its channel.
void SdlAudio::stop(const AudioSource& source) {
    if (!m_open) return;
    if (m_musicSource == &source) {
        Mix_HaltMusic();
        m_musicSource = nullptr;
    }
    auto it = m_sourceChannels.find(&source);
    if (it == m_sourceChannels.end()) return;
    Mix_HaltChannel(it->second);
    m_sourceChannels.erase(it);
}

void SdlAudio::pause(const AudioSource& source, bool paused) {
    if (!m_open) return;
    if (m_musicSource == &source) {
        paused ? Mix_PauseMusic() : Mix_ResumeMusic();
        return;
    }
    auto it = m_sourceChannels.find(&source);
    if (it == m_sourceChannels.end()) return;
    paused ? Mix_Pause(it->second) : Mix_Resume(it->second);
}

void SdlAudio::update(const AudioSource& source) {
    if (!m_open) return;
    if (m_musicSource == &source) {
        Mix_VolumeMusic(mixVolume(source));
        return;
    }
    auto it = m_sourceChannels.find(&source);
    if (it != m_sourceChannels.end()) Mix_Volume(it->second, mixVolume(source));
}

// The channel is not recorded, so stop(), pause() and update() cannot reach the sound and its
// volume stays as given here. Music clips are not played this way.
void SdlAudio::playOneShot(const AudioClip& clip, float volume) {
    if (!m_open) return;
    const Loaded* l = load(clip);
    if (!l || !l->chunk) return;
    const int ch = freeChannel();
    if (ch < 0) return;
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(ch, l->chunk, 0);
}

std::size_t SdlAudio::loadedMusic() const {
    std::size_t n = 0;
    for (const auto& [key, l] : m_clips) n += l.music != nullptr;
    return n;
}

void SdlAudio::pauseAll(bool paused) {
    if (!m_open) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace engine::sdl
