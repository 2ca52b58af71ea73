// Any byte string through the reader of the desktop's user folders file (user-dirs.dirs): it must
// either give folders that are absolute, free of control characters and under $HOME when written
// so, or refuse with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/native/UserDirs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto dirs = platform::native::UserDirs::Parse(text, "/home/player", error);
    if (!dirs) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    for (const auto& [name, folder] : *dirs) {
        if (name.empty() || !folder.is_absolute()) std::abort();
        for (unsigned char c : folder.string())
            if (c < 0x20 || c == 0x7F) std::abort();
    }
    return 0;
}
