/*
 * Passes the board's calls on to whatever can serve them at that moment: the GameBehaviour
 * controller, the bonus-word box or the in-game display. The controller and the box are looked up
 * afresh on every call, so neither has to exist before this object does or outlive it. Where a
 * lost call would matter, as with coins, analytics events and landing callbacks, there is a
 * fallback; the other calls are dropped.
 */
#include "game/controller/BoardServices.h"

#include "anvil/accounts/AccountManager.h"
#include "game/board/BonusWord.h"
#include "game/controller/GameBehaviour.h"
#include "platform/analytics/AnalyticsClient.h"

namespace Quenlit::Glyphwell {

using Anvil::Services::Accounts::AccountManager;

void BoardServices::Install() {
    UI::BoardSeams::Install(this);
    _installed = true;
}

// Steps down only if this object is still the one installed. If another took its place in the
// meantime, clearing the seam would remove that one.
BoardServices::~BoardServices() {
    if (_installed && &UI::BoardSeams::Get() == this) UI::BoardSeams::Install(nullptr);
}

void BoardServices::PlaySound(std::string_view key, bool loop) {
    // The controller is the one gateway: it knows the Sounds switch and the sound manager.
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->PlaySound(key, loop);
}

// The fallback reads the same account that the add and subtract fallbacks below change, so the
// three agree while there is no controller.
std::int64_t BoardServices::GetPlayerCoinBalance() {
    return GameBehaviour::HasInstance() ? GameBehaviour::Instance()->GetPlayerCoinBalance()
                                        : AccountManager::LocalPlayer().Coins();
}

void BoardServices::addCoinsToPlayerBalance(std::int64_t amount) {
    if (GameBehaviour::HasInstance())
        GameBehaviour::Instance()->addCoinsToPlayerBalance(amount);
    else
        AccountManager::Instance()->addCoins(amount);
}

void BoardServices::subtractCoinsFromPlayerBalance(std::int64_t amount) {
    if (GameBehaviour::HasInstance())
        GameBehaviour::Instance()->subtractCoinsFromPlayerBalance(amount);
    else
        AccountManager::Instance()->subtractCoins(amount);
}

void BoardServices::OnWordDetected(const std::string& word) {
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->OnWordDetected(word);
}

void BoardServices::OnHintCompletedWord(const std::string& word) {
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->OnHintCompletedWord(word);
}

// The qualified name runs the base class's own version; an unqualified call would come back to
// this override and recurse without end.
void BoardServices::OnHintBought(std::int64_t price, const std::string& word, int revealedLetters) {
    if (GameBehaviour::HasInstance())
        GameBehaviour::Instance()->OnHintBought(price, word, revealedLetters);
    else
        IBoardServices::OnHintBought(price, word, revealedLetters);
}

void BoardServices::OnLevelClear() {
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->OnLevelClear();
}

void BoardServices::LoadBonusWords(const std::vector<std::string>& alreadyFound) {
    if (auto* box = UI::BonusWord::Instance()) box->Load(alreadyFound);
}

void BoardServices::ProcessBonusWord(const std::string& word) {
    // The box records the word with the level flow itself.
    if (auto* box = UI::BonusWord::Instance()) box->ProcessWord(word);
}

// The name is copied into a std::string, so the event does not depend on the caller's view staying
// valid.
void BoardServices::ReportEvent(std::string_view name) {
    if (GameBehaviour::HasInstance())
        GameBehaviour::Instance()->ReportAnalyticsEvent({std::string(name), {}});
    else
        platform::analytics::client().reportEvent({std::string(name), {}});
}

void BoardServices::ShowToast(const std::string& text) {
    if (_display != nullptr) _display->ShowToast(text);
}

void BoardServices::SetBalanceDisplay(std::int64_t balance) {
    if (_display != nullptr) _display->SetBalanceDisplay(balance);
}

// onLanded runs at once, inside this call, when there is no display. Callers that continue their
// work in it are then not left waiting for an animation that never plays.
void BoardServices::ShowCoinFlyToBalance(engine::Vector2 worldFrom, std::int64_t amount,
                                         std::function<void()> onLanded) {
    if (_display != nullptr)
        _display->ShowCoinFlyToBalance(worldFrom, amount, std::move(onLanded));
    else if (onLanded)
        onLanded();
}

// Without a display nothing can block, so input counts as free.
bool BoardServices::IsInGameInputBlocked() {
    return _display != nullptr && _display->IsInputBlocked();
}

}  // namespace Quenlit::Glyphwell
