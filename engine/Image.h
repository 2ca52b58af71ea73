// An in-memory RGBA picture: what the frame read-back produces, what RawImage shows and what the
// download queue's texture results hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    // RGBA, 8 bits per channel, rows from top to bottom, no padding: width * height * 4 bytes.
    std::vector<std::uint8_t> pixels;

    Image() = default;
    Image(int w, int h)
        : width(w), height(h), pixels(std::size_t(w > 0 ? w : 0) * std::size_t(h > 0 ? h : 0) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    bool valid() const {
        return width > 0 && height > 0 && pixels.size() == std::size_t(width) * std::size_t(height) * 4;
    }
    std::uint8_t* pixel(int x, int y) {
        return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    }
    const std::uint8_t* pixel(int x, int y) const {
        return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    }
};

}  // namespace engine
