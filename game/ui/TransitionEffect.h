// The curtain played between two levels: the panel moves in over a fading blocker, the curtain
// opens; when the opening starts the caller sets up the next level under it, and when it has
// opened the panel fades out and the curtain ends. Animations are scene data. Main thread only.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Quenlit::Glyphwell::UI {

class TransitionEffect : public engine::Component {
  public:
    using Callback = std::function<void()>;

    // Set with the scene.
    engine::GameObject* m_MainPanel = nullptr;
    engine::ui::CanvasGroup* m_MainPanelCanvasGroup = nullptr;
    engine::GameObject* m_InputBlocker = nullptr;
    engine::TweenAnimation* m_PanelMoveTween = nullptr;
    engine::TweenAnimation* m_BlockerFadeTween = nullptr;
    // Started through OpenCurtain, which the scene calls once the panel has moved in.
    engine::TweenAnimation* m_TentOpenTween = nullptr;
    engine::TweenAnimation* m_LightLeftTween = nullptr;
    engine::TweenAnimation* m_LightRightTween = nullptr;
    engine::GameObject* m_BGImage = nullptr;
    float panelFadeSeconds = 0.25f;

    // Plays the curtain. a_ShowCompleteCallback runs when the curtain starts opening (the screen is
    // covered), a_HideCompleteCallback when the curtain has gone. Either may be empty.
    void Show(Callback a_ShowCompleteCallback, Callback a_HideCompleteCallback);
    void Hide(Callback a_HideCompleteCallback);
    // The curtain starts opening: the show callback runs (the screen is covered), then the opening
    // and the lights play. The scene chains it to the end of the panel's move.
    void OpenCurtain();

    // From Show until the end of Hide.
    bool IsPlaying() const { return m_MainPanel != nullptr && m_MainPanel->activeSelf(); }

    std::string_view typeName() const override { return "TransitionEffect"; }

  protected:
    void onDestroy() override;

  private:
    void hookOpening();
    bool _hooked = false;
    bool _hiding = false;
    Callback _onShowComplete, _onHideComplete;
    engine::TweenPtr _fade;
};

}  // namespace Quenlit::Glyphwell::UI
