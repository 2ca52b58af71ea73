/*
 * Keeps a mutex-guarded list of reset functions and replays it on demand, then resets the helpers
 * and, after them, the logger.
 */
#include "anvil/common/core/ProcessState.h"

#include <mutex>
#include <vector>

#include "anvil/common/logger/Log.h"
#include "anvil/common/utilities/Helpers.h"

namespace Quenlit::Anvil::Common::Core {

namespace {
struct Registry {
    std::mutex mutex;
    std::vector<std::function<void()>> resets;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

void registerProcessReset(std::function<void()> reset) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.resets.push_back(std::move(reset));
}

void resetProcessState() {
    std::vector<std::function<void()>> resets;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.mutex);
        // Copied rather than moved out: SingletonBehaviour::setInstance registers once per
        // process, so the list must survive for later resets. Running the copy after the lock is
        // released lets a reset function register another without deadlocking.
        resets = r.resets;
    }
    // Newest first: pieces that registered late may depend on earlier ones.
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
    Utilities::Helpers::resetForRestart();
    Utilities::Logger::Log::resetForRestart();
}

}  // namespace Quenlit::Anvil::Common::Core
