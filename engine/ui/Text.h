// A text label.
#pragma once

#include <string>

#include "engine/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Holds the string and its style as plain values. No layout is cached, so a setter needs no
// refresh call: the next draw() and the preferred sizes read the current values.
class Text : public Cloneable<Text, Graphic> {
  public:
    // Presses pass through a label to what lies beneath it unless raycastTarget is switched on
    // again.
    Text() { setRaycastTarget(false); }
    explicit Text(std::string text, float fontSize = 48) : Text() {
        text_ = std::move(text);
        fontSize_ = fontSize;
    }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& font() const { return font_; }
    void setFont(std::string font) { font_ = std::move(font); }
    float fontSize() const { return fontSize_; }
    // Zero, negative and NaN sizes become 1, since the comparison is false for all of them.
    void setFontSize(float size) { fontSize_ = size > 0 ? size : 1; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { alignment_ = a; }
    bool wrap() const { return wrap_; }
    void setWrap(bool wrap) { wrap_ = wrap; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s) { lineSpacing_ = s; }

    // Width of the text on one line, in local units (engine's FontMetrics).
    float preferredWidth() const;
    // Counts explicit newlines only, not lines added by wrapping; empty text is one line high.
    float preferredHeight() const;

    void draw(Renderer& renderer, const Affine2D& xf, const Rect& rect, float opacity) override;
    std::string_view typeName() const override { return "Text"; }

  private:
    std::string text_;
    std::string font_ = "default";
    float fontSize_ = 48;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    bool wrap_ = false;
    float lineSpacing_ = 1;
};

}  // namespace engine::ui
