// Bilinear rescaling of pictures, as used for screenshots and textures.
#pragma once

#include "engine/imaging/Picture.h"

namespace engine::imaging {

// Resamples `source` to newWidth x newHeight with bilinear filtering. Every destination pixel samples
// the source at the position of its own centre ((x + 0.5) * sourceWidth / newWidth - 0.5), clamped to
// the outermost source pixel centres, so a picture keeps its edges and a same-size rescale is exact.
// The result has the source's channel count. Fails for an invalid or empty source or a target size
// below 1 x 1.
Result<Picture> rescaleBilinear(const Picture& source, int newWidth, int newHeight);

}  // namespace engine::imaging
