/*
 * Runs the start-up panel and its loading bar, which follows a fixed time and not real progress.
 * Show starts a run on SmoothIncrementer; Hide raises the abort flag that ends the run, leaves the
 * bar full and turns the panel off once its animation has played back.
 */
#include "game/ui/SplashScreenUI.h"

#include "game/ui/SmoothIncrementer.h"

namespace Quenlit::Glyphwell::UI {

void SplashScreenUI::Show() {
    if (m_MainPanel != nullptr) m_MainPanel->setActive(true);
    m_ShowTween.Restart();
    StartLoadingAnimation(true);
}

void SplashScreenUI::Hide() {
    StopLoadingAnimation(true, true);
    m_ShowTween.PlayBackwards([this] {
        if (m_MainPanel != nullptr) m_MainPanel->setActive(false);
    });
}

void SplashScreenUI::StartLoadingAnimation(bool bResetSliderToZero) {
    m_bAbortLoading = false;
    if (m_loadingSlider == nullptr) return;
    if (bResetSliderToZero) m_loadingSlider->setValue(0);
    // The continue test holds this number by value: after a second start _run is 2, so the run
    // holding 1 stops at its next test.
    const int run = ++_run;
    engine::ui::Slider* bar = m_loadingSlider;
    SmoothIncrementer::Do([bar](float v) { bar->setValue(v); }, 0.0f, 1.0f, loadingSeconds,
                          [this, bar, run] {
                              return !isDestroyed() && run == _run && !m_bAbortLoading && bar->value() < 1.0f;
                          });
}

void SplashScreenUI::StopLoadingAnimation(bool bResetSliderToZero, bool bResetSliderToFull) {
    m_bAbortLoading = true;
    if (m_loadingSlider == nullptr) return;
    if (bResetSliderToZero) m_loadingSlider->setValue(0);
    // Comes last, so full wins when both flags are set, as in Hide.
    if (bResetSliderToFull) m_loadingSlider->setValue(1);
}

std::string SplashScreenUI::LoadingMessage() const {
    return m_loadingMessageText != nullptr ? m_loadingMessageText->text() : std::string();
}

void SplashScreenUI::LoadingMessage(const std::string& text) {
    if (m_loadingMessageText != nullptr) m_loadingMessageText->setText(text);
}

}  // namespace Quenlit::Glyphwell::UI
