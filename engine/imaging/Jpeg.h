// JPEG encoding and decoding of pictures (libturbojpeg).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/imaging/Picture.h"

namespace engine::imaging {

// Encodes an RGB or RGBA picture (alpha is dropped) as a baseline JPEG with 4:2:0 chroma
// subsampling. quality is 1 (smallest) to 100 (best). Fails for a malformed or empty picture or a
// quality out of range.
Result<std::vector<std::uint8_t>> encodeJpeg(const Picture& picture, int quality);

struct JpegLimits {
    // Refuses files whose header claims more than this, before allocating anything for the pixels.
    int maxSide = 8192;
    std::int64_t maxPixels = 8192LL * 8192LL;
};

// Decodes a JPEG file's bytes into a picture with `channels` (3 = RGB, 4 = RGBA with opaque alpha).
// Refuses, with a one-line reason, anything that is not a complete, well-formed JPEG: empty or
// truncated data, a damaged stream (libjpeg's warnings count as errors here, because a picture with a
// grey band is not the picture that was saved), or a size beyond `limits`.
Result<Picture> decodeJpeg(std::span<const std::uint8_t> bytes, int channels = 3, JpegLimits limits = {});

}  // namespace engine::imaging
