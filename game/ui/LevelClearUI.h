// The celebration banner of a cleared level, chapter or game: a label on three layered plates with
// a shine, a back frame and rotating lights, over a blocker. Show plays a fixed 1.05 s timeline
// (with the "level-clear" sound) and Hide a 0.75 s one; each element goes from where it is to its
// step's value, so a Show after a Hide starts from where the hide left things. The curves and the
// elements' first values are scene data.
//
// When the level on the board is full and had a word above a word-list size (scene data), a line under
// the plates offers the rarest of its words with its meaning ("Word of the level: COGENCY · persuasive
// relevance"); the show then holds that line a moment longer before its completion runs, so it can be
// read. Word cards switched off in Settings leave the line out. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class LevelClearUI : public engine::Component {
  public:
    using Callback = std::function<void()>;

    // Set with the scene.
    engine::GameObject* m_BlockerImage = nullptr;
    engine::GameObject* m_MainPanel = nullptr;
    engine::GameObject* m_TextHolderPanel = nullptr;
    engine::ui::Image* m_TextMain = nullptr;     // centre plate
    engine::ui::Image* m_TextMid = nullptr;      // middle width
    engine::ui::Image* m_TextExtreme = nullptr;  // full width
    engine::ui::Text* m_LabelText = nullptr;
    engine::GameObject* m_ShineImage = nullptr;
    engine::GameObject* m_BackFrameHolderPanel = nullptr;
    engine::ui::Image* m_BackFrameBGImage = nullptr;
    engine::ui::Image* m_BackFrameMaskImage = nullptr;
    engine::ui::Image* m_BackFrameRotatorImage = nullptr;
    engine::ui::Image* m_RotatingLightsImage = nullptr;
    engine::Easing m_ScaleCurveUp{engine::Ease::OutBack};
    engine::Easing m_ScaleCurveDown{engine::Ease::InBack};
    engine::Easing m_EaseInEaseOutCurve{engine::Ease::InOutSine};
    engine::TweenAnimation* m_BlockerFadeTween = nullptr;
    float lightsSpinSpeed = 30;  // degrees a second while shown
    // The word-of-the-level line (optional): its holder, text and opacity; its caption; the size a
    // word must be above; how much longer the show lasts with the line.
    engine::GameObject* m_WordOfTheLevel = nullptr;
    engine::ui::Text* m_WordOfTheLevelText = nullptr;
    engine::ui::CanvasGroup* m_WordOfTheLevelGroup = nullptr;
    std::string wordOfTheLevelCaption = "Word of the level";
    int wordOfTheLevelAboveSize = 20;
    double wordOfTheLevelHoldSeconds = 1.5;

    // Shows the banner with the label; the callback (may be empty) runs when the timeline ends.
    // The callers pass "LEVEL CLEAR", "CHAPTER CLEAR" or "CONGRATULATIONS!".
    void Show(const std::string& a_strLabel, Callback a_onShowComplete);
    // Plays the hide timeline; the callback runs when it ends (the banner is inactive by then).
    void Hide(Callback a_onHideComplete);
    bool IsShown() const { return _isShown; }
    // First the empty text, then the value.
    void Label(const std::string& value);
    // The word the line offers at this showing (empty: no line).
    const std::string& WordOfTheLevel() const { return _wordOfTheLevel; }

    std::string_view typeName() const override { return "LevelClearUI"; }

  protected:
    void update() override;
    void onDestroy() override;

  private:
    void hookBlocker();
    bool prepareWordOfTheLevel();
    std::string _wordOfTheLevel;
    bool _isShown = false;
    bool _blockerHiding = false;
    bool _hooked = false;
    engine::TweenPtr _timeline;
    engine::TweenPtr _hold;  // the word of the level's moment to be read
};

}  // namespace Quenlit::Glyphwell::UI
