// What the board shows on the in-game screen outside the board itself: the toast line, the coin
// balance, the coin badge that flies to the balance, and whether an overlay keeps input from the
// wheel. The in-game screen's scene provides it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Math.h"

namespace Quenlit::Glyphwell::Seams {

class IInGameDisplay {
  public:
    virtual ~IInGameDisplay() = default;
    virtual void ShowToast(const std::string& text) = 0;
    virtual void SetBalanceDisplay(std::int64_t balance) = 0;
    // onLanded runs when the badge arrives (at once when there is nothing to fly).
    virtual void ShowCoinFlyToBalance(engine::Vector2 worldFrom, std::int64_t amount,
                                      std::function<void()> onLanded) = 0;
    // The screen is not shown, or an overlay other than the compliment banner is up.
    virtual bool IsInputBlocked() const = 0;
};

}  // namespace Quenlit::Glyphwell::Seams
