/*
 * Keeps each source's playback state and passes changes on to the engine's current audio backend.
 * Enabling a source registers it with the engine, and disabling stops it before unregistering.
 * Position moves only in advance(), which also ends or wraps the clip, so state stays correct with
 * a backend that makes no sound. The recording backend turns the same calls into a list of events.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

// A clone takes the settings only. Playback state and registered_ keep their defaults, so the copy
// starts silent and registers through its own onEnable().
AudioSource::AudioSource(const AudioSource& o)
    : Cloneable<AudioSource>(o),
      clip_(o.clip_),
      volume_(o.volume_),
      loop_(o.loop_),
      mute_(o.mute_),
      playOnAwake_(o.playOnAwake_) {}

AudioSource::~AudioSource() {
    if (registered_)
        if (Engine* e = Engine::current()) e->unregisterAudioSource(this);
}

AudioBackend* AudioSource::backend() const {
    Engine* e = Engine::current();
    return e ? &e->audioBackend() : nullptr;
}

void AudioSource::onEnable() {
    engine().registerAudioSource(this);
    registered_ = true;
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    stop();
    engine().unregisterAudioSource(this);
    registered_ = false;
}

void AudioSource::setClip(AudioClipPtr clip) {
    // Clips are compared by pointer, so setting the same one again leaves playback running.
    if (clip == clip_) return;
    // Stopping before the swap lets the backend still see the old clip on the source.
    stop();
    clip_ = std::move(clip);
    time_ = 0;
}

void AudioSource::play() {
    playFrom(0);
}

void AudioSource::playFrom(double seconds) {
    if (!clip_ || !isActiveAndEnabled()) return;
    time_ = std::clamp(seconds, 0.0, clip_->length);
    playing_ = true;
    paused_ = false;
    if (auto* b = backend()) b->play(*this, *clip_, time_);
}

void AudioSource::stop() {
    // Saved before the flags are cleared, so stopping an idle source resets the position without a
    // backend call. A paused source still counts as playing here.
    bool was = playing_;
    playing_ = paused_ = false;
    time_ = 0;
    if (was)
        if (auto* b = backend()) b->stop(*this);
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (auto* b = backend()) b->pause(*this, true);
}

void AudioSource::unPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (auto* b = backend()) b->pause(*this, false);
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled() || mute_) return;
    // Volume 0.8 with scale 1.5 gives 1.2, clamped to 1. The source's own playing state and
    // position are untouched.
    if (auto* b = backend()) b->playOneShot(*clip, std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
}

void AudioSource::setTime(double t) {
    double len = clip_ ? clip_->length : 0;
    time_ = std::clamp(t, 0.0, len);
    if (playing_ && clip_)
        if (auto* b = backend()) b->play(*this, *clip_, time_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (playing_)
        if (auto* b = backend()) b->update(*this);
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (playing_)
        if (auto* b = backend()) b->update(*this);
}

void AudioSource::setMute(bool m) {
    mute_ = m;
    if (playing_)
        if (auto* b = backend()) b->update(*this);
}

void AudioSource::advance(double dt) {
    if (!playing_ || paused_ || !clip_) return;
    time_ += dt;
    double len = clip_->length;
    if (time_ < len) return;
    if (loop_ && len > 0) {
        // The remainder keeps the overshoot: 2.5 s into a 2 s clip becomes 0.5 s. A zero-length
        // clip takes the other branch, as fmod by zero gives NaN.
        time_ = std::fmod(time_, len);
    } else {
        // The clip has run out: no longer playing.
        playing_ = false;
        time_ = 0;
        if (auto* b = backend()) b->stop(*this);
    }
}

void RecordingAudioBackend::record(Kind kind, const AudioSource* source, std::string clip, double time) {
    // Names are copied into the event, so they stay readable after the source is gone.
    Event e{kind,
            source,
            source ? source->name() : std::string(),
            std::move(clip),
            time,
            source ? source->loop() : false};
    events_.push_back(std::move(e));
}

void RecordingAudioBackend::play(const AudioSource& source, const AudioClip& clip, double time) {
    record(Kind::Play, &source, clip.name, time);
}

void RecordingAudioBackend::stop(const AudioSource& source) {
    record(Kind::Stop, &source, source.clip() ? source.clip()->name : std::string(), 0);
}

void RecordingAudioBackend::pause(const AudioSource& source, bool paused) {
    record(paused ? Kind::Pause : Kind::Resume, &source, source.clip() ? source.clip()->name : std::string(),
           source.time());
}

void RecordingAudioBackend::update(const AudioSource& source) {
    record(Kind::Update, &source, source.clip() ? source.clip()->name : std::string(), source.time());
}

void RecordingAudioBackend::playOneShot(const AudioClip& clip, float) {
    record(Kind::OneShot, nullptr, clip.name, 0);
}

std::vector<std::string> RecordingAudioBackend::clipsPlayed() const {
    std::vector<std::string> out;
    for (const Event& e : events_)
        if (e.kind == Kind::Play || e.kind == Kind::OneShot) out.push_back(e.clip);
    return out;
}

}  // namespace engine
