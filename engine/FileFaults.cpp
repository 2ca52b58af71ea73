/*
 * Holds one process-wide injector under a mutex, plus an atomic flag telling whether it is
 * non-empty. A Scope saves the injector it replaces, so nested scopes must end in reverse order of
 * creation.
 */
#include "engine/FileFaults.h"

#include <atomic>
#include <mutex>
#include <string>

namespace engine {
namespace {

std::mutex g_mutex;
FileFaults::Injector g_injector;
std::atomic<bool> g_installed{false};

}  // namespace

int FileFaults::check(FileStep step, const std::filesystem::path& path) {
    if (!g_installed.load(std::memory_order_acquire)) return 0;
    // Copied under the lock but called outside it, so an injector may itself call check() or open
    // a Scope without deadlocking.
    Injector injector;
    {
        std::lock_guard lock(g_mutex);
        injector = g_injector;
    }
    return injector ? injector(step, path) : 0;
}

FileFaults::Scope::Scope(Injector injector) {
    std::lock_guard lock(g_mutex);
    previous_ = std::move(g_injector);
    g_injector = std::move(injector);
    g_installed.store(static_cast<bool>(g_injector), std::memory_order_release);
}

FileFaults::Scope::~Scope() {
    std::lock_guard lock(g_mutex);
    g_injector = std::move(previous_);
    g_installed.store(static_cast<bool>(g_injector), std::memory_order_release);
}

FileFaults::Injector FileFaults::failing(FileStep step, std::string fileName, int error) {
    return [step, fileName = std::move(fileName), error](FileStep s, const std::filesystem::path& p) {
        return s == step && p.filename() == fileName ? error : 0;
    };
}

}  // namespace engine
