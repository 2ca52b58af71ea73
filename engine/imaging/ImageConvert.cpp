/*
 * Copies pixels between three- or four-channel pictures and four-channel images, with a block copy
 * when the layouts match and a pixel loop when they differ.
 */
#include "engine/imaging/ImageConvert.h"

#include <cstring>

namespace engine::imaging {

Image toImage(const Picture& picture) {
    if (!picture.valid() || picture.empty()) return {};
    Image image(picture.width, picture.height);
    if (picture.channels == 4) {
        std::memcpy(image.pixels.data(), picture.pixels.data(), picture.pixels.size());
        return image;
    }
    const std::size_t n = static_cast<std::size_t>(picture.width) * picture.height;
    // Source pixels are 3 bytes apart and target pixels 4: pixel 2 is read from byte 6 and written
    // at byte 8.
    for (std::size_t i = 0; i < n; ++i) {
        image.pixels[i * 4 + 0] = picture.pixels[i * 3 + 0];
        image.pixels[i * 4 + 1] = picture.pixels[i * 3 + 1];
        image.pixels[i * 4 + 2] = picture.pixels[i * 3 + 2];
        image.pixels[i * 4 + 3] = 255;
    }
    return image;
}

Picture fromImage(const Image& image, int channels) {
    if (!image.valid() || (channels != 3 && channels != 4)) return {};
    Picture picture = Picture::blank(image.width, image.height, channels);
    if (channels == 4) {
        std::memcpy(picture.pixels.data(), image.pixels.data(), image.pixels.size());
        return picture;
    }
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    // Copying 3 of every 4 bytes leaves the alpha out; the colours are not blended with it.
    for (std::size_t i = 0; i < n; ++i) std::memcpy(&picture.pixels[i * 3], &image.pixels[i * 4], 3);
    return picture;
}

}  // namespace engine::imaging
