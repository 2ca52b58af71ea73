// Picture: a plain 8-bit RGB or RGBA pixel buffer, the currency of frame read-back, rescaling and JPEG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine::imaging {

// Rows run top to bottom, tightly packed (stride = width * channels), channels in R, G, B[, A] order.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 3;  // 3 = RGB, 4 = RGBA
    std::vector<std::uint8_t> pixels;

    // A picture of the given size filled with zero bytes. Throws std::invalid_argument for a negative
    // size or a channel count other than 3 or 4.
    static Picture blank(int width, int height, int channels);

    bool empty() const { return width <= 0 || height <= 0; }
    std::size_t stride() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    }
    // The first byte of pixel (x, y). No bounds check: callers iterate within width and height.
    std::uint8_t* at(int x, int y) {
        return pixels.data() + static_cast<std::size_t>(y) * stride() + x * channels;
    }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * stride() + x * channels;
    }
    // True when the buffer holds exactly width * height * channels bytes and the shape is legal.
    bool valid() const;
};

// The outcome of an operation on outside data: a value, or a one-line reason why there is none.
template <typename T>
class Result {
  public:
    Result(T value) : m_state(std::move(value)) {}  // NOLINT(google-explicit-constructor): reads as return x;
    static Result failure(std::string message) { return Result(Error{std::move(message)}); }

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    // Only valid when ok().
    T& value() { return std::get<T>(m_state); }
    const T& value() const { return std::get<T>(m_state); }
    // Empty when ok().
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<Error>(m_state).message;
    }

  private:
    struct Error {
        std::string message;
    };
    explicit Result(Error e) : m_state(std::move(e)) {}
    std::variant<T, Error> m_state;
};

}  // namespace engine::imaging
