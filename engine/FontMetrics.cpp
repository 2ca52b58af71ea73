/*
 * Text size is estimated from the code point count, so "abc" at size 10 measures 16.5 by 12.
 */
#include "engine/FontMetrics.h"

namespace engine {

std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx continue a code point and add nothing.
    for (unsigned char ch : text) n += (ch & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

Vector2 HeadlessFontMetrics::measure(std::string_view text, std::string_view font, float size) const {
    return {0.55f * size * float(utf8Length(text)), lineHeight(font, size)};
}

float HeadlessFontMetrics::lineHeight(std::string_view, float size) const {
    return 1.2f * size;
}

}  // namespace engine
