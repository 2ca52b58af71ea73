// Hands the HTTP client's work to an engine's main thread: it runs at the start of the engine's next
// frame (the posted-work phase), before input and the fixed steps.
#pragma once

#include "engine/Engine.h"
#include "platform/http/HttpTypes.h"

namespace platform::http {

// The engine must outlive every client that uses the dispatcher.
inline Dispatcher engineDispatcher(engine::Engine& engine) {
    return [&engine](std::function<void()> work) { engine.post(std::move(work)); };
}

}  // namespace platform::http
