/*
 * Encodes and decodes JPEG through libjpeg-turbo, reporting problems as failed results. Both
 * directions check their arguments first, then hold the codec handle in a TjHandle so that every
 * return releases it.
 */
#include "engine/imaging/Jpeg.h"

#include <turbojpeg.h>

#include <memory>
#include <string>

namespace engine::imaging {
namespace {

struct TjDeleter {
    void operator()(void* handle) const {
        if (handle) tjDestroy(handle);
    }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

// The library's message belongs to the handle, so it is copied into a string while the handle is
// still open.
std::string tjError(tjhandle handle) {
    const char* text = tjGetErrorStr2(handle);
    return text ? text : "unknown error";
}

}  // namespace

Result<std::vector<std::uint8_t>> encodeJpeg(const Picture& picture, int quality) {
    using R = Result<std::vector<std::uint8_t>>;
    if (!picture.valid()) return R::failure("jpeg: the picture is malformed");
    if (picture.empty()) return R::failure("jpeg: the picture is empty");
    if (quality < 1 || quality > 100) {
        return R::failure("jpeg: quality " + std::to_string(quality) + " is outside 1..100");
    }
    TjHandle tj(tjInitCompress());
    if (!tj) return R::failure("jpeg: cannot start the encoder");

    // Encode straight into a buffer of the worst-case size so libturbojpeg never reallocates it.
    const unsigned long bound = tjBufSize(picture.width, picture.height, TJSAMP_420);
    std::vector<std::uint8_t> out(bound);
    unsigned char* dst = out.data();
    // Goes in as the buffer's capacity and comes back as the number of bytes written, to which the
    // vector is then cut.
    unsigned long size = bound;
    // JPEG has no alpha: with four channels the fourth byte is just skipped.
    const int format = picture.channels == 4 ? TJPF_RGBA : TJPF_RGB;
    if (tjCompress2(tj.get(), picture.pixels.data(), picture.width, static_cast<int>(picture.stride()),
                    picture.height, format, &dst, &size, TJSAMP_420, quality, TJFLAG_NOREALLOC) != 0) {
        return R::failure("jpeg: encoding failed: " + tjError(tj.get()));
    }
    out.resize(size);
    return out;
}

Result<Picture> decodeJpeg(std::span<const std::uint8_t> bytes, int channels, JpegLimits limits) {
    using R = Result<Picture>;
    if (channels != 3 && channels != 4) return R::failure("jpeg: a picture has 3 or 4 channels");
    if (bytes.empty()) return R::failure("jpeg: no data");
    // Every JPEG starts with the start-of-image marker; checking it first gives a clearer message
    // than the decoder's for files that are not JPEG at all.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return R::failure("jpeg: not a JPEG file");

    TjHandle tj(tjInitDecompress());
    if (!tj) return R::failure("jpeg: cannot start the decoder");
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsamp, &colorspace) != 0) {
        return R::failure("jpeg: unreadable header: " + tjError(tj.get()));
    }
    if (width <= 0 || height <= 0) return R::failure("jpeg: the header gives an empty picture");
    // The product is taken in 64 bits: 65535 x 65535 is 4294836225, too large for an int. Both
    // limits are tested before the pixel buffer is allocated, so a small file with a huge header
    // costs no memory.
    if (width > limits.maxSide || height > limits.maxSide ||
        static_cast<std::int64_t>(width) * height > limits.maxPixels) {
        return R::failure("jpeg: picture of " + std::to_string(width) + "x" + std::to_string(height) +
                          " is larger than allowed");
    }
    Picture picture = Picture::blank(width, height, channels);
    // When decoding to RGBA the library fills alpha with 255.
    const int format = channels == 4 ? TJPF_RGBA : TJPF_RGB;
    // Without the stop flag the library carries on after recoverable corruption and returns a
    // partly wrong picture; here a warning makes the decode fail.
    if (tjDecompress2(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), picture.pixels.data(),
                      width, static_cast<int>(picture.stride()), height, format, TJFLAG_STOPONWARNING) != 0) {
        return R::failure("jpeg: damaged data: " + tjError(tj.get()));
    }
    return picture;
}

}  // namespace engine::imaging
