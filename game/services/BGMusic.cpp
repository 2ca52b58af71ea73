/*
 * Plays one looping background clip at a time on an audio source created on first need, by
 * initialize or PlayBGMusic, whichever comes first.
 */
#include "game/services/BGMusic.h"

namespace Quenlit::Glyphwell::Utilities {

void BGMusic::initialize() {
    _ensureSource();
    SingletonBehaviour::initialize();
}

void BGMusic::_ensureSource() {
    if (m_AudioSource != nullptr) return;
    m_AudioSource = gameObject().addComponent<engine::AudioSource>();
    m_AudioSource->setPlayOnAwake(false);
    m_AudioSource->setLoop(true);
}

void BGMusic::PlayBGMusic(const engine::AudioClipPtr& clip) {
    _ensureSource();
    m_AudioSource->stop();
    m_AudioSource->setClip(clip);
    m_AudioSource->play();
}

void BGMusic::StopBGMusic() {
    if (m_AudioSource != nullptr) m_AudioSource->stop();
}

std::string BGMusic::GetCurrentlyPlayingBGMusic() const {
    if (m_AudioSource == nullptr || !m_AudioSource->clip()) return {};
    // A paused track still counts as current; one that is neither playing nor paused gives an
    // empty name, though its clip remains set.
    if (!m_AudioSource->isPlaying() && !m_AudioSource->isPaused()) return {};
    return m_AudioSource->clip()->name;
}

}  // namespace Quenlit::Glyphwell::Utilities
