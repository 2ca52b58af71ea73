// Any byte string through the configuration reader: it must either give a configuration whose written
// form reads back to the same configuration, or refuse with a reason. Never crash, never hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/config/GameConfigDocument.h"

using namespace Quenlit::Glyphwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto config = ParseGameConfigText(text, error);
    if (!config) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    // The written form of an accepted configuration is itself accepted and means the same.
    Json written = ToJson(*config);
    written["androidOverride"] = "";  // already applied
    std::string again;
    auto reread = ReadGameConfig(written, again);
    if (!reread || ToJson(*reread) != written) std::abort();
    return 0;
}
