// The saved progress in the player's profile: every key and encoding, the read rules for absent,
// empty and damaged values (read as absent, logged by key, the stored text kept), the bonus-word
// lists per level with "abw", and the migration of the older bonus-word keys.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/game/flow/LevelFlowFixture.h"

namespace flowtest {
namespace {

// Checks the text stored in the player's profile against what the game reads from it and writes to
// it. Tests put raw text under a key with setData(), read it through GameBehaviour, then look at
// the raw text again with data(), so a read that rewrote the store would show. Single numbers run
// as a table of cases; word lists, "abw" and the key migration have tests of their own. A bonus
// level is stored either as a list under its own key or as a number in "abw", and the later tests
// follow it from one form to the other.
struct NumberCase {
    const char* name;
    const char* key;
    // No value means the key is left unset, which must give the default without a warning; that
    // differs from damaged text.
    std::optional<std::string> stored;
    std::int32_t expected;
    bool warns;
};

class StoredNumberTest : public LevelFlowTest, public ::testing::WithParamInterface<NumberCase> {};

// Picks the getter that belongs to a key. A key not named here falls through to the step repeats,
// so a new key in the table needs its own branch.
std::int32_t readBack(GameBehaviour& game, std::string_view key) {
    if (key == "gmdatalvl") return game.GetPlayerLevel();
    if (key == "bw") return game.GetDetectedBonusWordCount();
    if (key == "gmdatabwprg") return game.GetDetectedBonusWordProgress();
    return game.GetDetectedBonusWordProgressStepRepeate();
}

TEST_P(StoredNumberTest, ReadsAsTheDecimalValueOrItsDefault) {
    const NumberCase& c = GetParam();
    if (c.stored) setData(c.key, *c.stored);
    EXPECT_EQ(readBack(*game, c.key), c.expected);
    bool warned = false;
    // The log line must hold both the message and the key, so a complaint about some unrelated key
    // does not count.
    for (const auto& line : sink->messages())
        if (line.find("does not parse") != std::string::npos && line.find(c.key) != std::string::npos)
            warned = true;
    EXPECT_EQ(warned, c.warns);
    // A damaged value stays as it was stored until the game writes the key again.
    if (c.stored) {
        // Reading "seven" gives 1, yet the profile must still hold "seven" and not the default.
        EXPECT_EQ(data(c.key), c.stored);
    }
}

// The warning flag matters where the default hides the reason. 4294967297 is 2^32 + 1, so cutting
// it to 32 bits would give 1, the same as the default; only the warning shows it was refused. The
// whole text must be a number, so "12abc" does not read as 12, but spaces around it are accepted.
// A level must be at least 1, and the repeats default to 2, not 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredNumberTest,
    ::testing::Values(NumberCase{"LevelAbsent", "gmdatalvl", std::nullopt, 1, false},
                      NumberCase{"LevelDecimal", "gmdatalvl", "37", 37, false},
                      NumberCase{"LevelWithSpaces", "gmdatalvl", " 37 ", 37, false},
                      NumberCase{"LevelNotANumber", "gmdatalvl", "seven", 1, true},
                      NumberCase{"LevelZero", "gmdatalvl", "0", 1, true},
                      NumberCase{"LevelNegative", "gmdatalvl", "-4", 1, true},
                      NumberCase{"LevelBeyond32Bits", "gmdatalvl", "4294967297", 1, true},
                      NumberCase{"LevelTrailingText", "gmdatalvl", "12abc", 1, true},
                      NumberCase{"CountAbsent", "bw", std::nullopt, 0, false},
                      NumberCase{"CountDecimal", "bw", "12", 12, false},
                      NumberCase{"CountDamaged", "bw", "[1]", 0, true},
                      NumberCase{"StepAbsent", "gmdatabwprg", std::nullopt, 0, false},
                      NumberCase{"StepDamaged", "gmdatabwprg", "1.5", 0, true},
                      NumberCase{"RepeatsAbsentReadAsTwo", "gmdatabwprstrep", std::nullopt, 2, false},
                      NumberCase{"RepeatsDecimal", "gmdatabwprstrep", "1", 1, false},
                      NumberCase{"RepeatsDamaged", "gmdatabwprstrep", "x", 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFlowTest, ValuesAreWrittenAsDecimalTextAndCompactJson) {
    game->SetPlayerLevel(12);
    game->SaveDetectedWords({"CAT", "ACT"});
    game->SetDetectedBonusWordCount(3);
    game->SetDetectedBonusWordProgress(2);
    game->SetDetectedBonusWordProgressStepRepeate(1);
    EXPECT_EQ(data("gmdatalvl"), "12");
    // No spaces after the comma, and the words keep the order they were saved in.
    EXPECT_EQ(data("gmdatawrdfound"), R"(["CAT","ACT"])");
    EXPECT_EQ(data("bw"), "3");
    EXPECT_EQ(data("gmdatabwprg"), "2");
    EXPECT_EQ(data("gmdatabwprstrep"), "1");
    EXPECT_EQ(game->GetDetectedWords(), (std::vector<std::string>{"CAT", "ACT"}));
    // Written through the local store: a restart reads them back.
    restart();
    EXPECT_EQ(game->GetPlayerLevel(), 12);
    EXPECT_EQ(game->GetDetectedWords(), (std::vector<std::string>{"CAT", "ACT"}));
}

TEST_F(LevelFlowTest, DamagedWordListsReadAsEmptyAndAreKept) {
    // Text that is no JSON, an object instead of a list, and a list with one wrong element. The
    // last shows that one bad entry empties the whole result: "CAT" is not kept.
    for (const char* text : {"not json", R"({"a":1})", R"(["CAT",7])"}) {
        setData("gmdatawrdfound", text);
        EXPECT_TRUE(game->GetDetectedWords().empty()) << text;
        EXPECT_EQ(data("gmdatawrdfound"), text);
        setData("bw9", text);
        EXPECT_TRUE(game->GetDetectedBonusWords(9).empty()) << text;
        setData("abw", text);
        EXPECT_TRUE(game->GetAllBonusWordsLevels().empty()) << text;
    }
    // Here the elements must be numbers, so "x" spoils the list and level 3 is not reported
    // either.
    setData("abw", R"([3,"x"])");
    EXPECT_TRUE(game->GetAllBonusWordsLevels().empty());
}

TEST_F(LevelFlowTest, AbwListingALevelGivesItsWholeBonusListOtherLevelsTheirOwnKey) {
    // "abw" lists a level; "bw9" holds two of level 9's words.
    const std::int32_t listed = levelWithBonusWords(2);
    setData("abw", "[" + std::to_string(listed) + "]");
    setData("bw9", R"(["ONE","TWO"])");
    // Nothing is stored under this level's own key; its words come from the level's data because
    // "abw" lists it.
    EXPECT_EQ(game->GetDetectedBonusWords(listed), bonusWords(listed));
    EXPECT_EQ(game->GetDetectedBonusWords(9), (std::vector<std::string>{"ONE", "TWO"}));
    EXPECT_TRUE(game->GetDetectedBonusWords(10).empty());
}

TEST_F(LevelFlowTest, SavingALevelsLastBonusWordMovesItIntoAbwAndRemovesItsList) {
    const std::int32_t level = levelWithBonusWords(2);
    const std::string key = "bw" + std::to_string(level);
    // One of two words: the list goes under the level's own key and "abw" is not created.
    game->SaveDetectedBonusWords(level, {bonusWords(level)[0]});
    EXPECT_EQ(data(key), "[\"" + bonusWords(level)[0] + "\"]");
    EXPECT_FALSE(data("abw"));
    game->SaveDetectedBonusWords(level, bonusWords(level));
    EXPECT_EQ(data("abw"), "[" + std::to_string(level) + "]");
    // Once "abw" holds the level, its own list would repeat the same fact, so the key must be
    // gone. The next read still gives both words.
    EXPECT_FALSE(data(key));
    EXPECT_EQ(game->GetDetectedBonusWords(level), bonusWords(level));
}

TEST_F(LevelFlowTest, MigrationMovesOldKeysAndCompletedLevelsIntoAbw) {
    // One level keeps two of its three bonus words; another has all of its own.
    const std::int32_t partialLevel = levelWithBonusWords(3);
    const std::int32_t completeLevel = levelWithBonusWords(2);
    const auto some = bonusWords(partialLevel);
    const auto all = bonusWords(completeLevel);
    const std::string partial = nlohmann::json(std::vector<std::string>{some[0], some[1]}).dump();
    const std::string p = std::to_string(partialLevel), c = std::to_string(completeLevel);
    setData("gmdatabnswords" + p, partial);
    setData("gmdatabnswords" + c, nlohmann::json(all).dump());
    setData("abw", "[1999]");  // a level completed earlier stays listed

    // The unfinished level's text moves unchanged from the old key to the short one. The finished
    // level goes straight into "abw" and leaves no list under either key.
    game->ShortenDetectedBonusWordsKeys();
    EXPECT_EQ(data("bw" + p), partial);
    EXPECT_FALSE(data("bw" + c));
    EXPECT_FALSE(data("gmdatabnswords" + p));
    EXPECT_FALSE(data("gmdatabnswords" + c));
    // The new level is added behind the one already listed; 1999 is neither dropped nor moved.
    EXPECT_EQ(data("abw"), "[1999," + c + "]");
    // Run again (every sign-in does): nothing changes.
    game->ShortenDetectedBonusWordsKeys();
    // A second run must not list the finished level twice.
    EXPECT_EQ(data("abw"), "[1999," + c + "]");
    EXPECT_EQ(data("bw" + p), partial);
}

}  // namespace
}  // namespace flowtest
