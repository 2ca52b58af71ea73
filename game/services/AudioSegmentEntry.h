// One named effect inside an audio file of the sound atlas: its key and where it starts and ends in
// the file, in seconds. The file (the parent clip) is filled in when the sound manager registers
// the atlas. A plain value; copies carry all four fields.
#pragma once

#include <string>
#include <utility>

#include "engine/Audio.h"

namespace Quenlit::Glyphwell {

class AudioSegmentEntry {
  public:
    AudioSegmentEntry() = default;
    AudioSegmentEntry(std::string key, float start, float end)
        : m_strKey(std::move(key)), m_fStart(start), m_fEnd(end) {}
    // The whole clip: from 0 to its length, under the clip's name.
    explicit AudioSegmentEntry(const engine::AudioClipPtr& clip)
        : m_strKey(clip ? clip->name : std::string()),
          m_fEnd(clip ? static_cast<float>(clip->length) : 0.0f),
          _parentClip(clip) {}

    const std::string& Key() const { return m_strKey; }
    void Key(std::string key) { m_strKey = std::move(key); }
    float Start() const { return m_fStart; }
    void Start(float seconds) { m_fStart = seconds; }
    float End() const { return m_fEnd; }
    void End(float seconds) { m_fEnd = seconds; }
    // End - Start; setting it moves End.
    float Duration() const { return m_fEnd - m_fStart; }
    void Duration(float seconds) { m_fEnd = m_fStart + seconds; }
    const engine::AudioClipPtr& ParentClip() const { return _parentClip; }
    void ParentClip(engine::AudioClipPtr clip) { _parentClip = std::move(clip); }

  private:
    std::string m_strKey;
    float m_fStart = 0;
    float m_fEnd = 0;
    engine::AudioClipPtr _parentClip;
};

}  // namespace Quenlit::Glyphwell
