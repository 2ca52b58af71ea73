// Audio: clips, sources (components) and the backend that makes the sound.
//
// The engine keeps each source's playback state (playing, position) itself and advances it every
// frame by the unscaled frame time; a source that is not looping stops being "playing" when its
// clip's length has run out. The backend is told of every change and only has to make sound:
// the headless backend (NullAudioBackend) does nothing, RecordingAudioBackend keeps a list of what
// was asked for tests, and the desktop one plays through SDL_mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct AudioClip {
    std::string name;
    // Path relative to the assets root (e.g. "sounds/click.wav"); may be empty for generated clips.
    std::string path;
    double length = 0;  // seconds
    // Optional generated PCM: mono float samples at `sampleRate`.
    std::vector<float> samples;
    int sampleRate = 44100;

    static std::shared_ptr<const AudioClip> make(std::string name, double lengthSeconds,
                                                 std::string path = {}) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->length = lengthSeconds;
        c->path = std::move(path);
        return c;
    }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioSource;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // A source began playing `clip` from `time` seconds.
    virtual void play(const AudioSource& source, const AudioClip& clip, double time) = 0;
    virtual void stop(const AudioSource& source) = 0;
    virtual void pause(const AudioSource& source, bool paused) = 0;
    // Volume, loop or mute changed while playing.
    virtual void update(const AudioSource& source) = 0;
    // A fire-and-forget sound.
    virtual void playOneShot(const AudioClip& clip, float volume) = 0;
};

class NullAudioBackend final : public AudioBackend {
  public:
    void play(const AudioSource&, const AudioClip&, double) override {}
    void stop(const AudioSource&) override {}
    void pause(const AudioSource&, bool) override {}
    void update(const AudioSource&) override {}
    void playOneShot(const AudioClip&, float) override {}
};

// A headless backend that keeps what was asked of it, for tests: every start, stop and change, in
// order. Sources are named by their object's name and identified by address.
class RecordingAudioBackend final : public AudioBackend {
  public:
    enum class Kind { Play, Stop, Pause, Resume, Update, OneShot };
    struct Event {
        Kind kind;
        const AudioSource* source;  // null for one-shots
        std::string sourceName;
        std::string clip;
        double time = 0;  // where a play started, seconds into the clip
        bool loop = false;
    };
    void play(const AudioSource& source, const AudioClip& clip, double time) override;
    void stop(const AudioSource& source) override;
    void pause(const AudioSource& source, bool paused) override;
    void update(const AudioSource& source) override;
    void playOneShot(const AudioClip& clip, float volume) override;

    const std::vector<Event>& events() const { return events_; }
    // The clips started, in order (plays and one-shots).
    std::vector<std::string> clipsPlayed() const;
    void clear() { events_.clear(); }

  private:
    void record(Kind kind, const AudioSource* source, std::string clip, double time);
    std::vector<Event> events_;
};

class AudioSource : public Cloneable<AudioSource> {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    void setClip(AudioClipPtr clip);  // stops playback when the clip changes

    // Starts the clip from the beginning (or from time() when paused and resumed with unPause).
    void play();
    // Starts the clip at `seconds` (clamped to the clip): one start, where play() then setTime()
    // would start it twice.
    void playFrom(double seconds);
    void stop();
    void pause();
    void unPause();
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Playback position in seconds; setting it seeks (clamped to the clip).
    double time() const { return time_; }
    void setTime(double t);

    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float v);  // clamped to [0, 1]
    bool mute() const { return mute_; }
    void setMute(bool m);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool p) { playOnAwake_ = p; }

    // Loop side: advance playback by dt seconds.
    void advance(double dt);
    std::string_view typeName() const override { return "AudioSource"; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    AudioBackend* backend() const;
    AudioClipPtr clip_;
    double time_ = 0;
    float volume_ = 1;
    bool loop_ = false, mute_ = false, playOnAwake_ = false;
    bool playing_ = false, paused_ = false;
    bool registered_ = false;
};

}  // namespace engine
