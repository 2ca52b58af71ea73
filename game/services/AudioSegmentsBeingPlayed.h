// One effect that is sounding: the source playing it, the clip that source held when the effect
// started, when it started (engine game time, seconds; moved on by a replay of the same clip on the
// same source), the segment's length and whether the source loops. A value type, copied in and out
// of the sound manager's list.
#pragma once

#include <string>

#include "engine/Audio.h"

namespace Quenlit::Glyphwell {

struct AudioSegmentsBeingPlayed {
    engine::AudioSource* m_audioSource = nullptr;
    engine::AudioClipPtr m_audioClip;
    // Game time is kept in double, as the engine keeps it: a float start would drift by whole
    // milliseconds after some hours of play and cut effects a frame early or late.
    double m_fStartTime = 0;
    float m_fDuration = 0;
    bool m_bLooping = false;

    // Seconds since the effect started, at the engine's current game time.
    double ElapsedTime() const;
    // "Audio: '<source>', Clip: '<clip>', start: <t>, Duration: <d>, Looping: <True|False>".
    std::string ToString() const;
};

}  // namespace Quenlit::Glyphwell
