#include "engine/imaging/Rescale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace engine::imaging {
namespace {

// Where one destination column (or row) reads from: two neighbouring source indices and the weight
// of the second, in 1/256ths so the inner loop is integer arithmetic.
struct Tap {
    int i0;
    int i1;
    int w1;  // 0..256
};

std::vector<Tap> makeTaps(int sourceSize, int destSize) {
    std::vector<Tap> taps(static_cast<std::size_t>(destSize));
    const double scale = static_cast<double>(sourceSize) / destSize;
    for (int d = 0; d < destSize; ++d) {
        double s = (d + 0.5) * scale - 0.5;
        s = std::clamp(s, 0.0, static_cast<double>(sourceSize - 1));
        const int i0 = static_cast<int>(std::floor(s));
        const int i1 = std::min(i0 + 1, sourceSize - 1);
        const int w1 = static_cast<int>(std::lround((s - i0) * 256.0));
        taps[static_cast<std::size_t>(d)] = Tap{i0, i1, w1};
    }
    return taps;
}

}  // namespace

Result<Picture> rescaleBilinear(const Picture& source, int newWidth, int newHeight) {
    if (!source.valid()) return Result<Picture>::failure("rescale: the source picture is malformed");
    if (source.empty()) return Result<Picture>::failure("rescale: the source picture is empty");
    if (newWidth < 1 || newHeight < 1) {
        return Result<Picture>::failure("rescale: target size " + std::to_string(newWidth) + "x" +
                                        std::to_string(newHeight) + " is smaller than 1x1");
    }
    const int ch = source.channels;
    Picture out = Picture::blank(newWidth, newHeight, ch);
    const std::vector<Tap> xs = makeTaps(source.width, newWidth);
    const std::vector<Tap> ys = makeTaps(source.height, newHeight);

    // Horizontal pass per needed source row is cached in two row buffers (16.8 fixed point), then the
    // vertical blend; each source row is filtered at most twice in a row even when upscaling.
    const std::size_t rowLen = static_cast<std::size_t>(newWidth) * ch;
    std::vector<int> rowA(rowLen), rowB(rowLen);
    int haveA = -1, haveB = -1;
    auto filterRow = [&](int sy, std::vector<int>& row) {
        const std::uint8_t* src = source.at(0, sy);
        for (int x = 0; x < newWidth; ++x) {
            const Tap& t = xs[static_cast<std::size_t>(x)];
            const std::uint8_t* p0 = src + static_cast<std::size_t>(t.i0) * ch;
            const std::uint8_t* p1 = src + static_cast<std::size_t>(t.i1) * ch;
            int* o = row.data() + static_cast<std::size_t>(x) * ch;
            for (int c = 0; c < ch; ++c) o[c] = p0[c] * (256 - t.w1) + p1[c] * t.w1;
        }
    };
    for (int y = 0; y < newHeight; ++y) {
        const Tap& t = ys[static_cast<std::size_t>(y)];
        if (haveA != t.i0) {
            if (haveB == t.i0) {
                std::swap(rowA, rowB);
                std::swap(haveA, haveB);
            } else {
                filterRow(t.i0, rowA);
                haveA = t.i0;
            }
        }
        if (haveB != t.i1) {
            filterRow(t.i1, rowB);
            haveB = t.i1;
        }
        std::uint8_t* dst = out.at(0, y);
        const int w1 = t.w1, w0 = 256 - t.w1;
        for (std::size_t i = 0; i < rowLen; ++i) {
            // Sum of weights is 65536; add half for rounding to nearest.
            dst[i] = static_cast<std::uint8_t>((rowA[i] * w0 + rowB[i] * w1 + 32768) >> 16);
        }
    }
    return out;
}

}  // namespace engine::imaging
