// One square letter cell of a word line: shows or hides its letter, carries the star mark of the
// star line, and plays the flight of a found letter and the pulse, tint and shake of a hinted one.
//
// The scene builds the cell template (letter text, star image, sparkle, hint tint) and the line's
// pool clones it. A letter is drawn for a cell of side 80 and scaled to the real cell. Main thread
// only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class Cell : public engine::Cloneable<Cell> {
  public:
    static constexpr float LETTER_DESIGN_SIZE = 80.0f;

    // Set with the scene (parts inside the cell).
    engine::ui::Text* m_LetterText = nullptr;
    engine::ui::Image* m_StarImage = nullptr;
    engine::ui::ParticleEffect* m_BonusParticle = nullptr;
    engine::ui::CanvasGroup* m_HintOverlay = nullptr;
    engine::ui::Image* m_Backdrop = nullptr;  // optional: takes filledColor once the letter shows
    float m_HintFadeTime = 0.25f;
    // The layer found letters fly on, drawn above the board (outside the cell; shared).
    engine::GameObject* textFlyTransform = nullptr;
    engine::Color emptyColor{1, 1, 1, 0.35f};
    engine::Color filledColor{1, 1, 1, 1};
    // How far the letter flight bends sideways at its middle point (world units).
    float m_fFlightBend = 0.3f;

    bool IsShown = false;
    engine::Vector3 originLetterScale{1, 1, 1};

    const std::string& Letter() const { return m_strLetter; }
    void SetLetter(const std::string& letter) { m_strLetter = letter; }
    const std::string& Text() const;
    bool IsBonusLetter() const;
    void SetIsBonusLetter(bool isBonus);
    // The letter is flying or pulsing.
    bool IsAnimating() const;

    void ResetHintLook();
    void ShowText();
    void Animate();
    void ShowHint();
    // A letter revealed by an earlier hint, shown as ShowHint leaves it, without animation or sound.
    void ShowHintedAtRest();
    void OnMoveToComplete();
    void OnScaleUpComplete();

    void remapReferences(const engine::CloneMap& map) override;
    std::string_view typeName() const override { return "Cell"; }

  protected:
    void awake() override;

  private:
    void killTweens();
    void setBackdropFilled(bool filled);
    std::string m_strLetter;
    engine::Vector2 _letterRestPosition{};
    engine::TweenPtr _moveTween, _flyScaleTween, _pulseTween, _hintFade, _shake;
};

}  // namespace Quenlit::Glyphwell::UI
