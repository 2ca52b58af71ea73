/*
 * Finds a record in a sign-in result, and builds and prints call errors. toJSON() writes an error
 * back in the shape of the reply envelope; connection() fills only the name and message, so both
 * codes stay 0.
 */
#include "platform/backend/BackendTypes.h"

#include <nlohmann/json.hpp>

namespace platform::backend {

// With duplicate keys the first record wins. The pointer refers into UserData, so changing that
// list or destroying the result invalidates it.
const UserDataRecord* LoginResult::userDataRecord(std::string_view key) const {
    for (const auto& [name, record] : UserData)
        if (name == key) return &record;
    return nullptr;
}

std::string BackendError::toJSON() const {
    nlohmann::ordered_json json;
    json["code"] = HttpCode;
    json["status"] = HttpStatus;
    json["error"] = Error;
    json["errorCode"] = ErrorCode;
    json["errorMessage"] = ErrorMessage;
    if (!ErrorDetails.empty()) {
        // Details that do not parse are left out instead of throwing.
        nlohmann::ordered_json details = nlohmann::ordered_json::parse(ErrorDetails, nullptr, false);
        if (!details.is_discarded()) json["errorDetails"] = std::move(details);
    }
    // Replacement rather than an exception for bytes that are not UTF-8: a log line must not throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

BackendError BackendError::connection(std::string message) {
    BackendError error;
    error.Error = "ConnectionError";
    error.ErrorMessage = std::move(message);
    return error;
}

}  // namespace platform::backend
