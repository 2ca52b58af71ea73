/*
 * Turns the raw HTTP status and body of a backend reply into either a typed result or a
 * BackendError, without trusting the shape of the JSON. Both public readers first pass the body
 * through readEnvelope, which separates success from failure and hands back the inner data object.
 * They then read the members they need with small helpers that accept a missing or null member but
 * refuse one of the wrong type. A refusal at any depth turns the whole reply into an InvalidReply
 * error, so callers never get a half-read result.
 */
#include "platform/backend/BackendReplyReader.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace platform::backend {

namespace {

using Json = nlohmann::ordered_json;

BackendError invalidReply(int httpStatus, std::string message) {
    BackendError error;
    error.HttpCode = httpStatus;
    error.Error = "InvalidReply";
    error.ErrorMessage = std::move(message);
    return error;
}

// Invalid UTF-8 is replaced instead of making dump throw.
std::string dumpSafe(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads an integer member that fits an int; false for another type or a value out of range.
bool readInt(const Json& object, const char* name, int& out) {
    const auto it = object.find(name);
    // Absent or null counts as success and leaves out untouched, so the caller's initial value
    // serves as the default. readText and readBool follow the same rule.
    if (it == object.end() || it->is_null()) return true;
    // Tested first because the library's is_number_integer is also true for unsigned numbers, and
    // one above the 64-bit signed range would change value in the branch below. For example,
    // 3000000000 is read here and refused, being above 2147483647.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

bool readText(const Json& object, const char* name, std::string& out) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool readBool(const Json& object, const char* name, bool& out) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// The envelope's data object, or the error it stands for.
std::variant<Json, BackendError> readEnvelope(int httpStatus, std::string_view body) {
    if (body.empty()) return BackendError::connection("empty reply");
    // Checked before parsing, so an oversized body costs no parsing time or memory.
    if (body.size() > BackendReplyReader::MAX_REPLY_BYTES) return BackendError::connection("reply too large");
    // The last argument turns exceptions off; a syntax error gives a discarded value instead.
    Json json = Json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded()) return BackendError::connection("reply is not JSON");
    if (!json.is_object()) return BackendError::connection("reply is not a JSON object");

    // Starts as the HTTP status, so a body without a code member is judged by the status alone.
    int code = httpStatus;
    std::string status;
    if (!readInt(json, "code", code) || !readText(json, "status", status))
        return invalidReply(httpStatus, "envelope members of the wrong type");
    const auto data = json.find("data");
    // Both codes must agree and no error member may be present, even a null one. HTTP 200 with a
    // body code of 400 is therefore a failure.
    const bool success =
        code == 200 && httpStatus >= 200 && httpStatus <= 299 && json.find("error") == json.end();
    if (success) {
        if (data == json.end() || !data->is_object())
            return invalidReply(code, "success without a data object");
        return Json(std::move(*data));
    }
    BackendError error;
    error.HttpCode = code;
    error.HttpStatus = status;
    if (!readText(json, "error", error.Error) || !readInt(json, "errorCode", error.ErrorCode) ||
        !readText(json, "errorMessage", error.ErrorMessage))
        return invalidReply(code, "error envelope members of the wrong type");
    // Details may have any JSON shape, so they are kept as text rather than read into fields.
    if (const auto details = json.find("errorDetails"); details != json.end() && !details->is_null())
        error.ErrorDetails = dumpSafe(*details);
    // Gives the error a name even when the service sent none.
    if (error.Error.empty()) error.Error = "ServiceError";
    return error;
}

// Appends records as it goes, so out may be partly filled when this returns false; the caller then
// discards the whole result.
bool readUserData(const Json& payload, UserData& out) {
    const auto it = payload.find("UserData");
    if (it == payload.end() || it->is_null()) return true;
    if (!it->is_object()) return false;
    for (const auto& [key, value] : it->items()) {
        if (!value.is_object()) return false;
        UserDataRecord record;
        if (!readText(value, "Value", record.Value) || !readText(value, "LastUpdated", record.LastUpdated) ||
            !readText(value, "Permission", record.Permission))
            return false;
        out.emplace_back(key, std::move(record));
    }
    return true;
}

// Fills a local list and assigns it only at the end, so a failure leaves out unchanged. A missing
// TitleData leaves the optional as it was, while an empty object sets it to an empty list.
bool readTitleData(const Json& payload, std::optional<TitleData>& out) {
    const auto it = payload.find("TitleData");
    if (it == payload.end() || it->is_null()) return true;
    if (!it->is_object()) return false;
    TitleData data;
    for (const auto& [key, value] : it->items()) {
        if (!value.is_string()) return false;
        data.emplace_back(key, value.get<std::string>());
    }
    out = std::move(data);
    return true;
}

}  // namespace

std::variant<LoginResult, BackendError> BackendReplyReader::readLogin(int httpStatus, std::string_view body) {
    auto envelope = readEnvelope(httpStatus, body);
    if (auto* error = std::get_if<BackendError>(&envelope)) return std::move(*error);
    const Json& data = std::get<Json>(envelope);
    LoginResult result;
    if (!readText(data, "SessionTicket", result.SessionTicket) ||
        !readText(data, "PlayFabId", result.PlayFabId) ||
        !readBool(data, "NewlyCreated", result.NewlyCreated))
        return invalidReply(httpStatus, "sign-in members of the wrong type");
    // An absent ticket passes readText, so it has to be caught here: a sign-in without one gives
    // no session to work with.
    if (result.SessionTicket.empty()) return invalidReply(httpStatus, "sign-in without a session ticket");
    // The payload is optional, and a sign-in without it still succeeds. If it is present, one
    // malformed record fails the whole sign-in.
    if (const auto payload = data.find("InfoResultPayload"); payload != data.end() && !payload->is_null()) {
        if (!payload->is_object() || !readUserData(*payload, result.UserData) ||
            !readTitleData(*payload, result.TitleData))
            return invalidReply(httpStatus, "sign-in payload of the wrong shape");
    }
    return result;
}

std::variant<UpdateUserDataResult, BackendError> BackendReplyReader::readUpdateUserData(
    int httpStatus, std::string_view body) {
    auto envelope = readEnvelope(httpStatus, body);
    if (auto* error = std::get_if<BackendError>(&envelope)) return std::move(*error);
    const Json& data = std::get<Json>(envelope);
    UpdateUserDataResult result;
    if (const auto it = data.find("DataVersion"); it != data.end() && !it->is_null()) {
        // The unsigned test refuses negative numbers, fractions and text before the range is
        // checked. 4294967295 is accepted and 4294967296 is refused, so the cast below cannot lose
        // bits.
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
            return invalidReply(httpStatus, "DataVersion of the wrong type");
        result.DataVersion = static_cast<std::uint32_t>(it->get<std::uint64_t>());
    }
    return result;
}

}  // namespace platform::backend
