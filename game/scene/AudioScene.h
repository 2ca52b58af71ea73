// The game's sound on the scene: the sound manager with the atlas files of the audio atlas table
// and its pool of sources, and the background-music player with its looping source. The figures
// (sources at start, volumes, where the table is) live in AudioLook.
//
//   std::string error;
//   auto table = Scene::AudioScene::LoadTable(engine.resources(), error);  // before GameResources
//   ... GameResources gets Scene::AudioScene::AudioList(*table) ...
//   Scene::AudioScene::Build(engine, *table);
//
// Without a table (missing or damaged assets) the game goes on silent: LoadTable gives no value
// and says why. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/services/AudioAtlasTable.h"

namespace Quenlit::Glyphwell {
class SoundManager;
namespace Utilities {
class BGMusic;
}
}  // namespace Quenlit::Glyphwell

namespace Quenlit::Glyphwell::Scene {

struct AudioLook {
    // The table's resource path: <assets>/audio/audio-atlas.json.
    const char* tableResource = "Audio/audio-atlas";
    // Sources made at start. A play takes a spare one and the default is never lent, so this
    // many minus one effects may sound at once before the pool has to grow. The busiest moments of
    // play (a word landing with its coins and the level-clear banner, the slot machine's spin,
    // stops, win and counting coins, a quick run of hints) stay under half of that.
    std::int32_t initialAudioSources = 12;
    // Music sits under the effects (which play at full volume: they are levelled in the files).
    float musicVolume = 0.55f;
};

struct AudioSceneObjects {
    SoundManager* soundManager = nullptr;
    Utilities::BGMusic* music = nullptr;
};

class AudioScene {
  public:
    static std::optional<AudioAtlasTable> LoadTable(const engine::Resources& resources, std::string& error,
                                                    const AudioLook& look = {});
    // The clips the game looks up by name (GameResources' audio list): the music and every file of
    // the table (the slot machine's sounds among them).
    static std::vector<engine::AudioClipPtr> AudioList(const AudioAtlasTable& table);
    // Creates the objects "SoundManager" and "BGMusic" on the current scene (kept across scene
    // loads, as the controller is).
    static AudioSceneObjects Build(engine::Engine& engine, const AudioAtlasTable& table,
                                   const AudioLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
