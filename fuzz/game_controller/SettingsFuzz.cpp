// The stored settings record, read from the local store: any text either gives no record or a record
// whose written form reads back to the same switches.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/controller/GameBehaviour.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Settings = Quenlit::Glyphwell::GameBehaviour::Settings;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = Settings::FromJSON(text);
    if (!read) return 0;
    const auto again = Settings::FromJSON(read->toJSON());
    if (!again || again->Sounds() != read->Sounds() || again->Music() != read->Music() ||
        again->Notifications() != read->Notifications() || again->toJSON() != read->toJSON())
        std::abort();
    return 0;
}
