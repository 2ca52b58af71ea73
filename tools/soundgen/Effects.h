// The game's sound effects, synthesised from notes and envelopes. Each render is mono at
// kSampleRate, ends in silence, and is not yet levelled (SoundGenerator brings them to one loudness).
#pragma once

#include <string>
#include <vector>

#include "Dsp.h"

namespace glyphwell::soundgen {

struct Effect {
    std::string key;
    Samples samples;
};

// The one-shot effects of the atlas, in the order they are packed.
std::vector<Effect> renderAtlasEffects();

// The slot machine's reel whir: loops without a seam (its length is a whole number of detent
// periods and its noise is circular).
Samples renderSpinLoop();
// The reels running down and locking.
Samples renderReelsStop();

}  // namespace glyphwell::soundgen
