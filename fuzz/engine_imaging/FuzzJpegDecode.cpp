// Feeds arbitrary bytes to the JPEG decoder: it must refuse or decode, never read out of bounds, and
// a picture it accepts must be exactly as large as it says.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/imaging/Jpeg.h"
#include "engine/imaging/Rescale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Keep each case small enough that the fuzzer explores instead of allocating.
    const engine::imaging::JpegLimits limits{.maxSide = 2048, .maxPixels = 1 << 20};
    const int channels = (size > 0 && (data[size - 1] & 1)) ? 4 : 3;
    auto result = engine::imaging::decodeJpeg(std::span<const std::uint8_t>(data, size), channels, limits);
    if (!result.ok()) {
        if (result.error().empty()) std::abort();
        return 0;
    }
    const auto& picture = result.value();
    if (!picture.valid() || picture.empty() || picture.channels != channels) std::abort();
    // What comes out of the decoder must be usable by the rest of the pipeline.
    auto small = engine::imaging::rescaleBilinear(picture, 1 + picture.width / 8, 1 + picture.height / 8);
    if (!small.ok()) std::abort();
    return 0;
}
