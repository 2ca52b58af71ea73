// The bonus-word box on the in-game screen. A word the player drags that is one of the level's bonus
// words (not in the grid) comes here: a new one flies from the word preview into the box, is counted
// toward the bonus-word prize and recorded with the level flow; one found before gets the "already
// discovered" toast. The box shows one of two looks, prize ready or not, by the prize count against
// the ladder's target.
//
// One per scene; Instance() is the box created last (null when there is none). Positions are world
// space; durations seconds. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class TextPreViewUI;

class BonusWord : public engine::Component {
  public:
    static BonusWord* Instance() { return s_instance; }

    // The bonus words already found in the level on the board.
    std::vector<std::string> extraWords;

    // Set with the scene.
    engine::RectTransform* beginPoint = nullptr;  // where the flying word starts (the preview)
    engine::RectTransform* endPoint = nullptr;    // where it lands (the box)
    engine::GameObject* m_PrizeAvailablePanel = nullptr;
    engine::GameObject* m_PrizeUnavailablePanel = nullptr;
    engine::RectTransform* flyText = nullptr;     // the flying word
    engine::ui::Text* flyLabel = nullptr;         // its text
    engine::ui::CanvasGroup* flyGroup = nullptr;  // its opacity
    TextPreViewUI* textPreview = nullptr;         // the wheel's word preview (its scale)
    float flySeconds = 0.3f;
    float fadeInSeconds = 0.2f;
    float fadeOutSeconds = 0.4f;

    // At each level load, with the bonus words already found; updates the look silently.
    void Load(const std::vector<std::string>& a_lstExtraWords);
    // A word of the level's bonus list that is not in the grid.
    void ProcessWord(const std::string& word);
    // The look follows the prize count against the target; `a_bSilent` keeps the ready sound off.
    void UpdatePrizeAvailable(bool a_bSilent);
    void SetPrizeAvailable(bool a_bFlag, bool a_bSilent);
    bool PrizeAvailable() const { return _prizeAvailable; }
    // A word is flying into the box (for the bot and tests).
    bool IsFlying() const { return _flying || _pendingFlight; }

    std::string_view typeName() const override { return "BonusWord"; }

  protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    void startFlight();
    void land();

    static inline BonusWord* s_instance = nullptr;
    bool _prizeAvailable = false;
    bool _pendingFlight = false;
    bool _flying = false;
    engine::TweenPtr _move, _fade;
};

}  // namespace Quenlit::Glyphwell::UI
