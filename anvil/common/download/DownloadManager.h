// The one way the game fetches files over HTTP(S): the remote configuration and friends' pictures.
// get() queues a Download and returns its id; at every fixed step the queue is walked in priority
// order: new downloads are sent (unless paused), running ones are watched, ended ones are dropped.
// The HTTP client delivers completions on the main thread, where the callers' callbacks run.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "anvil/common/core/SingletonBehaviour.h"
#include "anvil/common/download/Download.h"

namespace Quenlit::Anvil::Common::Utilities::Storage {

class DownloadManager : public Core::SingletonBehaviour<DownloadManager> {
  public:
    // Checks the URL (absolute, http or https), queues the download and returns its id. A refused URL
    // never reaches the queue: onError runs at once with no download and the message, and the result
    // is empty. `content` sets the download's deadline and body limit. Any thread.
    std::optional<std::string> get(const std::string& url, Download::Priority priority,
                                   const std::string& group, Download::CompleteCallback onComplete,
                                   Download::ErrorCallback onError,
                                   Download::Content content = Download::Content::Document);

    // While true, queued downloads are not sent; requests already sent go on.
    bool Paused() const;
    void Paused(bool paused);

    // The queue as it stands (diagnostics and tests).
    std::vector<std::shared_ptr<Download>> Queue() const;

    // One walk of the queue; fixedUpdate() runs it at every fixed step.
    void _processQueue();

  protected:
    void fixedUpdate() override { _processQueue(); }

  private:
    bool _paused = false;
    std::vector<std::shared_ptr<Download>> _queue;
    mutable std::mutex _queueLock;
};

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
