// Bilinear rescaling of pictures, as used for screenshots and textures.
#pragma once

#include <vector>

#include "engine/imaging/Picture.h"

namespace engine::imaging {

// Resamples `source` to newWidth x newHeight with bilinear filtering. Every destination pixel samples
// the source at the position of its own centre ((x + 0.5) * sourceWidth / newWidth - 0.5), clamped to
// the outermost source pixel centres, so a picture keeps its edges and a same-size rescale is exact.
// The result has the source's channel count. Fails for an invalid or empty source or a target size
// below 1 x 1.
Result<Picture> rescaleBilinear(const Picture& source, int newWidth, int newHeight);

// The same rescale done a band of destination rows at a time, so that a caller can spread the work
// over several frames. The result equals rescaleBilinear's, whatever the bands.
//
//   auto r = BilinearRescaler::start(std::move(frame), 540, 960);
//   while (!r.value().advance(240)) co_await engine::nextFrame();
//   Picture small = std::move(r.value().picture());
class BilinearRescaler {
  public:
    // Takes the source; fails as rescaleBilinear does.
    static Result<BilinearRescaler> start(Picture source, int newWidth, int newHeight);

    // Computes up to `rows` more destination rows (at least one); true once every row is done.
    bool advance(int rows);
    bool done() const { return m_nextRow >= m_out.height; }
    // Destination rows computed so far.
    int rowsDone() const { return m_nextRow; }
    // The destination picture: complete once done(); rows not yet computed are zero.
    Picture& picture() { return m_out; }

  private:
    BilinearRescaler() = default;
    struct Tap {
        int i0;
        int i1;
        int w1;  // 0..256
    };
    static std::vector<Tap> makeTaps(int sourceSize, int destSize);
    void filterRow(int sy, std::vector<int>& row) const;

    Picture m_source, m_out;
    std::vector<Tap> m_xs, m_ys;
    std::vector<int> m_rowA, m_rowB;
    int m_haveA = -1, m_haveB = -1;
    int m_nextRow = 0;
};

}  // namespace engine::imaging
