// A sprite: a picture a widget can show. Either a texture file under the assets root (the desktop
// backend loads and caches it by path) or an in-memory picture. The game draws most of its look
// with procedural shapes (ui::Image shapes), so sprites are rare.
#pragma once

#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Math.h"

namespace engine {

struct Sprite {
    std::string name;
    // Path relative to the assets root, e.g. "sprites/coin.png"; empty when `image` is used.
    std::string texturePath;
    std::shared_ptr<const Image> image;
    // Natural size in canvas units (0 x 0 = unknown, the widget's rectangle is used).
    Vector2 size;

    static std::shared_ptr<const Sprite> fromImage(std::string name, std::shared_ptr<const Image> img) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        if (img) s->size = {float(img->width), float(img->height)};
        s->image = std::move(img);
        return s;
    }
    static std::shared_ptr<const Sprite> fromFile(std::string name, std::string path, Vector2 size = {}) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        s->texturePath = std::move(path);
        s->size = size;
        return s;
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
