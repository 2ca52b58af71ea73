// The controller's side of the board's seams: sounds through GameBehaviour::PlaySound, coins through
// the coin account, found words and the full grid to the level flow, bonus words to the bonus-word
// box, the "hint" event to the analytics client, and the toast, balance and input block to the
// in-game screen. Install() makes it the board's services; each part that is absent does nothing.
#pragma once

#include "game/board/BoardSeams.h"
#include "game/seams/InGameDisplay.h"

namespace Quenlit::Glyphwell {

class BoardServices : public UI::IBoardServices {
  public:
    // The in-game screen (not owned; may be null while there is none).
    void SetDisplay(Seams::IInGameDisplay* display) { _display = display; }
    Seams::IInGameDisplay* Display() const { return _display; }

    // Makes this the board's services (and puts the defaults back when destroyed while installed).
    void Install();
    ~BoardServices() override;

    void PlaySound(std::string_view key, bool loop) override;
    std::int64_t GetPlayerCoinBalance() override;
    void addCoinsToPlayerBalance(std::int64_t amount) override;
    void subtractCoinsFromPlayerBalance(std::int64_t amount) override;
    void OnWordDetected(const std::string& word) override;
    void OnHintCompletedWord(const std::string& word) override;
    void OnHintBought(std::int64_t price, const std::string& word, int revealedLetters) override;
    void OnLevelClear() override;
    void LoadBonusWords(const std::vector<std::string>& alreadyFound) override;
    void ProcessBonusWord(const std::string& word) override;
    void ReportEvent(std::string_view name) override;
    void ShowToast(const std::string& text) override;
    void SetBalanceDisplay(std::int64_t balance) override;
    void ShowCoinFlyToBalance(engine::Vector2 worldFrom, std::int64_t amount,
                              std::function<void()> onLanded) override;
    bool IsInGameInputBlocked() override;

  private:
    Seams::IInGameDisplay* _display = nullptr;
    bool _installed = false;
};

}  // namespace Quenlit::Glyphwell
