// The two music loops, composed here as notes (chords, bass, melody) and rendered through a few
// soft voices and a small reverb. Each loop is a whole number of bars; the tails of the last notes
// and of the reverb wrap round onto the start, so the end flows into the beginning without a seam,
// and each file starts a beat before its first bar, so the seam lies where the music is steady
// rather than on a downbeat.
#pragma once

#include "Dsp.h"

namespace glyphwell::soundgen {

// F major at 84 beats a minute, 16 bars (45.7 s): electric piano, pad, bass and a music-box tune.
Stereo renderMainMenuMusic();
// D major at 72 beats a minute, 12 bars (40 s): pad, soft mallet arpeggios and bass, no tune to
// distract from the puzzle.
Stereo renderInGameMusic();

}  // namespace glyphwell::soundgen
