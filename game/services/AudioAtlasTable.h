// The audio atlas table (assets/audio/audio-atlas.json, written by glyphwell-soundgen): the game's
// audio files with their lengths, each atlas file's effects with start and end in seconds, and the
// music clips.
//
//   {"sampleRate": 44100,
//    "files": [{"key": "Effects", "path": "audio/effects.ogg", "length": 15.0, "autoInclude": true,
//               "segments": [{"key": "correct-word", "start": 0.0, "end": 0.62}, ...]}, ...],
//    "music": [{"name": "MainMenu-Music", "path": "audio/music/main-menu.ogg", "length": 45.7}]}
//
// Reading refuses, with the reason, any table the sound manager could not rely on: not JSON, a
// member missing or of the wrong type, an empty or repeated name, a path that leaves the assets
// folder, a length that is not positive, a segment that does not lie inside its file or ends before
// it starts. Nothing is kept of a refused table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "game/services/AudioFileEntry.h"

namespace Quenlit::Glyphwell {

struct AudioAtlasTable {
    // The atlas files, their clips made from the table (name = the file's key).
    std::vector<AudioFileEntry> files;
    // The music clips.
    std::vector<engine::AudioClipPtr> music;

    // The clip of that name among the files and the music, or null.
    engine::AudioClipPtr Clip(std::string_view name) const;

    static std::optional<AudioAtlasTable> Read(std::string_view json, std::string& error);
};

}  // namespace Quenlit::Glyphwell
