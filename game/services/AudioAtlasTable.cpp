/*
 * Turns the JSON text of the audio atlas into clips and segment entries, and finds clips by name
 * afterwards. Read checks the outer shape first, then walks the files and the music in order, with
 * one lambda making the clips for both so that they share the same checks and one set of names.
 * The first problem found ends the read with its reason in error; on success error is left
 * untouched.
 */
#include "game/services/AudioAtlasTable.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace Quenlit::Glyphwell {

namespace {

using nlohmann::json;

// Only relative paths below the assets root, in forward slashes.
bool safePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // The bound includes path.size() so that a trailing slash is caught: for "audio/" the second
    // round starts at 6, the size, finds an empty part and refuses the path. Without a trailing
    // slash the last round leaves start one past the size.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool text(const json& o, const char* member, std::string& out) {
    auto it = o.find(member);
    if (it == o.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool number(const json& o, const char* member, double& out) {
    auto it = o.find(member);
    if (it == o.end() || !it->is_number()) return false;
    // The value is written before the finite check, so callers may use it only when the result is
    // true.
    out = it->get<double>();
    return std::isfinite(out);
}

}  // namespace

engine::AudioClipPtr AudioAtlasTable::Clip(std::string_view name) const {
    // Files are searched before music. Entries without a clip are skipped here, but the music list
    // must hold no null, which Read ensures.
    for (const AudioFileEntry& f : files)
        if (f.m_audioClip && f.m_audioClip->name == name) return f.m_audioClip;
    for (const auto& m : music)
        if (m->name == name) return m;
    return nullptr;
}

std::optional<AudioAtlasTable> AudioAtlasTable::Read(std::string_view jsonText, std::string& error) {
    // The last argument turns parse exceptions off; bad text comes back as a discarded value,
    // tested next.
    const json doc = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the audio atlas table is not a JSON object";
        return std::nullopt;
    }
    const auto files = doc.find("files");
    const auto music = doc.find("music");
    if (files == doc.end() || !files->is_array() || music == doc.end() || !music->is_array()) {
        error = "the audio atlas table needs the arrays \"files\" and \"music\"";
        return std::nullopt;
    }

    AudioAtlasTable table;
    std::set<std::string> names;  // clip names, across files and music
    // Returns null with error set on failure. The name is read first so that the later messages
    // can quote it, and it is claimed in names before the path and length are checked.
    auto clipFrom = [&](const json& o, const char* nameMember, const std::string& where,
                        double& length) -> engine::AudioClipPtr {
        std::string name, path;
        if (!o.is_object() || !text(o, nameMember, name) || name.empty()) {
            error = where + ": needs a non-empty \"" + nameMember + "\"";
            return nullptr;
        }
        if (!names.insert(name).second) {
            error = where + ": the name \"" + name + "\" is used twice";
            return nullptr;
        }
        if (!text(o, "path", path) || !safePath(path)) {
            error = where + " (" + name + "): needs a \"path\" below the assets folder";
            return nullptr;
        }
        if (!number(o, "length", length) || length <= 0) {
            error = where + " (" + name + "): needs a positive \"length\" in seconds";
            return nullptr;
        }
        return engine::AudioClip::make(name, length, path);
    };

    for (std::size_t i = 0; i < files->size(); ++i) {
        const json& f = (*files)[i];
        const std::string where = "file " + std::to_string(i);
        double length = 0;
        engine::AudioClipPtr clip = clipFrom(f, "key", where, length);
        if (!clip) return std::nullopt;
        AudioFileEntry entry;
        // This setter also copies the clip's name into m_strEntryKey, so the key needs no
        // assignment of its own.
        entry.AudioClip(clip);
        // A missing member keeps the entry's default of true; a present one must be a boolean.
        if (auto it = f.find("autoInclude"); it != f.end()) {
            if (!it->is_boolean()) {
                error = where + " (" + clip->name + "): \"autoInclude\" must be true or false";
                return std::nullopt;
            }
            entry.m_bAutoInclude = it->get<bool>();
        }
        const auto segments = f.find("segments");
        if (segments == f.end() || !segments->is_array() || segments->empty()) {
            error = where + " (" + clip->name + "): needs a non-empty \"segments\" array";
            return std::nullopt;
        }
        // Made anew for each file, so two files may use the same segment key although clip names
        // must be unique over the whole table.
        std::set<std::string> keys;
        for (std::size_t s = 0; s < segments->size(); ++s) {
            const json& seg = (*segments)[s];
            const std::string at = where + " (" + clip->name + "), segment " + std::to_string(s);
            std::string key;
            double start = 0, end = 0;
            if (!seg.is_object() || !text(seg, "key", key) || key.empty() || !number(seg, "start", start) ||
                !number(seg, "end", end)) {
                error = at + ": needs \"key\", \"start\" and \"end\"";
                return std::nullopt;
            }
            if (!keys.insert(key).second) {
                error = at + ": the key \"" + key + "\" is used twice in the file";
                return std::nullopt;
            }
            // A millisecond of slack for the rounding of the printed times.
            // Compared as stored (float), so a segment read is never empty.
            if (start < 0 || static_cast<float>(end) <= static_cast<float>(start) || end > length + 0.001) {
                // For a file of length 15.0, an end of 15.0005 passes and 15.002 is refused. A
                // start of 1 with an end of 1.00000001 is refused too, since both become the same
                // float.
                error = at + " (" + key + "): must lie inside the file and end after it starts";
                return std::nullopt;
            }
            entry.m_lstSoundEntries.emplace_back(key, static_cast<float>(start), static_cast<float>(end));
        }
        table.files.push_back(std::move(entry));
    }
    for (std::size_t i = 0; i < music->size(); ++i) {
        double length = 0;
        engine::AudioClipPtr clip = clipFrom((*music)[i], "name", "music " + std::to_string(i), length);
        if (!clip) return std::nullopt;
        table.music.push_back(std::move(clip));
    }
    return table;
}

}  // namespace Quenlit::Glyphwell
