// The game's sprites and audio clips by asset name. The scene hands them in as two lists on the
// object named "GameResources"; at creation they are moved into the two maps, which the rest of the
// game reads by name ("Icon-Facebook", "MainMenu-Music", ...).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace Quenlit::Glyphwell {

class GameResources : public engine::Component {
  public:
    GameResources() = default;
    // The scene's lists, handed in when the component is added.
    GameResources(std::vector<engine::SpritePtr> sprites, std::vector<engine::AudioClipPtr> clips)
        : _spriteList(std::move(sprites)), _audioList(std::move(clips)) {}

    // Filled with the scene; emptied at creation.
    std::vector<engine::SpritePtr> _spriteList;
    std::vector<engine::AudioClipPtr> _audioList;

    const std::map<std::string, engine::SpritePtr>& SpriteList() const { return _spriteMap; }
    const std::map<std::string, engine::AudioClipPtr>& AudioList() const { return _audioMap; }

    // The asset of that name, or null when the scene holds none.
    engine::SpritePtr Sprite(const std::string& name) const;
    engine::AudioClipPtr Audio(const std::string& name) const;

    std::string_view typeName() const override { return "GameResources"; }

  protected:
    void awake() override;

  private:
    std::map<std::string, engine::SpritePtr> _spriteMap;
    std::map<std::string, engine::AudioClipPtr> _audioMap;
};

}  // namespace Quenlit::Glyphwell
