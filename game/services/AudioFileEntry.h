// One audio file of the sound atlas, as the scene hands it to the sound manager: the file's key,
// its clip, whether the manager registers it when it starts, and its effects in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/services/AudioSegmentEntry.h"

namespace Quenlit::Glyphwell {

struct AudioFileEntry {
    std::string m_strEntryKey;
    engine::AudioClipPtr m_audioClip;
    bool m_bAutoInclude = true;
    std::vector<AudioSegmentEntry> m_lstSoundEntries;

    const engine::AudioClipPtr& AudioClip() const { return m_audioClip; }
    // Assigning a clip names the entry after it.
    void AudioClip(engine::AudioClipPtr clip) {
        m_audioClip = std::move(clip);
        m_strEntryKey = m_audioClip ? m_audioClip->name : std::string();
    }
};

}  // namespace Quenlit::Glyphwell
