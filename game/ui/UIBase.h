// What every screen shares: the abstract screen UIBase (shown exactly when its main panel is active,
// a back-key hook), and the two kinds of screens built on it.
//
// A full screen (main menu, in-game screen, level select) has one show animation; a dialog has a
// scale-in of its panel and a fade-in of a full-screen blocker behind it. Both follow one contract:
//   Show: push onto the back-key stack, the screen's own preparation, activate the panel and restart
//         the animations from their beginnings.
//   Hide: leave the back-key stack at once; jump running animations to their end; play them
//         backwards; the panel (and the blocker) go inactive when their animation is back at its
//         beginning. IsShown stays true until then.
// The animations are scene data (engine::TweenAnimation components set up by the scene builders).
// Main thread only.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenAnimation.h"

namespace Quenlit::Glyphwell::UI {

class UIBase : public engine::Component {
  public:
    virtual bool IsShown() const = 0;
    virtual void Show() {}
    virtual void Hide() {}
    // Only the message dialog gives this one a meaning.
    virtual void Hide(std::function<void()> /*a_OnHideComplete*/) {}
    virtual void OnBackButtonPressed() {}

    // A button's click sound, through the game controller (only while sounds are on).
    void PlaySound(std::string_view a_strKey);

    std::string_view typeName() const override { return "UIBase"; }

  protected:
    void onDestroy() override;
};

// Plays a set of scene-configured animations forwards together and backwards together, and tells
// when the first of them (the leading one) is back at its beginning after a backwards play.
class PanelAnimation {
  public:
    engine::TweenAnimation* leading = nullptr;
    std::vector<engine::TweenAnimation*> companions;

    // From the beginning, forwards.
    void Restart();
    // Jumps a running play to its end, then plays backwards; `atBeginning` runs when the leading
    // animation is back at its beginning (at once when there is nothing to play back).
    void PlayBackwards(std::function<void()> atBeginning);
    bool IsPlaying() const;

  private:
    void hook();
    bool _hooked = false;
    bool _rewinding = false;
    std::function<void()> _atBeginning;
};

class FullScreenUI : public UIBase {
  public:
    // Set with the scene.
    engine::GameObject* m_MainPanel = nullptr;
    PanelAnimation m_ShowTween;

    bool IsShown() const override;

  protected:
    // Steps of the shared contract (the screens put their own preparation in between).
    void PushAndShowPanel();
    void ShowPanel();
    void HidePanel(std::function<void()> onHidden = {});
};

class DialogUI : public UIBase {
  public:
    // Set with the scene.
    engine::GameObject* m_MainPanel = nullptr;
    PanelAnimation m_TransitionScaleTween;
    engine::GameObject* m_BlockerImage = nullptr;
    PanelAnimation m_BlockerFadeTween;

    bool IsShown() const override;
    // Dialogs close on the back key unless they say otherwise.
    void OnBackButtonPressed() override { Hide(); }
    void Hide() override { HideDialog(); }
    using UIBase::Hide;

  protected:
    // Activates panel and blocker and restarts both animations (the caller pushed the dialog).
    void ShowDialog();
    // Pops the dialog and plays both animations back; `onHidden` runs once the panel is inactive.
    void HideDialog(std::function<void()> onHidden = {});
};

}  // namespace Quenlit::Glyphwell::UI
