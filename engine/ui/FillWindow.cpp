#include "engine/ui/FillWindow.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine::ui {

float FillWindow::CoverScale(const Canvas& canvas) {
    const Rect canvasRect = canvas.rect();
    const Rect visible = canvas.visibleRect();
    if (canvasRect.width <= 0 || canvasRect.height <= 0) return 1;
    const float cover = std::max(visible.width / canvasRect.width, visible.height / canvasRect.height);
    // A hair over, so rounding at the window's edge never leaves a line of pixels bare.
    return cover > 1.0001f ? cover * 1.002f : 1.0f;
}

void FillWindow::apply() {
    transform().setLocalScale(CoverScale(engine().canvas()));
}

}  // namespace engine::ui
