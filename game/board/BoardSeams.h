// What the board asks of the rest of the game: sounds, coins, the level flow, the bonus-word box,
// analytics and the in-game screen's balance, toast and overlays. The game controller installs an
// implementation at start-up (BoardSeams::Install); until then, and in tests that install nothing,
// the defaults below run: no sound, a balance held in memory for the run, nothing recorded.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Quenlit::Glyphwell::UI {

class IBoardServices {
  public:
    virtual ~IBoardServices() = default;

    // Sounds (the controller's PlaySound gateway, which honours the Sounds setting).
    virtual void PlaySound(std::string_view /*key*/, bool /*loop*/) {}

    // Coins (the controller's wrappers of the account manager's coin operations).
    virtual std::int64_t GetPlayerCoinBalance() { return _balance; }
    virtual void addCoinsToPlayerBalance(std::int64_t amount) { _balance += amount; }
    virtual void subtractCoinsFromPlayerBalance(std::int64_t amount) { _balance -= amount; }

    // Level flow: a new grid word found by dragging; a grid word completed by hints (recorded only
    // when the level on screen is the player's highest unlocked one, which the controller knows);
    // the grid is full.
    virtual void OnWordDetected(const std::string& /*word*/) {}
    virtual void OnHintCompletedWord(const std::string& /*word*/) {}
    virtual void OnLevelClear() {}
    // A hint bought on the line of `word`, which now shows its first `revealedLetters` letters: the
    // price is taken (the controller stores the letters with it, in one write). By default: the
    // coins, then the word as completed by hints when every letter is shown.
    virtual void OnHintBought(std::int64_t price, const std::string& word, int revealedLetters) {
        subtractCoinsFromPlayerBalance(price);
        if (revealedLetters >= static_cast<int>(word.size())) OnHintCompletedWord(word);
    }

    // The bonus-word box: the level's bonus words already found (at each level load) and a word
    // that is one of the level's bonus words but not in the grid.
    virtual void LoadBonusWords(const std::vector<std::string>& /*alreadyFound*/) {}
    virtual void ProcessBonusWord(const std::string& /*word*/) {}

    // Usage statistics ("hint").
    virtual void ReportEvent(std::string_view /*name*/) {}

    // The in-game screen: the toast line, the shown coin balance, and the coin badge flying from a
    // world point to the balance (onLanded runs when it arrives; the default lands at once).
    virtual void ShowToast(const std::string& /*text*/) {}
    virtual void SetBalanceDisplay(std::int64_t /*balance*/) {}
    virtual void ShowCoinFlyToBalance(engine::Vector2 /*worldFrom*/, std::int64_t /*amount*/,
                                      std::function<void()> onLanded) {
        if (onLanded) onLanded();
    }

    // An overlay other than the compliment banner is up on the in-game screen (options, slot
    // machine, bonus dialog, level select, level-clear banner) or the screen is not shown: the
    // wheel takes no input.
    virtual bool IsInGameInputBlocked() { return false; }

  private:
    std::int64_t _balance = 0;
};

class BoardSeams {
  public:
    // The installed services, or the defaults. Never null.
    static IBoardServices& Get();
    // Installs `services` (not owned; null puts the defaults back).
    static void Install(IBoardServices* services);
};

}  // namespace Quenlit::Glyphwell::UI
