/*
 * Writes the captions and runs two short animations, the coin pulse and the toast fade. Each
 * animation has one stored handle, and a new run kills the one before it, so two sequences never
 * drive the same scale or alpha. Widgets that were not set are skipped.
 */
#include "game/scene/InGameHud.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenShortcuts.h"

namespace Quenlit::Glyphwell::Scene {

void InGameHud::LevelText(const std::string& text) {
    if (m_LevelText != nullptr) m_LevelText->setText(text);
}

void InGameHud::HintText(const std::string& text) {
    if (m_HintText != nullptr) m_HintText->setText(text);
}

void InGameHud::CoinBalance(std::int64_t balance) {
    // The empty-text test lets the first call through even for a balance of 0, which equals the
    // initial _balance and would otherwise never be written.
    if (balance == _balance && m_CoinsText != nullptr && !m_CoinsText->text().empty()) return;
    _balance = balance;
    if (m_CoinsText == nullptr) return;
    m_CoinsText->setText(std::to_string(balance));
    if (_pulse) _pulse->kill(true);
    engine::RectTransform& rt = m_CoinsText->gameObject().transform();
    // An interrupted pulse can leave the text enlarged, so the new one starts from the resting
    // size.
    rt.setLocalScale(1.0f);
    auto seq = engine::makeSequence();
    seq->append(engine::scaleTo(rt, balancePulseScale, balancePulseSeconds));
    seq->append(engine::scaleTo(rt, 1.0f, balancePulseSeconds));
    _pulse = seq;
}

// Looks at the whole parent chain: a panel under an inactive parent counts as hidden, and
// IsInputBlocked then blocks input.
bool InGameHud::IsShown() const {
    const engine::GameObject& panel = m_MainPanel != nullptr ? *m_MainPanel : gameObject();
    return panel.activeInHierarchy();
}

void InGameHud::ShowToast(const std::string& text) {
    if (m_ToastText == nullptr || m_ToastGroup == nullptr) return;
    if (_toast) _toast->kill();
    m_ToastText->setText(text);
    m_ToastGroup->gameObject().setActive(true);
    m_ToastGroup->setAlpha(0);
    engine::ui::CanvasGroup* group = m_ToastGroup;
    // With the default times a toast lasts 0.3 + 0.5 + 0.3 = 1.1 seconds.
    auto seq = engine::makeSequence();
    auto in = engine::fadeTo(*group, 1.0f, toastFadeSeconds);
    in->setEase(engine::Ease::OutSine);
    seq->append(in);
    seq->appendInterval(toastHoldSeconds);
    auto out = engine::fadeTo(*group, 0.0f, toastFadeSeconds);
    out->setEase(engine::Ease::OutSine);
    seq->append(out);
    _toast = seq;
}

void InGameHud::ShowCoinFlyToBalance(engine::Vector2, std::int64_t, std::function<void()> onLanded) {
    // Runs before this call returns, so the caller must be ready for it. The balance is not
    // changed here.
    if (onLanded) onLanded();
}

void InGameHud::onDestroy() {
    for (engine::TweenPtr* t : {&_toast, &_pulse})
        if (*t) (*t)->kill();
}

}  // namespace Quenlit::Glyphwell::Scene
