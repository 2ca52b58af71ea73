// Coin flights: a badge carrying an amount fades in at a point (0.15 s), flies to the coin balance
// or another point (1 s, in-out quadratic) and fades out (0.15 s); then the completion callback
// gets the amount and the badge goes back to the pool. Several flights may run at once, each with
// its own badge from the pool keyed by this animator's instance id. Callers credit the coins when
// the flight starts and update the shown balance in the callback. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace Quenlit::Glyphwell::UI {

class CoinFlyObject;

class CoinFlyAnimator : public engine::Component {
  public:
    using Callback = std::function<void(std::int64_t)>;

    static CoinFlyAnimator* Instance() { return s_instance; }

    // Set with the scene.
    CoinFlyObject* m_CoinFlyPanel = nullptr;  // the badge template (hidden)
    float m_fMoveDuration = 1.0f;
    float m_fFadeDuration = 0.15f;
    engine::RectTransform* m_BalanceTransform = nullptr;

    // To the balance's world position at the moment of the call.
    void ShowCoinFlyToBalance(std::int64_t a_coins, engine::Vector2 a_startPosition, Callback a_onComplete);
    void ShowCoinFly(std::int64_t a_coins, engine::Vector2 a_startPosition, engine::Vector2 a_destination,
                     Callback a_onComplete);

    // Flights under way.
    int FlightsRunning() const { return _running; }

    std::string_view typeName() const override { return "CoinFlyAnimator"; }

  protected:
    void awake() override { s_instance = this; }
    void start() override;
    void onDestroy() override;

  private:
    void registerTemplate();
    bool _registered = false;
    int _running = 0;
    static inline CoinFlyAnimator* s_instance = nullptr;
};

}  // namespace Quenlit::Glyphwell::UI
