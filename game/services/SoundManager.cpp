/*
 * Turns the scene's file tables into lookup maps at awake, then plays a request as a source, a
 * clip and a start offset, with its length kept in the list of playing segments. The update is the
 * other half: it checks that list against the game clock, stops what has run its length and hands
 * silent sources back to the pool. Playing and updating do nothing until awake has put the
 * instance in charge.
 */
#include "game/services/SoundManager.h"

#include <algorithm>

#include "anvil/common/core/ProcessState.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Quenlit::Glyphwell {

namespace {

// The four-iterator std::equal gives false for different lengths, so no length check is needed
// first. Just A to Z are folded: "Click" matches "CLICK", while other characters must be
// identical.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

// Start-up ------------------------------------------------------------------------------------------

void SoundManager::awake() {
    if (s_instance != nullptr && s_instance != this) {
        engine::Console::warning(
            "Multiple instances of Quenlit::Glyphwell::SoundManager was found, this instance "
            "will be ignored: " +
            name());
        return;
    }
    // Runs once per process, however many managers awake. The reset clears the static pointer so
    // that a manager created afterwards can take charge instead of being ignored as a duplicate.
    static const bool resetRegistered = [] {
        Anvil::Common::Core::registerProcessReset([] { s_instance = nullptr; });
        return true;
    }();
    (void)resetRegistered;
    s_instance = this;
    m_bInCharge = true;
    for (std::int32_t i = 0; i < m_initialAudioSourceCount; ++i)
        m_lstAudioSourcePool.push_back(_createAudioSource());
    // A count of zero or less gives the loop above no pass, yet the pool needs one source to serve
    // as the default.
    if (m_lstAudioSourcePool.empty()) m_lstAudioSourcePool.push_back(_createAudioSource());
    m_audioSource = m_lstAudioSourcePool.front();
    RegisterAllAutoIncludedAatlases();
}

// An ignored duplicate that is destroyed must not clear the pointer to the manager in charge.
void SoundManager::onDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

engine::AudioSource* SoundManager::_createAudioSource() {
    auto* source = gameObject().addComponent<engine::AudioSource>();
    source->setPlayOnAwake(false);
    m_allSources.push_back(source);
    return source;
}

// Registration --------------------------------------------------------------------------------------

void SoundManager::RegisterAtlas(const AudioFileEntry& fileEntry) {
    _registerAtlas(fileEntry);
}

// Builds the map aside and adds it once complete, so a repeated key leaves the files registered
// earlier untouched. A missing clip counts as success: the auto-include loop goes on to the next
// file, whereas a repeated key ends it.
bool SoundManager::_registerAtlas(const AudioFileEntry& fileEntry) {
    if (!fileEntry.m_audioClip) {
        engine::Console::warning("Audio clip for AudioFileEntry was null, it will be ignored, Key was: " +
                                 fileEntry.m_strEntryKey);
        return true;
    }
    Atlas atlas;
    for (const AudioSegmentEntry& segment : fileEntry.m_lstSoundEntries) {
        // The clip is set on a copy, so the scene's table stays as it was. The error below takes
        // the key from `segment`, since `entry` may have been moved from by then.
        AudioSegmentEntry entry = segment;
        entry.ParentClip(fileEntry.m_audioClip);
        if (!atlas.emplace(entry.Key(), std::move(entry)).second) {
            // A setup fault of the scene: the table cannot say which of the two is meant.
            engine::Console::error("The audio atlas '" + fileEntry.m_strEntryKey + "' has the key '" +
                                   segment.Key() + "' more than once; the atlas is not registered");
            return false;
        }
    }
    m_lstSoundAtlas.push_back(std::move(atlas));
    return true;
}

void SoundManager::RegisterAtalsByeKey(std::string_view key) {
    for (const AudioFileEntry& entry : m_lstFileEntries)
        if (equalsIgnoringCase(entry.m_strEntryKey, key)) {
            RegisterAtlas(entry);
            return;
        }
}

void SoundManager::RegisterAllAutoIncludedAatlases() {
    for (const AudioFileEntry& entry : m_lstFileEntries)
        if (entry.m_bAutoInclude && !_registerAtlas(entry)) return;
}

const AudioSegmentEntry* SoundManager::_find(std::string_view key) const {
    for (const Atlas& atlas : m_lstSoundAtlas)
        if (auto it = atlas.find(key); it != atlas.end()) return &it->second;
    return nullptr;
}

float SoundManager::GetAudioSegmentLength(std::string_view key) const {
    const AudioSegmentEntry* segment = _find(key);
    return segment ? segment->Duration() : 0.0f;
}

// Playing -------------------------------------------------------------------------------------------

double SoundManager::_now() const {
    return engine().time().time();
}

bool SoundManager::Play(std::string_view key, bool loop, bool additive) {
    if (!m_bInCharge) return false;
    // Looked up first, so an unknown key neither takes a source nor grows the pool.
    const AudioSegmentEntry* segment = _find(key);
    if (segment == nullptr) return false;
    engine::AudioSource* source = additive ? _takeFromPool() : m_audioSource;
    _playSegment(source, *segment, loop);
    return true;
}

// Tops up first and takes from the back, which keeps the default source in front: [default]
// becomes [default, new], new is handed out and [default] remains; [default, a, b] gives b and
// creates nothing.
engine::AudioSource* SoundManager::_takeFromPool() {
    if (m_lstAudioSourcePool.size() < 2) {
        engine::Console::warning(
            "Audio source pool exausted, adding a new one, currently being played count: " +
            std::to_string(m_lstAudioSourceBeingPlayed.size()));
        if (engine().application().isDevelopmentBuild()) {
            engine::Console::log("Total " + std::to_string(m_lstSegmentsBeingPlayed.size()) +
                                 " sounds are being played, that are as follows..");
            for (const AudioSegmentsBeingPlayed& playing : m_lstSegmentsBeingPlayed)
                engine::Console::log(playing.ToString());
        }
        m_lstAudioSourcePool.push_back(_createAudioSource());
    }
    engine::AudioSource* source = m_lstAudioSourcePool.back();
    m_lstAudioSourcePool.pop_back();
    m_lstAudioSourceBeingPlayed.push_back(source);
    return source;
}

// The loop compares with the clip the source still holds, so it has to run before setClip. When
// the source changes to another clip, its old entry stays listed until the next update sees that
// the clips differ.
void SoundManager::_playSegment(engine::AudioSource* source, const AudioSegmentEntry& segment, bool loop) {
    const engine::AudioClipPtr& clip = segment.ParentClip();
    const double now = _now();
    bool listed = false;
    for (AudioSegmentsBeingPlayed& playing : m_lstSegmentsBeingPlayed) {
        if (playing.m_bLooping || playing.m_audioSource != source || source->clip() != playing.m_audioClip ||
            playing.m_audioClip != clip)
            continue;
        // The same clip again on the same source: the entry now times the new segment. (Keeping
        // the old segment's length would cut the new effect short, or let it run into the next
        // effect of the atlas.)
        playing.m_fStartTime = now;
        playing.m_fDuration = segment.Duration();
        listed = true;
    }
    source->stop();
    source->setLoop(loop);
    source->setClip(clip);
    source->playFrom(segment.Start());
    if (!listed) m_lstSegmentsBeingPlayed.push_back({source, clip, now, segment.Duration(), source->loop()});
}

// The pool is not touched here: an additive source, silent now, is returned to it by a later
// update.
void SoundManager::Stop(std::string_view key) {
    auto it = std::find_if(
        m_lstSegmentsBeingPlayed.begin(), m_lstSegmentsBeingPlayed.end(),
        [&](const AudioSegmentsBeingPlayed& p) { return p.m_audioClip && p.m_audioClip->name == key; });
    if (it == m_lstSegmentsBeingPlayed.end()) return;
    if (it->m_audioSource) it->m_audioSource->stop();
    m_lstSegmentsBeingPlayed.erase(it);
}

bool SoundManager::IsSoundBeingPlayed(std::string_view key) const {
    return std::any_of(
        m_lstSegmentsBeingPlayed.begin(), m_lstSegmentsBeingPlayed.end(),
        [&](const AudioSegmentsBeingPlayed& p) { return p.m_audioClip && p.m_audioClip->name == key; });
}

// Every frame ---------------------------------------------------------------------------------------

void SoundManager::update() {
    if (!m_bInCharge) return;
    // Segments are ended before sources are collected, so a source stopped in the first pass can
    // return to the pool in the same frame.
    const double now = _now();
    std::erase_if(m_lstSegmentsBeingPlayed, [now](const AudioSegmentsBeingPlayed& playing) {
        if (playing.m_audioSource->clip() != playing.m_audioClip) return true;  // the source moved on
        // Compared in float, the segment's own precision: 0.4 s of frames is 0.4f, not a hair under.
        if (!playing.m_bLooping && static_cast<float>(now - playing.m_fStartTime) >= playing.m_fDuration) {
            // With a start at 1.0 and a length of 0.4f, a clock of 1.4 gives about
            // 0.3999999999999999 as a double; as a float that is 0.4f, so the segment ends in this
            // frame.
            playing.m_audioSource->stop();
            return true;
        }
        return false;
    });
    // A copy: returning a source edits the in-use list.
    const std::vector<engine::AudioSource*> inUse = m_lstAudioSourceBeingPlayed;
    for (engine::AudioSource* source : inUse)
        if (!source->isPlaying() && source != m_audioSource) _returnToPool(source);
}

// Appending keeps the default source in front and makes the source returned last the next one
// handed out.
void SoundManager::_returnToPool(engine::AudioSource* source) {
    auto it = std::find(m_lstAudioSourceBeingPlayed.begin(), m_lstAudioSourceBeingPlayed.end(), source);
    if (it == m_lstAudioSourceBeingPlayed.end())
        engine::Console::warning("The audio source is not in the 'Audiosouce being played' list: " +
                                 source->name());
    else
        m_lstAudioSourceBeingPlayed.erase(it);
    m_lstAudioSourcePool.push_back(source);
}

}  // namespace Quenlit::Glyphwell
