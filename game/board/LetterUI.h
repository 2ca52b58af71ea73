// One letter tile: on the wheel (placed in its slot, scaled up while selected, bouncing for a found
// word, shaking for a wrong one) and as the tiles that spell the word preview.
//
// The scene builds the tile (a main panel with a backdrop and a text) and sets the tuning values;
// the wheel clones it from its pool. Main thread only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

// Colours of a tile's two states (selected or not); the scene fills them.
struct LetterLook {
    engine::Color backdrop{1, 1, 1, 0};
    engine::Color backdropSelected{1, 1, 1, 0};
    engine::Color text{1, 1, 1, 1};
    engine::Color textSelected{1, 1, 1, 1};
};

class LetterUI : public engine::Cloneable<LetterUI> {
  public:
    // Tuning values, set with the scene.
    float m_fShuffleDuration = 1;
    engine::Vector3 m_vPosition{1, 1, 1};  // resting position relative to the wheel's centre
    engine::Vector3 m_vScaleBig{1, 1, 1};
    float m_fScaleDuration = 1;
    float m_fWrongInputPunchDuration = 1;
    engine::Vector3 m_vWrongInputPunchStrength{0, 0, 0};
    float m_fCorrectInputPunchDuration = 1;
    engine::Vector3 m_vCorrectInputPunchStrength{0, 0, 0};
    LetterLook look;

    // Parts, set with the scene (inside the tile, so clones point at their own parts).
    engine::GameObject* m_MainPanel = nullptr;
    engine::ui::Text* m_ValueText = nullptr;
    engine::ui::Image* m_Backdrop = nullptr;  // optional: takes the look's state colours

    std::string Value() const;
    void SetValue(const std::string& value);

    // Records a_vPos as the resting position and moves there (over m_fShuffleDuration when
    // animated, at once otherwise).
    void SetPosition(engine::Vector3 a_vPos, bool a_bAnimated);
    void Show();
    void Hide();
    bool IsTweening() const { return m_bIsTweenning; }
    bool IsSelected() const { return _selected; }

    void DoSelectedAnimation();
    void DoDeselectAnimation();
    void DoCorrectInputAnimation();
    void DoWrongInputAnimation();
    void ResetScale();

    void remapReferences(const engine::CloneMap& map) override;
    std::string_view typeName() const override { return "LetterUI"; }

  private:
    // The common start of the found-word bounce and the wrong-word shake: every running animation
    // stopped, the tile back in its slot and look, and a sequence that first eases the scale back.
    std::shared_ptr<engine::Sequence> beginAnswerAnimation();
    void killScaleTween();
    void killMoveTween();
    void applyLook();

    bool m_bIsTweenning = false;
    bool _selected = false;
    engine::TweenPtr _scaleTween, _moveTween, _punchTween;
};

}  // namespace Quenlit::Glyphwell::UI
