#include "engine/imaging/Rescale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine::imaging {

// Where one destination column (or row) reads from: two neighbouring source indices and the weight
// of the second, in 1/256ths so the inner loop is integer arithmetic.
std::vector<BilinearRescaler::Tap> BilinearRescaler::makeTaps(int sourceSize, int destSize) {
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

Result<BilinearRescaler> BilinearRescaler::start(Picture source, int newWidth, int newHeight) {
    if (!source.valid()) return Result<BilinearRescaler>::failure("rescale: the source picture is malformed");
    if (source.empty()) return Result<BilinearRescaler>::failure("rescale: the source picture is empty");
    if (newWidth < 1 || newHeight < 1) {
        return Result<BilinearRescaler>::failure("rescale: target size " + std::to_string(newWidth) + "x" +
                                                 std::to_string(newHeight) + " is smaller than 1x1");
    }
    BilinearRescaler r;
    r.m_out = Picture::blank(newWidth, newHeight, source.channels);
    r.m_xs = makeTaps(source.width, newWidth);
    r.m_ys = makeTaps(source.height, newHeight);
    const std::size_t rowLen = static_cast<std::size_t>(newWidth) * source.channels;
    r.m_rowA.assign(rowLen, 0);
    r.m_rowB.assign(rowLen, 0);
    r.m_source = std::move(source);
    return r;
}

void BilinearRescaler::filterRow(int sy, std::vector<int>& row) const {
    const int ch = m_source.channels;
    const std::uint8_t* src = m_source.at(0, sy);
    for (int x = 0; x < m_out.width; ++x) {
        const Tap& t = m_xs[static_cast<std::size_t>(x)];
        const std::uint8_t* p0 = src + static_cast<std::size_t>(t.i0) * ch;
        const std::uint8_t* p1 = src + static_cast<std::size_t>(t.i1) * ch;
        int* o = row.data() + static_cast<std::size_t>(x) * ch;
        for (int c = 0; c < ch; ++c) o[c] = p0[c] * (256 - t.w1) + p1[c] * t.w1;
    }
}

bool BilinearRescaler::advance(int rows) {
    // The horizontal pass of each needed source row is cached in two row buffers (16.8 fixed
    // point), then blended vertically; each source row is filtered at most twice in a row even when
    // upscaling.
    const int end = std::min(m_out.height, m_nextRow + std::max(rows, 1));
    const std::size_t rowLen = m_rowA.size();
    for (int y = m_nextRow; y < end; ++y) {
        const Tap& t = m_ys[static_cast<std::size_t>(y)];
        if (m_haveA != t.i0) {
            if (m_haveB == t.i0) {
                std::swap(m_rowA, m_rowB);
                std::swap(m_haveA, m_haveB);
            } else {
                filterRow(t.i0, m_rowA);
                m_haveA = t.i0;
            }
        }
        if (m_haveB != t.i1) {
            filterRow(t.i1, m_rowB);
            m_haveB = t.i1;
        }
        std::uint8_t* dst = m_out.at(0, y);
        const int w1 = t.w1, w0 = 256 - t.w1;
        for (std::size_t i = 0; i < rowLen; ++i) {
            // Sum of weights is 65536; add half for rounding to nearest.
            dst[i] = static_cast<std::uint8_t>((m_rowA[i] * w0 + m_rowB[i] * w1 + 32768) >> 16);
        }
    }
    m_nextRow = end;
    if (done()) {
        // The source is not needed any more; let its memory go at once.
        m_source = Picture{};
        m_rowA = {};
        m_rowB = {};
    }
    return done();
}

Result<Picture> rescaleBilinear(const Picture& source, int newWidth, int newHeight) {
    auto r = BilinearRescaler::start(source, newWidth, newHeight);
    if (!r) return Result<Picture>::failure(r.error());
    r.value().advance(newHeight);
    return std::move(r.value().picture());
}

}  // namespace engine::imaging
