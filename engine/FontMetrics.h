// Text measurement. The desktop backend installs one that measures with the real font; the
// headless one approximates (0.55 em per character, 1.2 em per line) so layout code behaves the
// same shape without a font file.
#pragma once

#include <string_view>

#include "engine/Math.h"

namespace engine {

class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    // Size of one line of text (no wrapping) in canvas units at the given font size.
    virtual Vector2 measure(std::string_view text, std::string_view font, float size) const = 0;
    // Distance between two baselines.
    virtual float lineHeight(std::string_view font, float size) const = 0;
};

class HeadlessFontMetrics final : public FontMetrics {
  public:
    Vector2 measure(std::string_view text, std::string_view font, float size) const override;
    float lineHeight(std::string_view font, float size) const override;
};

// Number of code points in UTF-8 text (malformed bytes count one each).
std::size_t utf8Length(std::string_view text);

}  // namespace engine
