/*
 * Picks recorded events by exact name and returns copies, so later reports cannot change a result.
 */
#include "platform/analytics/FakeAnalyticsClient.h"

namespace platform::analytics {

std::vector<Event> FakeAnalyticsClient::named(std::string_view name) const {
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.name == name) out.push_back(e);
    return out;
}

}  // namespace platform::analytics
