#include "engine/imaging/FrameReader.h"

#include <algorithm>

namespace engine::imaging {
namespace {
FrameReader* g_installed = nullptr;
}  // namespace

Picture HeadlessFrameReader::readFrame() {
    // Negative sizes count as 0, so the picture request stays in range.
    Picture p = Picture::blank(std::max(m_width, 0), std::max(m_height, 0), 3);
    std::fill(p.pixels.begin(), p.pixels.end(), std::uint8_t{128});
    return p;
}

HeadlessFrameReader& headlessFrameReader() {
    static HeadlessFrameReader reader;
    return reader;
}

FrameReader& frameReader() {
    return g_installed ? *g_installed : headlessFrameReader();
}

void setFrameReader(FrameReader* reader) {
    g_installed = reader;
}

}  // namespace engine::imaging
