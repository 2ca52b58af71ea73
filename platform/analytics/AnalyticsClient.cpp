/*
 * Turns an event into JSON text and keeps the process-wide client.
 */
#include "platform/analytics/AnalyticsClient.h"

#include <nlohmann/json.hpp>

namespace platform::analytics {

std::string Event::toJSON() const {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // If a key comes twice, the later value replaces the earlier one but keeps its first position.
    for (const auto& [key, value] : parameters) params[key] = value;
    nlohmann::ordered_json doc;
    doc["name"] = name;
    doc["parameters"] = std::move(params);
    // Replace, not throw, on bad UTF-8: an event must never stop the game.
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {
std::shared_ptr<AnalyticsClient>& installed() {
    static std::shared_ptr<AnalyticsClient> s_client;
    return s_client;
}
}  // namespace

AnalyticsClient& client() {
    static NullAnalyticsClient s_null;
    // The fallback is a separate static object, so clearing the installed client still leaves a
    // valid reference to return.
    auto& current = installed();
    return current ? *current : s_null;
}

void setClient(std::shared_ptr<AnalyticsClient> client) {
    installed() = std::move(client);
}

}  // namespace platform::analytics
