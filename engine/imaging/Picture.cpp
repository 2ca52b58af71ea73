/*
 * Makes zero-filled pixel buffers and checks that a buffer's byte count agrees with its shape,
 * which the rescaler tests before it reads a pixel.
 */
#include "engine/imaging/Picture.h"

#include <stdexcept>

namespace engine::imaging {

Picture Picture::blank(int width, int height, int channels) {
    if (width < 0 || height < 0) throw std::invalid_argument("picture size must not be negative");
    if (channels != 3 && channels != 4) throw std::invalid_argument("picture must have 3 or 4 channels");
    Picture p;
    p.width = width;
    p.height = height;
    p.channels = channels;
    p.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels, 0);
    return p;
}

bool Picture::valid() const {
    if (width < 0 || height < 0 || (channels != 3 && channels != 4)) return false;
    // Widening before the multiplication keeps 30000 x 30000 x 3 = 2,700,000,000 from overflowing
    // int.
    return pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels;
}

}  // namespace engine::imaging
