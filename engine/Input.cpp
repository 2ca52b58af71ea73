/*
 * Turns the events queued between frames into the state that is polled during one frame.
 * beginFrame takes the whole queue, replays it in order and returns the same list, while
 * consumeKey and consumePad strike handled entries from that frame's lists.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

const std::vector<Input::Event>& Input::beginFrame() {
    // Swapping lets both vectors keep their storage; the clear then drops the events applied last
    // frame.
    frameEvents_.swap(queue_);
    queue_.clear();
    wentDown_ = wentUp_ = backPressed_ = false;
    keys_.clear();
    pads_.clear();
    scroll_ = {};
    // Movement counts from where the last frame ended: from x = 10, moves to 14 and then 12 give a
    // delta of 2.
    Vector2 start = position_;
    for (const Event& e : frameEvents_) {
        switch (e.kind) {
            case EventKind::Down:
                wentDown_ = true;
                held_ = true;
                position_ = press_ = e.position;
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
            case EventKind::Pad:
                pads_.push_back(e.pad);
                // This flag is separate from pads_, so consumePad(B) leaves backPressed_ set.
                if (e.pad == PadButton::B) backPressed_ = true;
                break;
        }
    }
    delta_ = position_ - start;
    return frameEvents_;
}

bool Input::consumeKey(char key) {
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    if (it == keys_.end()) return false;
    keys_.erase(it);
    return true;
}

bool Input::consumePad(PadButton button) {
    const auto it = std::find(pads_.begin(), pads_.end(), button);
    if (it == pads_.end()) return false;
    pads_.erase(it);
    return true;
}

// position_ is kept, so the next frame's delta starts from it.
void Input::clear() {
    queue_.clear();
    frameEvents_.clear();
    held_ = wentDown_ = wentUp_ = backPressed_ = false;
    keys_.clear();
    pads_.clear();
    delta_ = scroll_ = press_ = {};
}

}  // namespace engine
