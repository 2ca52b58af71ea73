/*
 * Turns the scene's asset lists into name lookups: awake() fills one map for sprites and one for
 * clips, and Sprite() and Audio() search them, so both find nothing before awake() has run.
 */
#include "game/controller/GameResources.h"

#include "anvil/common/logger/Log.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;

void GameResources::awake() {
    // A repeated name keeps the first asset and says so; an empty entry is skipped.
    for (auto& sprite : _spriteList) {
        if (!sprite) continue;
        // emplace leaves an existing entry untouched and reports false in second. The pointer is
        // passed without a move, so sprite->name can still be read for the log lines below.
        if (!_spriteMap.emplace(sprite->name, sprite).second) {
            Log::Warning("RESOURCES: SPRITE: Duplicate name ignored => {0}", sprite->name);
            continue;
        }
        Log::Debug("RESOURCES: SPRITE: Added => {0}", sprite->name);
    }
    _spriteList.clear();
    for (auto& clip : _audioList) {
        if (!clip) continue;
        if (!_audioMap.emplace(clip->name, clip).second) {
            Log::Warning("RESOURCES: AUDIO: Duplicate name ignored => {0}", clip->name);
            continue;
        }
        Log::Debug("RESOURCES: AUDIO: Added => {0}", clip->name);
    }
    _audioList.clear();
}

engine::SpritePtr GameResources::Sprite(const std::string& name) const {
    // find, unlike operator[], adds no empty entry for an unknown name.
    const auto it = _spriteMap.find(name);
    return it == _spriteMap.end() ? nullptr : it->second;
}

engine::AudioClipPtr GameResources::Audio(const std::string& name) const {
    const auto it = _audioMap.find(name);
    return it == _audioMap.end() ? nullptr : it->second;
}

}  // namespace Quenlit::Glyphwell
