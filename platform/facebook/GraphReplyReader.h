// Reads the replies of Facebook's Graph API and of its device login flow. Bodies larger than
// MAX_REPLY_BYTES, not JSON, or of the wrong shape become errors with a short reason; nothing here
// throws, and the reasons never repeat the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/facebook/FacebookSdk.h"

namespace platform::facebook {

struct DeviceCode {
    std::string Code;             // what the game polls with (never shown)
    std::string UserCode;         // what the player types
    std::string VerificationUri;  // where the player types it
    int ExpiresIn = 420;          // seconds
    int Interval = 5;             // seconds between polls
};

struct DeviceStatus {
    enum class State { Pending, SlowDown, Expired, Authorised, Failed };
    State state = State::Failed;
    std::string AccessToken;
    std::int64_t ExpiresIn = 0;  // seconds the token lives; 0 when the reply does not say
    std::string Error;
};

class GraphReplyReader {
  public:
    static constexpr std::size_t MAX_REPLY_BYTES = 2 * 1024 * 1024;

    // A Graph GET reply: the parsed object, or Error set (the service's message, or the reason).
    static GraphResult readGraph(int httpStatus, std::string_view body);
    // The reply to the device login request.
    static std::variant<DeviceCode, std::string> readDeviceCode(int httpStatus, std::string_view body);
    // The reply to a device login status poll.
    static DeviceStatus readDeviceStatus(int httpStatus, std::string_view body);
};

}  // namespace platform::facebook
