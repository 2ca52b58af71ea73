#include "engine/Input.h"

namespace engine {

const std::vector<Input::Event>& Input::beginFrame() {
    frameEvents_.swap(queue_);
    queue_.clear();
    wentDown_ = wentUp_ = backPressed_ = false;
    keys_.clear();
    scroll_ = {};
    Vector2 start = position_;
    for (const Event& e : frameEvents_) {
        switch (e.kind) {
            case EventKind::Down:
                wentDown_ = true;
                held_ = true;
                position_ = e.position;
                break;
            case EventKind::Move:
                position_ = e.position;
                break;
            case EventKind::Up:
                wentUp_ = true;
                held_ = false;
                position_ = e.position;
                break;
            case EventKind::Back:
                backPressed_ = true;
                break;
            case EventKind::Key:
                keys_.push_back(e.key);
                break;
            case EventKind::Scroll:
                scroll_ += e.scroll;
                break;
        }
    }
    delta_ = position_ - start;
    return frameEvents_;
}

void Input::clear() {
    queue_.clear();
    frameEvents_.clear();
    held_ = wentDown_ = wentUp_ = backPressed_ = false;
    keys_.clear();
    delta_ = scroll_ = {};
}

}  // namespace engine
