// Reads the game backend's replies. Every reply is an envelope: success
//   {"code":200,"status":"OK","data":{...}}
// or error
//   {"code":400,"status":"BadRequest","error":"InvalidParams","errorCode":1000,"errorMessage":"...",
//    "errorDetails":{...}}
// A body that is empty, not JSON, not an object or larger than MAX_REPLY_BYTES is a connection error;
// an envelope whose members have the wrong types, or a success without the members a call needs, is
// an "InvalidReply" error. Nothing here throws; nothing is logged (the caller logs without values).
#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "platform/backend/BackendTypes.h"

namespace platform::backend {

class BackendReplyReader {
  public:
    // Far beyond any profile the game writes; a larger body is refused before it is parsed.
    static constexpr std::size_t MAX_REPLY_BYTES = 4 * 1024 * 1024;

    // A sign-in reply (LoginWithFacebook, LoginWithGoogleAccount): the session ticket is required.
    static std::variant<LoginResult, BackendError> readLogin(int httpStatus, std::string_view body);
    // An UpdateUserData reply.
    static std::variant<UpdateUserDataResult, BackendError> readUpdateUserData(int httpStatus,
                                                                               std::string_view body);
};

}  // namespace platform::backend
