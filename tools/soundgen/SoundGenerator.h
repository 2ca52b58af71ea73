// The whole of the game's audio, from synthesis to files: the effects levelled to one loudness and
// packed into the effects atlas with silent gaps between them, the slot machine's two sounds, the
// two music loops, and the atlas table (audio-atlas.json) that names every segment with its start
// and end in seconds. Deterministic: the same build writes the same bytes.
#pragma once

#include <string>
#include <vector>

namespace glyphwell::soundgen {

struct GeneratedFile {
    std::string path;  // relative to the output folder ("effects.ogg", "music/main-menu.ogg")
    std::string bytes;
};

struct GeneratedAudio {
    std::vector<GeneratedFile> files;
    // One line per sound: its key, length, peak and loudness, for the maintainer.
    std::vector<std::string> report;
    std::string error;  // set when encoding failed (files is then empty)
};

GeneratedAudio generateAudio();

// Levels, in dBFS, that every sound is brought to before encoding.
constexpr double kEffectLoudnessDb = -17.0;  // loudest 50 ms RMS of an effect
constexpr double kMusicLoudnessDb = -21.0;   // RMS of a whole music loop
constexpr double kPeakCeilingDb = -3.0;      // leaves room for the codec's overshoot under -1 dBFS
// Silence between two effects of the atlas: longer than the longest frame the engine takes (1/3 s),
// so an effect cut at the first frame past its end never reaches the next one.
constexpr double kAtlasGapSeconds = 0.4;

}  // namespace glyphwell::soundgen
