// The player's coins as the profile keeps them, through the account manager: the coin account the
// controller's coin operations use once a player is signed in. Every change is in the local store
// before the manager reports it; onPaid then hears of each amount added (the autoplay bot prints
// them, so a run can be checked against the stored balance). Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "game/seams/ControllerSeams.h"

namespace Quenlit::Glyphwell {

class ProfileCoinAccount : public Seams::ICoinAccount {
  public:
    std::function<void(std::int64_t amount, std::int64_t balance)> onPaid;

    std::int64_t GetCoins() const override;
    void AddCoins(std::int64_t amount) override;
    void SubtractCoins(std::int64_t amount) override;
};

}  // namespace Quenlit::Glyphwell
