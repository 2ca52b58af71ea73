// Named method calls handed to the main thread: any thread pushes, and every frame the queued
// messages are sent to the scene objects of those names (GameObject::sendMessage). Objects that do
// not exist are skipped silently.
#pragma once

#include <any>
#include <mutex>
#include <string>
#include <vector>

#include "anvil/common/core/SingletonBehaviour.h"

namespace Quenlit::Anvil::Common::Core {

struct Message {
    std::string m_targetName;
    std::string m_msg;
    std::any m_parameter;  // empty: the method is called without an argument
};

class MessageQueue : public SingletonBehaviour<MessageQueue> {
  public:
    // Any thread.
    void PushMessage(std::string targetName, std::string methodName, std::any parameter = {});

    // Delivers everything queued so far (the frame update does this; tests may call it).
    void deliverQueued();

  protected:
    void update() override { deliverQueued(); }

  private:
    std::mutex _lock;
    std::vector<Message> _queuedMsgList;
    std::vector<Message> _executingMsgList;
};

}  // namespace Quenlit::Anvil::Common::Core
