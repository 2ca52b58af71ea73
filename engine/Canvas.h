// The one canvas: a reference resolution (portrait 1080 x 1920 by default) shown in a window of
// any size. The canvas keeps its reference size and is scaled uniformly to fit the window,
// centred; the room left on the longer side (the bars of a letterbox) is still drawn, so screens
// that care may spread into it (visibleRect, a landscape layout) or cover it (ui/FillWindow).
// Canvas space: origin bottom-left, y up, canvas units. Screen space: window pixels, origin
// top-left, y down.
#pragma once

#include "engine/Math.h"

namespace engine {

class Canvas {
  public:
    Canvas() = default;
    Canvas(Vector2 referenceResolution, Vector2 screenSize)
        : reference_(referenceResolution), screen_(screenSize) {}

    Vector2 referenceResolution() const { return reference_; }
    void setReferenceResolution(Vector2 r) {
        if (r.x > 0 && r.y > 0) reference_ = r;
    }
    // Window size in pixels.
    Vector2 screenSize() const { return screen_; }
    void setScreenSize(Vector2 s) {
        if (s.x > 0 && s.y > 0) screen_ = s;
    }

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Where the canvas lies on the screen, in screen pixels (top-left origin).
    Rect screenViewport() const;
    // The canvas rectangle in canvas space: (0, 0, reference width, reference height).
    Rect rect() const { return {0, 0, reference_.x, reference_.y}; }
    // The whole window in canvas space: rect() grown on its longer side to the window's shape.
    Rect visibleRect() const;
    // The window is wider than tall.
    bool isLandscape() const { return screen_.x > screen_.y; }

    Vector2 screenToCanvas(Vector2 screen) const;
    Vector2 canvasToScreen(Vector2 canvas) const;
    // Canvas space -> screen pixels, as an affine map (flips y).
    Affine2D canvasToScreenMatrix() const;

  private:
    Vector2 reference_{1080, 1920};
    Vector2 screen_{1080, 1920};
};

}  // namespace engine
