// Delivery of a fake's or a refusal's answer on the main thread: after `frames` further frames of
// the current engine (0: at the next one); at once when no engine runs (tools).
#pragma once

#include <functional>

namespace platform {

void deliverLater(std::function<void()> work, int frames = 0);

}  // namespace platform

namespace platform {

// Runs `work` on the main thread once `seconds` of the current engine's unscaled time have passed
// (at once without an engine). Used for polling outside services at their own pace.
void deliverAfterSeconds(double seconds, std::function<void()> work);

}  // namespace platform
