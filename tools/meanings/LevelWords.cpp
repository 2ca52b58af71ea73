/*
 * Collects the answer words of a folder of level files. The folder is listed and sorted first,
 * then each file is read, parsed as a level and its words put in upper case. The first file that
 * fails ends the whole read with an exception, so a caller never gets a partial list.
 */
#include "tools/meanings/LevelWords.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/level/LevelFile.h"

namespace glwmeanings {

namespace {
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}
}  // namespace

std::vector<LevelFileWords> ReadLevelFolderWords(const std::filesystem::path& dir) {
    std::error_code ec;
    // With an error code, a missing folder gives false and this message instead of a
    // filesystem_error.
    if (!std::filesystem::is_directory(dir, ec)) throw std::runtime_error(dir.string() + " is not a folder");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("level-") && name.ends_with(".json")) files.push_back(entry.path());
    }
    // The directory iterator promises no order; sorting keeps results the same from run to run.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error(dir.string() + " holds no level-*.json file");
    std::vector<LevelFileWords> out;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) throw std::runtime_error("cannot read " + path.string());
        std::string error;
        const auto puzzle = Quenlit::Glyphwell::ParseLevelText(text.str(), error);
        if (!puzzle) throw std::runtime_error(path.string() + ": " + error);
        LevelFileWords words;
        words.file = path.filename().string();
        for (const std::string& w : puzzle->answersMain) words.grid.push_back(upper(w));
        for (const std::string& w : puzzle->answersBonus) words.bonus.push_back(upper(w));
        out.push_back(std::move(words));
    }
    return out;
}

}  // namespace glwmeanings
