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

// The slot machine's reels: the whir at speed, and the slower clatter while they run down after
// the stop until they rest. Both loop without a seam (a whole number of detent periods, circular
// noise).
Samples renderSpinLoop();
Samples renderReelsStop();

}  // namespace glyphwell::soundgen
