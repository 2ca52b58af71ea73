// A recording analytics client for tests: every event reported, in order, and how often flush ran.
#pragma once

#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsClient.h"

namespace platform::analytics {

class FakeAnalyticsClient final : public AnalyticsClient {
  public:
    void reportEvent(Event event) override { events.push_back(std::move(event)); }
    void flush() override { ++flushes; }

    // The events with that name, in order.
    std::vector<Event> named(std::string_view name) const;

    std::vector<Event> events;
    int flushes = 0;
};

}  // namespace platform::analytics
