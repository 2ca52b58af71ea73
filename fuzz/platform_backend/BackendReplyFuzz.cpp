// Whatever the game backend (or something pretending to be it) sends back: the sign-in and update
// readers must never crash, and a reply read as a success must hold what the caller relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "platform/backend/BackendReplyReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::backend;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    for (int status : {200, 400}) {
        const auto login = BackendReplyReader::readLogin(status, body);
        if (const auto* result = std::get_if<LoginResult>(&login)) {
            if (result->SessionTicket.empty()) std::abort();
        } else {
            (void)std::get<BackendError>(login).toJSON();
        }
        const auto update = BackendReplyReader::readUpdateUserData(status, body);
        if (const auto* error = std::get_if<BackendError>(&update)) (void)error->toJSON();
    }
    return 0;
}
