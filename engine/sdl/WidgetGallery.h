// A scene that shows every widget kind the engine has, laid out on cards, for checking the
// desktop backend by eye ("glyphwell --scene gallery") and in pixel tests. Built only from engine
// widgets; it needs no asset but the fonts.
#pragma once

#include "engine/Engine.h"

namespace engine::sdl {

class WidgetGallery {
  public:
    // Builds the gallery under a new root object "Gallery" in the engine's scene and returns it.
    static GameObject* build(Engine& engine);

    // Fixed looks that tests can find on screen.
    static constexpr Color kBackground = Color::hex(0xF6F1E7FF);
    // The solid rounded square "Gallery/Shapes/Swatch".
    static constexpr Color kSwatch = Color::hex(0x2A9D8FFF);
    // The title "Gallery/Header/Title" (text) on the header bar "Gallery/Header".
    static constexpr Color kHeader = Color::hex(0x264653FF);
    static constexpr Color kTitle = Color::hex(0xFFFFFFFF);
};

}  // namespace engine::sdl
