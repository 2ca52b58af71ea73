/*
 * Works out how long an effect has been sounding from the engine's clock, and describes it as
 * text.
 */
#include "game/services/AudioSegmentsBeingPlayed.h"

#include "anvil/common/utilities/CompositeFormat.h"
#include "engine/Engine.h"

namespace Quenlit::Glyphwell {

double AudioSegmentsBeingPlayed::ElapsedTime() const {
    const engine::Engine* e = engine::Engine::current();
    // Without a current engine the clock counts as 0, so a start of 12 gives -12.
    return (e ? e->time().time() : 0.0) - m_fStartTime;
}

std::string AudioSegmentsBeingPlayed::ToString() const {
    return Anvil::Common::Utilities::format(
        "Audio: '{0}', Clip: '{1}', start: {2}, Duration: {3}, Looping: {4}",
        m_audioSource ? m_audioSource->name() : std::string(),
        m_audioClip ? m_audioClip->name : std::string(), m_fStartTime, m_fDuration, m_bLooping);
}

}  // namespace Quenlit::Glyphwell
