/*
 * Holds messages addressed by object name until deliverQueued sends them in the order pushed; the
 * lock guards only the queue being filled.
 */
#include "anvil/common/core/MessageQueue.h"

namespace Quenlit::Anvil::Common::Core {

void MessageQueue::PushMessage(std::string targetName, std::string methodName, std::any parameter) {
    std::lock_guard<std::mutex> guard(_lock);
    _queuedMsgList.push_back({std::move(targetName), std::move(methodName), std::move(parameter)});
}

void MessageQueue::deliverQueued() {
    {
        std::lock_guard<std::mutex> guard(_lock);
        // The swap keeps the lock short and leaves new pushes a separate list, so the loop below
        // never iterates a changing vector.
        _executingMsgList.swap(_queuedMsgList);
        _queuedMsgList.clear();
    }
    // Delivered without the lock: a receiver may push further messages (they go out next frame).
    for (const Message& message : _executingMsgList) {
        engine::GameObject* target = scene().findByName(message.m_targetName);
        // The name is looked up at delivery; without a match the message is dropped, not retried.
        if (target == nullptr) continue;
        target->sendMessage(message.m_msg, message.m_parameter.has_value() ? &message.m_parameter : nullptr);
    }
    _executingMsgList.clear();
}

}  // namespace Quenlit::Anvil::Common::Core
