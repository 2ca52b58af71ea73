/*
 * Runs each coin flight as a chain of callbacks on one pooled badge: Show starts StartFly,
 * StartFly starts the fading Hide, and the end of Hide reports the amount and frees the badge. The
 * animator keeps only a count of running flights, so flights overlap without sharing other state.
 */
#include "game/ui/CoinFlyAnimator.h"

#include <string>

#include "anvil/common/utilities/ObjectPooler.h"
#include "engine/GameObject.h"
#include "game/ui/CoinFlyObject.h"

namespace Quenlit::Glyphwell::UI {

namespace {
using BadgePool = Utilities::ObjectPooler<CoinFlyObject, std::int32_t>;
}

void CoinFlyAnimator::start() {
    registerTemplate();
}

void CoinFlyAnimator::onDestroy() {
    // Clears the pointer only if it still names this animator, so destroying an old one does not
    // drop its successor.
    if (s_instance == this) s_instance = nullptr;
}

// At creation (or the first flight, whichever comes first): the template is hidden and becomes the
// pool's template under this animator's id.
void CoinFlyAnimator::registerTemplate() {
    s_instance = this;
    // Without a template _registered stays false, so a later flight can still register one that is
    // set afterwards.
    if (_registered || m_CoinFlyPanel == nullptr) return;
    _registered = true;
    m_CoinFlyPanel->gameObject().setActive(false);
    BadgePool::SetBaseObject(instanceId(), m_CoinFlyPanel);
}

void CoinFlyAnimator::ShowCoinFlyToBalance(std::int64_t a_coins, engine::Vector2 a_startPosition,
                                           Callback a_onComplete) {
    // With no balance transform the destination equals the start, so the badge fades in and out in
    // place.
    const engine::Vector2 destination =
        m_BalanceTransform != nullptr ? m_BalanceTransform->position() : a_startPosition;
    ShowCoinFly(a_coins, a_startPosition, destination, std::move(a_onComplete));
}

void CoinFlyAnimator::ShowCoinFly(std::int64_t a_coins, engine::Vector2 a_startPosition,
                                  engine::Vector2 a_destination, Callback a_onComplete) {
    registerTemplate();
    if (m_CoinFlyPanel == nullptr) {
        // Without a badge the callback runs before this method returns, so the caller's balance
        // update still happens.
        if (a_onComplete) a_onComplete(a_coins);
        return;
    }
    CoinFlyObject* badge = BadgePool::RetrieveFromPool(instanceId());
    badge->gameObject().setParent(m_CoinFlyPanel->gameObject().parent(), false);
    badge->Text(std::to_string(a_coins));
    ++_running;
    const std::int32_t key = instanceId();
    // The durations are copied here, so changing the fields affects later flights only.
    const float move = m_fMoveDuration, fade = m_fFadeDuration;
    // Each stage moves cb on to the next, which is why the outer lambdas are mutable and each may
    // run only once.
    badge->Show(a_startPosition, fade,
                [this, a_destination, move, fade, a_coins, key,
                 cb = std::move(a_onComplete)](CoinFlyObject* b) mutable {
                    b->StartFly(a_destination, move,
                                [this, fade, a_coins, key, cb = std::move(cb)](CoinFlyObject* b2) mutable {
                                    b2->Hide(fade,
                                             [this, a_coins, key, cb = std::move(cb)](CoinFlyObject* b3) {
                                                 // The count drops before the callback, which
                                                 // therefore no longer sees this flight in
                                                 // FlightsRunning(). The badge is returned last.
                                                 --_running;
                                                 if (cb) cb(a_coins);
                                                 BadgePool::ReturnToPool(key, b3);
                                             });
                                });
                });
}

}  // namespace Quenlit::Glyphwell::UI
