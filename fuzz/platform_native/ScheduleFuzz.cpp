// Any byte string through the reader of the desktop's notification schedule file: it must either
// give a schedule whose written form reads back to the same schedule, or refuse with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/native/LocalNotification.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto schedule = platform::native::readSchedule(text, error);
    if (!schedule) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    std::string again;
    auto reread = platform::native::readSchedule(platform::native::writeSchedule(*schedule), again);
    if (!reread || !(*reread == *schedule)) std::abort();
    return 0;
}
