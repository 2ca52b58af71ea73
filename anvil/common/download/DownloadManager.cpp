#include "anvil/common/download/DownloadManager.h"

#include <algorithm>

#include "anvil/common/logger/Log.h"
#include "platform/http/Url.h"

namespace Quenlit::Anvil::Common::Utilities::Storage {

using Logger::Log;
using platform::http::RequestState;

std::optional<std::string> DownloadManager::get(const std::string& url, Download::Priority priority,
                                                const std::string& group,
                                                Download::CompleteCallback onComplete,
                                                Download::ErrorCallback onError, Download::Content content) {
    std::optional<std::string> absolute;
    std::string message;
    if (url.empty()) {
        message = "Malformed URL => " + platform::http::loggableUrl(url);
    } else if (absolute = platform::http::absoluteHttpUrl(url); !absolute) {
        message = "Unsupported URL => " + platform::http::loggableUrl(url);
    }
    if (!message.empty()) {
        Log::Error("DOWNLOAD: {0}", message);
        if (onError) onError(nullptr, message);
        return std::nullopt;
    }

    Log::Debug("DOWNLOAD: Valid URL => {0}", platform::http::loggableUrl(*absolute));
    auto download = Download::create(*absolute, priority, group, content);
    download->OnComplete = std::move(onComplete);
    download->OnError = std::move(onError);
    {
        std::lock_guard lock(_queueLock);
        _queue.push_back(download);
        std::stable_sort(_queue.begin(), _queue.end(), [](const auto& a, const auto& b) {
            return static_cast<int>(a->PriorityInQueue()) > static_cast<int>(b->PriorityInQueue());
        });
    }
    Log::Info("DOWNLOAD: {0}: Queued => {1}", download->UID(), platform::http::loggableUrl(download->URL()));
    return download->UID();
}

bool DownloadManager::Paused() const {
    std::lock_guard lock(_queueLock);
    return _paused;
}

void DownloadManager::Paused(bool paused) {
    std::lock_guard lock(_queueLock);
    _paused = paused;
}

std::vector<std::shared_ptr<Download>> DownloadManager::Queue() const {
    std::lock_guard lock(_queueLock);
    // A copy of the list that shares the downloads: callers can iterate without the lock, but the
    // states they read go on changing.
    return _queue;
}

void DownloadManager::_processQueue() {
    std::vector<std::shared_ptr<Download>> removed;
    {
        std::lock_guard lock(_queueLock);
        for (const auto& download : _queue) {
            const auto state = download->State();
            const std::string stateText(platform::http::stateName(state));
            switch (state) {
                case RequestState::Initial:
                    if (!_paused) {
                        Log::Debug("DOWNLOAD: {0}: Starting download at priority {1}",
                                   platform::http::loggableUrl(download->URL()), download->PriorityInQueue());
                        download->begin();
                    }
                    break;
                case RequestState::Queued:
                    Log::Debug("DOWNLOAD: {0}: {1}: {2}", download->UID(), download->PriorityInQueue(),
                               stateText);
                    break;
                case RequestState::Processing:
                    if (!download->TimerEnabled()) download->TimerEnabled(true);
                    break;
                default:  // every final state: the callback has already run
                    Log::Debug("DOWNLOAD: {0}: {1}: {2}", download->UID(), download->PriorityInQueue(),
                               stateText);
                    removed.push_back(download);
                    break;
            }
        }
        std::erase_if(_queue, [&](const auto& download) {
            return std::find(removed.begin(), removed.end(), download) != removed.end();
        });
    }
    for (const auto& download : removed) {
        Log::Info("DOWNLOAD: {0}: Download removed => {1}", platform::http::loggableUrl(download->URL()),
                  std::string(platform::http::stateName(download->State())));
    }
}

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
