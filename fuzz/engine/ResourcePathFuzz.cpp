// Resource paths built from outside values (level numbers from configuration): whatever the text,
// the resolved file stays below the assets root.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::Resources resources("/assets-root");
    std::string_view path(reinterpret_cast<const char*>(data), size);
    auto file = resources.resolve(path);
    if (!file) return 0;
    auto normal = file->lexically_normal();
    auto rel = normal.lexically_relative("/assets-root");
    if (rel.empty() || *rel.begin() == "..") std::abort();
    return 0;
}
