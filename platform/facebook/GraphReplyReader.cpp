/*
 * Turns an HTTP status and a reply body into a Graph result, a device code or a device sign-in
 * status. The three readers share one path: the body must parse as a JSON object, then the
 * service's own error is looked for, then the HTTP status is checked, and only then are the fields
 * read. Problems come back as text or a state, because parsing runs with exceptions off. Nothing
 * is kept between calls.
 */
#include "platform/facebook/GraphReplyReader.h"

namespace platform::facebook {

namespace {

using Json = nlohmann::ordered_json;

// The body as a JSON object, or the reason it is not one.
std::variant<Json, std::string> parseObject(std::string_view body) {
    // The size is checked before parsing, so an oversized body costs no parse. Arrays and bare
    // values are refused too, because the readers look fields up by name.
    if (body.empty()) return std::string("empty reply");
    if (body.size() > GraphReplyReader::MAX_REPLY_BYTES) return std::string("reply too large");
    Json json = Json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded()) return std::string("reply is not JSON");
    if (!json.is_object()) return std::string("reply is not a JSON object");
    return json;
}

// A missing field and one of another type both give "", so callers test for emptiness alone.
std::string text(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A number of seconds (0 to a day), or the fallback.
int seconds(const Json& object, const char* name, int fallback) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return fallback;
    const auto v = it->get<std::int64_t>();
    // An out-of-range value is replaced by the fallback, not clamped: with a fallback of 5, both
    // -1 and 90000 give 5. The test runs on 64 bits, so the cast to int cannot overflow.
    return v < 0 || v > 86400 ? fallback : static_cast<int>(v);
}

// A token's lifetime in seconds (up to ten years), or 0 when absent or out of range.
std::int64_t lifetime(const Json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return 0;
    const auto v = it->get<std::int64_t>();
    // The upper limit is 10 * 366 * 86400 = 316224000 seconds. A 0 makes the sign-in store the
    // session without an expiry.
    return v < 0 || v > 10LL * 366 * 86400 ? 0 : v;
}

// The service's error subcode, 0 when absent or out of range.
int subcodeOf(const Json& object) {
    const auto it = object.find("error_subcode");
    if (it == object.end() || !it->is_number_integer()) return 0;
    const auto v = it->get<std::int64_t>();
    // Read as 64 bits and range-checked before narrowing, so a huge value cannot wrap into one of
    // the subcodes compared later.
    return v < 0 || v > 0x7FFFFFFF ? 0 : static_cast<int>(v);
}

// The service's error object: its message and subcode.
bool serviceError(const Json& json, std::string& message, int& subcode) {
    const auto it = json.find("error");
    if (it == json.end()) return false;
    if (it->is_object()) {
        // Text meant for the user is preferred over the general message.
        message = text(*it, "error_user_msg");
        if (message.empty()) message = text(*it, "message");
        subcode = subcodeOf(*it);
    } else if (it->is_string()) {
        message = it->get<std::string>();
    }
    if (message.empty()) message = "Graph error";
    return true;
}

}  // namespace

GraphResult GraphReplyReader::readGraph(int httpStatus, std::string_view body) {
    GraphResult result;
    // An oversized body is not copied into the result; parseObject then refuses it as well.
    result.RawResult = body.size() > MAX_REPLY_BYTES ? std::string() : std::string(body);
    auto parsed = parseObject(body);
    if (auto* reason = std::get_if<std::string>(&parsed)) {
        // For a body that is not a JSON object, a failing status says more than the parse reason:
        // an HTML page with 502 gives "HTTP 502", and the same page with 200 gives "reply is not
        // JSON".
        result.Error =
            httpStatus >= 200 && httpStatus <= 299 ? *reason : "HTTP " + std::to_string(httpStatus);
        return result;
    }
    Json& json = std::get<Json>(parsed);
    int subcode = 0;
    // Looked for before the status check, so a 400 carrying an error object reports the service's
    // message and not just "HTTP 400".
    if (serviceError(json, result.Error, subcode)) return result;
    if (httpStatus < 200 || httpStatus > 299) {
        result.Error = "HTTP " + std::to_string(httpStatus);
        return result;
    }
    result.ResultDictionary = std::move(json);
    return result;
}

std::variant<DeviceCode, std::string> GraphReplyReader::readDeviceCode(int httpStatus,
                                                                       std::string_view body) {
    auto parsed = parseObject(body);
    // Unlike readGraph, the reason from the body is returned here whatever the HTTP status was.
    if (auto* reason = std::get_if<std::string>(&parsed)) return *reason;
    const Json& json = std::get<Json>(parsed);
    std::string message;
    int subcode = 0;
    if (serviceError(json, message, subcode)) return message;
    if (httpStatus < 200 || httpStatus > 299) return "HTTP " + std::to_string(httpStatus);
    DeviceCode code;
    code.Code = text(json, "code");
    code.UserCode = text(json, "user_code");
    code.VerificationUri = text(json, "verification_uri");
    code.ExpiresIn = seconds(json, "expires_in", 420);
    // At least one second, so an interval of 0 cannot make the polls follow each other without a
    // pause. A missing interval gives 5.
    code.Interval = std::max(1, seconds(json, "interval", 5));
    // All three are needed: the code for polling, the user code to show the player, and the
    // address to open.
    if (code.Code.empty() || code.UserCode.empty() || code.VerificationUri.empty())
        return std::string("device login reply without its code");
    return code;
}

// The state is changed only for a recognised subcode or a received token. Other outcomes keep the
// struct's initial state and explain themselves in Error.
DeviceStatus GraphReplyReader::readDeviceStatus(int httpStatus, std::string_view body) {
    DeviceStatus status;
    auto parsed = parseObject(body);
    if (auto* reason = std::get_if<std::string>(&parsed)) {
        status.Error = *reason;
        return status;
    }
    const Json& json = std::get<Json>(parsed);
    int subcode = 0;
    // Waiting and slow-down answers arrive as service errors too, so Error is filled even for
    // them. The caller has to decide by state, not by whether Error is empty.
    if (serviceError(json, status.Error, subcode)) {
        // The flow's own answers: still waiting, asked to slow down, or the code ran out.
        if (subcode == 1349174)
            status.state = DeviceStatus::State::Pending;
        else if (subcode == 1349172)
            status.state = DeviceStatus::State::SlowDown;
        else if (subcode == 1349152)
            status.state = DeviceStatus::State::Expired;
        return status;
    }
    if (httpStatus < 200 || httpStatus > 299) {
        status.Error = "HTTP " + std::to_string(httpStatus);
        return status;
    }
    status.AccessToken = text(json, "access_token");
    if (status.AccessToken.empty()) {
        status.Error = "status reply without a token";
        return status;
    }
    status.ExpiresIn = lifetime(json, "expires_in");
    // Set last, after the token is known to be present, so Authorised implies a non-empty token.
    status.state = DeviceStatus::State::Authorised;
    return status;
}

}  // namespace platform::facebook
