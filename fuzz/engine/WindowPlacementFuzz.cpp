// The remembered window placement comes back from the preferences file: whatever the text, it is
// refused or read into sizes and positions in range that write back to the same placement.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/WindowPlacement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto p = engine::WindowPlacement::parse(text);
    if (!p) return 0;
    if (p->width < 1 || p->height < 1 || p->width > 16384 || p->height > 16384) std::abort();
    if (p->x < -65536 || p->x > 65536 || p->y < -65536 || p->y > 65536) std::abort();
    if (engine::WindowPlacement::parse(p->format()) != p) std::abort();
    return 0;
}
