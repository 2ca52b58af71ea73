/*
 * Pushes messages from a worker thread and checks that the next engine step hands them, in push
 * order and once, to the component on the object with the given name. The queue is a singleton
 * inside the fixture's engine, and the receiver notes each call so the test can compare before and
 * after a step.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "anvil/common/core/MessageQueue.h"
#include "anvil/common/core/ProcessState.h"
#include "engine/Engine.h"

namespace {

using Quenlit::Anvil::Common::Core::MessageQueue;
using Quenlit::Anvil::Common::Core::resetProcessState;

struct Received {
    std::string method;
    // Tells a message without a parameter from one that carries 0, since `value` is 0 in both
    // cases.
    bool hadParameter;
    int value;
};

class Receiver : public engine::Component {
  public:
    bool onMessage(std::string_view method, const std::any* parameter) override {
        // any_cast throws on another type, so a message sent to this receiver must carry an int or
        // nothing.
        received.push_back({std::string(method), parameter != nullptr,
                            parameter != nullptr ? std::any_cast<int>(*parameter) : 0});
        return true;
    }
    std::vector<Received> received;
};

class MessageQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        engine = std::make_unique<engine::Engine>();
        // Read on the main thread, so the worker only uses a finished queue and does not create
        // scene objects itself.
        queue = MessageQueue::Instance();
        receiver = engine->scene().createObject("Target")->addComponent<Receiver>();
    }
    void TearDown() override {
        engine.reset();
        resetProcessState();
    }
    std::unique_ptr<engine::Engine> engine;
    MessageQueue* queue = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(MessageQueueTest, MessagesFromAnyThreadAreDeliveredInOrderOnTheNextFrame) {
    std::thread worker([this] {
        queue->PushMessage("Target", "OnValue", 7);
        queue->PushMessage("Nobody", "OnValue", 8);  // skipped silently
        queue->PushMessage("Target", "OnPing");
    });
    // Joined before the check, so an empty list means that pushing does not deliver, not that the
    // worker was late.
    worker.join();
    EXPECT_TRUE(receiver->received.empty());
    engine->step(0.016);
    ASSERT_EQ(receiver->received.size(), 2u);
    EXPECT_EQ(receiver->received[0].method, "OnValue");
    EXPECT_TRUE(receiver->received[0].hadParameter);
    EXPECT_EQ(receiver->received[0].value, 7);
    EXPECT_EQ(receiver->received[1].method, "OnPing");
    EXPECT_FALSE(receiver->received[1].hadParameter);
    engine->step(0.016);
    EXPECT_EQ(receiver->received.size(), 2u);  // delivered once
}

}  // namespace
