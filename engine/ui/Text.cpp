/*
 * Measures text with the engine's font metrics and hands it to the renderer as one TextRun,
 * skipping empty or fully transparent text.
 */
#include "engine/ui/Text.h"

#include "engine/Engine.h"

namespace engine::ui {

float Text::preferredWidth() const {
    return engine().fontMetrics().measure(text_, font_, fontSize_).x;
}

float Text::preferredHeight() const {
    int lines = 1;
    for (char ch : text_) lines += ch == '\n' ? 1 : 0;
    // The first line counts in full, later ones by the spacing: three lines at 1.5 make 1 + 2 *
    // 1.5 = 4 line heights.
    return engine().fontMetrics().lineHeight(font_, fontSize_) * (1 + (lines - 1) * lineSpacing_);
}

void Text::draw(Renderer& renderer, const Affine2D& xf, const Rect& rect, float opacity) {
    if (text_.empty()) return;
    Color c = drawColor(opacity);
    if (c.a <= 0) return;
    TextRun run{text_, font_, fontSize_, c, alignment_, wrap_, lineSpacing_};
    renderer.drawText(xf, rect, run);
}

}  // namespace engine::ui
