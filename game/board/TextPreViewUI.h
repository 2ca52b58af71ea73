// The word preview above the wheel: spells the word being formed with letter tiles on a backing
// plate whose colour tells the outcome (new grid word, wrong word, word already found), and fades
// out after the answer check. Its shared instance is also where found letters start their flight
// into the grid. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "anvil/common/core/SingletonBehaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class LetterUI;

class TextPreViewUI : public Anvil::Common::Core::SingletonBehaviour<TextPreViewUI> {
  public:
    // Set with the scene.
    engine::GameObject* content = nullptr;            // the shown part
    engine::ui::CanvasGroup* contentGroup = nullptr;  // its opacity
    engine::RectTransform* backgroundRT = nullptr;    // the backing plate
    engine::ui::Image* backgroundImage = nullptr;     // takes the state colours
    engine::RectTransform* textRT = nullptr;          // the text's rectangle (flight start, scale)
    engine::ui::Text* m_Text = nullptr;               // holds the text (its preferred width sizes the plate)
    // Tiles that spell the word: a row over m_Text, the text's width shared equally, so the row of
    // tiles fills the text's place on the plate.
    std::vector<LetterUI*> m_Letters;
    engine::GameObject* m_BG = nullptr;               // backdrop shown while the word is not empty
    engine::Color answerColor{0.3f, 0.75f, 0.35f, 1};
    engine::Color validColor{0.3f, 0.55f, 0.9f, 1};
    engine::Color wrongColor{0.85f, 0.3f, 0.3f, 1};
    engine::Color existColor{0.95f, 0.7f, 0.2f, 1};
    engine::Color defaultColor{1, 1, 1, 1};
    float plateExtraWidth = 50;  // added to the text's preferred width

    // The wheel's letters in slot order, upper case.
    std::string word;

    void SetText(const std::string& textStr);
    // The text becomes the characters of `word` at these slots, in order.
    void SetIndexes(const std::vector<int>& indexes);
    void SetActive(bool isActive);
    const std::string& GetText() const { return _text; }
    void FadeIn();
    void FadeOut();
    void OnUpdate(float value);
    void Show();
    void Hide();
    void SetAnswerColor();
    void SetValidColor();
    void SetWrongColor();
    void SetExistColor();
    void SetDefaultColor();
    engine::Color CurrentColor() const;
    float Opacity() const;
    bool IsFading() const { return _fade && _fade->isActive(); }

    // Where a found letter starts its flight (world space) and the scale it starts with.
    engine::Vector2 FlyOrigin() const;
    engine::Vector2 TextWorldScale() const;

    void initialize() override;

  protected:
    void awake() override;

  private:
    void SetuUpLetters(const std::string& textStr);
    void stopValueAnimations();
    std::string _text;
    engine::TweenPtr _fade;
};

}  // namespace Quenlit::Glyphwell::UI
