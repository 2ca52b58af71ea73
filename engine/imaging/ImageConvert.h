// Between the imaging pictures (RGB or RGBA) and the engine's RGBA Image that widgets show.
#pragma once

#include "engine/Image.h"
#include "engine/imaging/Picture.h"

namespace engine::imaging {

// RGB pictures get an opaque alpha channel. An invalid picture gives an empty Image.
Image toImage(const Picture& picture);
// channels 3 drops alpha, 4 keeps it. An invalid Image gives an empty picture.
Picture fromImage(const Image& image, int channels = 3);

}  // namespace engine::imaging
