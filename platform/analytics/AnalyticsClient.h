// The usage-statistics client: named events with text parameters ("level", "login", "hint", "v4vc",
// "fb-share", "share"). Nothing in the game depends on an event arriving, so reporting never fails
// and never blocks.
//
// The process-wide client is what the game reports to; until one is installed it is a client that
// drops every event. Threads: report and flush on the main thread.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::analytics {

struct Event {
    std::string name;
    // In the order the caller gave them.
    std::vector<std::pair<std::string, std::string>> parameters;

    // {"name":"level","parameters":{"type":"DEVICE","uid":"...","level":"7"}}
    std::string toJSON() const;
};

class AnalyticsClient {
  public:
    virtual ~AnalyticsClient() = default;
    virtual void reportEvent(Event event) = 0;
    // Sends whatever waits (the game calls it when the app goes to the background or quits).
    virtual void flush() {}
};

// Drops every event.
class NullAnalyticsClient final : public AnalyticsClient {
  public:
    void reportEvent(Event) override {}
};

// The installed client, or a NullAnalyticsClient. Never null.
AnalyticsClient& client();
// Installs a client (nullptr puts the dropping client back).
void setClient(std::shared_ptr<AnalyticsClient> installed);

}  // namespace platform::analytics
