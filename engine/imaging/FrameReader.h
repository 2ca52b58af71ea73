// Reading back the rendered frame, for screenshots. The desktop backend installs a reader that
// returns what was drawn; without one (headless runs, tests) a stand-in returns a plain grey picture
// of a settable screen size, so screenshot code runs the same everywhere.
#pragma once

#include "engine/imaging/Picture.h"

namespace engine::imaging {

class FrameReader {
  public:
    virtual ~FrameReader() = default;
    // The whole screen as drawn in the current frame (call it at the end of the frame, after
    // drawing): RGB, width x height of the screen in pixels. Empty when it cannot be read.
    virtual Picture readFrame() = 0;
};

// A reader that draws nothing: a mid-grey RGB picture of the given size.
class HeadlessFrameReader final : public FrameReader {
  public:
    HeadlessFrameReader(int width = 1080, int height = 1920) : m_width(width), m_height(height) {}
    void setSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    Picture readFrame() override;

  private:
    int m_width, m_height;
};

// The process's reader: the one installed with setFrameReader, or a HeadlessFrameReader. The
// installed reader is not owned and must outlive its installation; null restores the stand-in.
// Main thread only.
FrameReader& frameReader();
void setFrameReader(FrameReader* reader);
HeadlessFrameReader& headlessFrameReader();

}  // namespace engine::imaging
