// The player's settings record: its switches, its stored form and its reading.
#include <nlohmann/json.hpp>

#include "engine/JsonLimits.h"
#include "game/controller/GameBehaviour.h"

namespace Quenlit::Glyphwell {

// An ordered_json keeps the keys in the order they are added, so equal settings give equal text.
// The key names are the ones FromJSON looks up and have to change together with it.
std::string GameBehaviour::Settings::toJSON() const {
    nlohmann::ordered_json j;
    j["_sounds"] = _sounds;
    j["_music"] = _music;
    j["_notifications"] = _notifications;
    return j.dump();
}

// Text that is nested too deeply, malformed or not an object gives nullopt. A missing or
// non-boolean key keeps its default: {"_music":false} changes only _music.
std::optional<GameBehaviour::Settings> GameBehaviour::Settings::FromJSON(std::string_view text) {
    if (engine::jsonNestsDeeperThan(text)) return std::nullopt;
    const auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    Settings s;
    auto read = [&j](const char* name, bool& field) {
        const auto it = j.find(name);
        if (it != j.end() && it->is_boolean()) field = it->get<bool>();
    };
    read("_sounds", s._sounds);
    read("_music", s._music);
    read("_notifications", s._notifications);
    return s;
}

}  // namespace Quenlit::Glyphwell
