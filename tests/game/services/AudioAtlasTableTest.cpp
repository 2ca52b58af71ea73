// The audio atlas table: the committed table reads into file entries and music clips, and every
// table the sound manager could not rely on is refused with its reason.
#include <gtest/gtest.h>

#include <string>

#include "engine/Resources.h"
#include "game/scene/AudioScene.h"
#include "game/services/AudioAtlasTable.h"

using namespace Quenlit::Glyphwell;

namespace {

// Loads the shipped table through the audio scene and checks what it holds, then feeds the reader
// small broken tables. Each broken table is a parameter: JSON text, mostly wrapped by a helper,
// paired with a fragment the error must contain. One test body runs them all, so a new refusal
// needs only another entry in the list. Since a fragment alone is compared, the wording around it
// can change without touching the tests.
TEST(AudioAtlasTableTest, TheCommittedTableNamesEveryFileAndTheMusic) {
    std::string error;
    const auto table = Scene::AudioScene::LoadTable(engine::Resources(), error);
    ASSERT_TRUE(table) << error;
    ASSERT_FALSE(table->files.empty());
    EXPECT_EQ(table->files.front().m_strEntryKey, "Effects");
    EXPECT_TRUE(table->files.front().m_bAutoInclude);
    // "Effects" is the key of the first file entry, yet it is found by the same lookup as the
    // music names.
    for (const char* name :
         {"MainMenu-Music", "InGame-Music", "Slots-Spin-Loop", "Slots-Reels-Stop", "Effects"})
        EXPECT_NE(table->Clip(name), nullptr) << name;
    EXPECT_EQ(table->Clip("MainMenu-Music")->path, "audio/music/main-menu.ogg");
    // The list has one item per file and one per music clip, and segments add none: 3 files and 2
    // tunes give 5 items.
    const auto list = Scene::AudioScene::AudioList(*table);
    EXPECT_EQ(list.size(), table->files.size() + table->music.size());
}

// Valid on its own, since its segment from 0 to 1 lies within the length of 2.0. In the NameTwice
// case the clash of "Fx" with the tune's name is therefore the only fault.
const char* kGoodFile =
    R"({"key": "Fx", "path": "audio/fx.ogg", "length": 2.0, "segments": [{"key": "a", "start": 0, "end": 1}]})";

// Both arguments are pasted in as they are, so each must be a complete JSON array. Without a
// second argument the music is an empty array, which leaves the files as the only place for a
// fault.
std::string tableWith(const std::string& files, const std::string& music = "[]") {
    return R"({"files": )" + files + R"(, "music": )" + music + "}";
}

struct Refusal {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    std::string json;
    const char* reason;  // a fragment of the error
};

class AudioAtlasRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(AudioAtlasRefusalTest, IsRefusedWithItsReason) {
    std::string error;
    EXPECT_FALSE(AudioAtlasTable::Read(GetParam().json, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The order of the checks matters in places: FileWithoutKey also has empty segments, so the
// missing key must be reported first. MusicWithoutPath has no files at all, so an empty "files"
// array must not be refused ahead of the tune.
INSTANTIATE_TEST_SUITE_P(
    Tables, AudioAtlasRefusalTest,
    ::testing::Values(
        Refusal{"NotJson", "{files", "not a JSON object"}, Refusal{"AnArray", "[]", "not a JSON object"},
        Refusal{"NoMusic", R"({"files": []})", "\"files\" and \"music\""},
        Refusal{"FileWithoutKey", tableWith(R"([{"path": "a.ogg", "length": 1, "segments": []}])"),
                "\"key\""},
        Refusal{
            "PathLeavingTheAssets",
            tableWith(
                R"([{"key": "X", "path": "../x.ogg", "length": 1, "segments": [{"key": "a", "start": 0, "end": 1}]}])"),
            "below the assets folder"},
        Refusal{
            "AbsolutePath",
            tableWith(
                R"([{"key": "X", "path": "/etc/x.ogg", "length": 1, "segments": [{"key": "a", "start": 0, "end": 1}]}])"),
            "below the assets folder"},
        Refusal{
            "ZeroLength",
            tableWith(
                R"([{"key": "X", "path": "x.ogg", "length": 0, "segments": [{"key": "a", "start": 0, "end": 1}]}])"),
            "positive \"length\""},
        Refusal{"NoSegments", tableWith(R"([{"key": "X", "path": "x.ogg", "length": 1, "segments": []}])"),
                "non-empty \"segments\""},
        Refusal{
            "SegmentPastTheEnd",
            tableWith(
                R"([{"key": "X", "path": "x.ogg", "length": 1, "segments": [{"key": "a", "start": 0.5, "end": 1.5}]}])"),
            "inside the file"},
        Refusal{
            "SegmentEndingBeforeItStarts",
            tableWith(
                R"([{"key": "X", "path": "x.ogg", "length": 1, "segments": [{"key": "a", "start": 0.5, "end": 0.2}]}])"),
            "inside the file"},
        Refusal{
            "KeyTwiceInAFile",
            tableWith(
                R"([{"key": "X", "path": "x.ogg", "length": 2, "segments": [{"key": "a", "start": 0, "end": 1}, {"key": "a", "start": 1, "end": 2}]}])"),
            "used twice in the file"},
        Refusal{"NameTwice",
                tableWith(std::string("[") + kGoodFile + "]",
                          R"([{"name": "Fx", "path": "m.ogg", "length": 30}])"),
                "used twice"},
        Refusal{
            "AutoIncludeNotABoolean",
            tableWith(
                R"([{"key": "X", "path": "x.ogg", "length": 1, "autoInclude": 1, "segments": [{"key": "a", "start": 0, "end": 1}]}])"),
            "true or false"},
        Refusal{"MusicWithoutPath", tableWith("[]", R"([{"name": "Tune", "length": 30}])"), "\"path\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
