// Every sound the game's code or a scene's look names is in the audio list, so a misspelt key fails
// here instead of leaving a button or a reel silent: the keys handed to a PlaySound as text, every
// field of a look named ...Sound (an effect's key) or ...Clip (a clip of the audio list, such as
// the slot machine's), and the music's names. And every effect of the atlas is played somewhere.
//
// The keys are read from the sources (game/, app/) as the compiler sees them, comments left out;
// the audio list is the committed audio-atlas.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/scene/AudioScene.h"

using namespace Quenlit::Glyphwell;

namespace {

// Where a key is named: the file and line, for the failure message.
struct Named {
    std::string key;
    std::string where;
};

// The text of a C++ file with its comments blanked out (string literals kept, lines kept).
std::string withoutComments(const std::string& text) {
    std::string out = text;
    enum { Code, Line, Block, String, Char } state = Code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
            case Code:
                if (c == '/' && next == '/')
                    state = Line, out[i] = ' ';
                else if (c == '/' && next == '*')
                    state = Block, out[i] = ' ';
                else if (c == '"')
                    state = String;
                else if (c == '\'')
                    state = Char;
                break;
            case Line:
                if (c == '\n')
                    state = Code;
                else
                    out[i] = ' ';
                break;
            case Block:
                if (c == '*' && next == '/')
                    state = Code, out[i] = out[i + 1] = ' ', ++i;
                else if (c != '\n')
                    out[i] = ' ';
                break;
            case String:
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    state = Code;
                break;
            case Char:
                if (c == '\\')
                    ++i;
                else if (c == '\'')
                    state = Code;
                break;
        }
    }
    return out;
}

struct SourceKeys {
    std::vector<Named> effects;  // effect keys: played through a PlaySound
    std::vector<Named> clips;    // clip names of the audio list
};

SourceKeys keysInSources() {
    // PlaySound("key" ... ), a look's  xxxSound = "key"  /  xxxClip = "name", and the music's
    // XXX_MUSIC = "name".
    static const std::regex played(R"(PlaySound\s*\(\s*"([^"]*)\")");
    static const std::regex soundField(R"(\b\w*Sound\s*=\s*"([^"]*)\")");
    static const std::regex clipField(R"(\b\w*Clip\s*=\s*"([^"]*)\")");
    static const std::regex musicName(R"(\b\w*_MUSIC\s*=\s*"([^"]*)\")");
    const std::filesystem::path root = std::filesystem::path(GLW_ASSETS_DIR).parent_path();
    SourceKeys keys;
    for (const char* folder : {"game", "app"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string code = withoutComments(text.str());
            auto collect = [&](const std::regex& re, std::vector<Named>& into) {
                for (auto it = std::sregex_iterator(code.begin(), code.end(), re);
                     it != std::sregex_iterator(); ++it) {
                    const auto at = static_cast<std::size_t>(it->position(0));
                    const auto line =
                        1 + std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at), '\n');
                    into.push_back({(*it)[1].str(), std::filesystem::relative(entry.path(), root).string() +
                                                        ":" + std::to_string(line)});
                }
            };
            collect(played, keys.effects);
            collect(soundField, keys.effects);
            collect(clipField, keys.clips);
            collect(musicName, keys.clips);
        }
    return keys;
}

class SoundKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto read = Scene::AudioScene::LoadTable(engine.resources(), error);
        ASSERT_TRUE(read) << error;
        for (const AudioFileEntry& file : read->files)
            for (const AudioSegmentEntry& segment : file.m_lstSoundEntries) effects.insert(segment.Key());
        for (const auto& clip : Scene::AudioScene::AudioList(*read)) clips.insert(clip->name);
    }
    static void SetUpTestSuite() { named = keysInSources(); }  // the sources are read once
    engine::Engine engine;
    std::set<std::string> effects, clips;
    static inline SourceKeys named;
};

TEST_F(SoundKeysTest, EverySoundTheCodeNamesIsInTheAudioList) {
    // The reading finds what it must: the logic's own keys and the looks' fields.
    std::set<std::string> found;
    for (const Named& n : named.effects) found.insert(n.key);
    for (const Named& n : named.clips) found.insert(n.key);
    for (const char* known :
         {"correct-word", "level-clear", "slots-win", "click", "close", "Slots-Spin-Loop", "InGame-Music"})
        EXPECT_TRUE(found.count(known)) << known << " was not found in the sources: the reading is broken";

    for (const Named& n : named.effects)
        EXPECT_TRUE(effects.count(n.key))
            << n.where << ": \"" << n.key << "\" is no effect of the audio atlas";
    for (const Named& n : named.clips)
        EXPECT_TRUE(clips.count(n.key)) << n.where << ": \"" << n.key << "\" is no clip of the audio list";
}

TEST_F(SoundKeysTest, EveryEffectOfTheAtlasIsPlayedSomewhere) {
    std::set<std::string> used;
    for (const Named& n : named.effects) used.insert(n.key);
    for (const Named& n : named.clips) used.insert(n.key);
    for (const std::string& key : effects)
        EXPECT_TRUE(used.count(key)) << "\"" << key << "\" is never played";
}

}  // namespace
