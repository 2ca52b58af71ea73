// The sound manager: plays the game's effects out of audio atlases. An atlas file holds many short
// effects one after another; its table (AudioFileEntry, scene data) names each effect and gives its
// start and end in seconds. The manager registers the tables when it is created, plays an effect by
// key on a source from its pool, cuts it off at the first frame at or after its segment's end (game
// time, read once a frame), and takes sources back into the pool once they fall silent.
//
// Sources are AudioSource components on the manager's own object; they are never destroyed, only
// moved between the free pool and the in-use list. The first source is the default one: it stays
// at the front of the pool, is never handed out, and plays the non-additive effects. The pool
// grows by one (with a console warning) whenever an additive play would leave it below two.
//
// One instance: a second one warns on the console and stays idle. Warnings go to the engine
// console, not the logger. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "game/services/AudioFileEntry.h"
#include "game/services/AudioSegmentsBeingPlayed.h"

namespace Quenlit::Glyphwell {

class SoundManager : public engine::Component {
  public:
    SoundManager() = default;
    // Scene data: the atlas files and how many sources to make at start (at least one is made).
    SoundManager(std::vector<AudioFileEntry> fileEntries, std::int32_t initialAudioSourceCount)
        : m_initialAudioSourceCount(initialAudioSourceCount), m_lstFileEntries(std::move(fileEntries)) {}

    // The instance in charge, or null while none exists.
    static SoundManager* Instance() { return s_instance; }

    std::int32_t InitialAudioSourceCount() const { return m_initialAudioSourceCount; }
    void InitialAudioSourceCount(std::int32_t count) { m_initialAudioSourceCount = count; }
    std::int32_t AudioSourcePoolCount() const { return m_initialAudioSourceCount; }
    void AudioSourcePoolCount(std::int32_t count) { m_initialAudioSourceCount = count; }

    // Plays the effect with that key (case-sensitive; the file registered first wins) as an
    // additive play.
    bool Play(std::string_view key, bool loop) { return Play(key, loop, true); }
    // Additive plays take a source of their own and overlap whatever sounds; non-additive plays use
    // the default source and cut off what it played. False, with nothing played and the pool left
    // as it was, when no registered file has the key.
    bool Play(std::string_view key, bool loop, bool additive);
    // Stops the first sounding effect whose clip is named `key` and forgets it.
    void Stop(std::string_view key);
    // Whether a sounding effect's clip is named `key`. Stop and this match the clip's name, so they
    // find an effect whose key is also its file's name (a file of one effect).
    bool IsSoundBeingPlayed(std::string_view key) const;
    // End - Start of the first registered segment with that key, or 0.
    float GetAudioSegmentLength(std::string_view key) const;

    // Registers one file's table (a file without a clip is skipped with a warning).
    void RegisterAtlas(const AudioFileEntry& fileEntry);
    // Registers the first file entry whose key matches, ignoring case; nothing when none does.
    void RegisterAtalsByeKey(std::string_view key);
    // Registers every file entry marked auto-include, in order, stopping at a broken table.
    void RegisterAllAutoIncludedAatlases();

    const std::vector<AudioSegmentsBeingPlayed>& SegmentsBeingPlayed() const {
        return m_lstSegmentsBeingPlayed;
    }
    const std::vector<AudioFileEntry>& FileEntriesPrivate() const { return m_lstFileEntries; }
    void AddNewFileEntryPrivate(AudioFileEntry entry) { m_lstFileEntries.push_back(std::move(entry)); }

    // The pool's state, for diagnostics and tests.
    engine::AudioSource* DefaultAudioSource() const { return m_audioSource; }
    const std::vector<engine::AudioSource*>& AudioSourcePool() const { return m_lstAudioSourcePool; }
    const std::vector<engine::AudioSource*>& AudioSourcesBeingPlayed() const {
        return m_lstAudioSourceBeingPlayed;
    }
    // Every source the manager made (default first), whatever list it is in.
    const std::vector<engine::AudioSource*>& AllAudioSources() const { return m_allSources; }

    std::string_view typeName() const override { return "SoundManager"; }

  protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    using Atlas = std::map<std::string, AudioSegmentEntry, std::less<>>;
    // False when the table repeats a key (nothing of the file is registered then).
    bool _registerAtlas(const AudioFileEntry& fileEntry);
    const AudioSegmentEntry* _find(std::string_view key) const;
    engine::AudioSource* _createAudioSource();
    engine::AudioSource* _takeFromPool();
    void _returnToPool(engine::AudioSource* source);
    void _playSegment(engine::AudioSource* source, const AudioSegmentEntry& segment, bool loop);
    double _now() const;

    static inline SoundManager* s_instance = nullptr;

    engine::AudioSource* m_audioSource = nullptr;
    std::int32_t m_initialAudioSourceCount = 1;
    std::vector<engine::AudioSource*> m_lstAudioSourcePool;
    std::vector<engine::AudioSource*> m_lstAudioSourceBeingPlayed;
    std::vector<AudioFileEntry> m_lstFileEntries;
    std::vector<Atlas> m_lstSoundAtlas;
    std::vector<AudioSegmentsBeingPlayed> m_lstSegmentsBeingPlayed;
    std::vector<engine::AudioSource*> m_allSources;
    bool m_bInCharge = false;
};

}  // namespace Quenlit::Glyphwell
