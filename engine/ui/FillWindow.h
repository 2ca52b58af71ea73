// Keeps a full-canvas object (a backdrop, a dimming blocker) covering the whole window when the
// window's shape differs from the canvas's: the object is scaled uniformly about its pivot by how
// much the window's canvas-space rectangle (Canvas::visibleRect) outgrows the canvas, so nothing
// of the window is left undrawn and a blocker also blocks the room beside the canvas. The object
// must be stretched over a canvas-sized parent with its pivot at the centre (the default).
// Applied when enabled and after every frame's updates. Main thread only.
#pragma once

#include "engine/Component.h"

namespace engine {
class Canvas;
}

namespace engine::ui {

class FillWindow : public Cloneable<FillWindow> {
  public:
    // The uniform scale that makes a canvas-sized rectangle cover the window (1 when they match).
    static float CoverScale(const Canvas& canvas);

    std::string_view typeName() const override { return "FillWindow"; }

  protected:
    void onEnable() override { apply(); }
    void lateUpdate() override { apply(); }

  private:
    void apply();
};

}  // namespace engine::ui
