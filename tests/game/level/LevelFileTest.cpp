// Reading level files: the resource path, what a good file yields, and what is refused.
#include <gtest/gtest.h>

#include "game/level/LevelFile.h"

namespace Quenlit::Glyphwell {
namespace {

struct PathCase {
    std::int32_t level;
    const char* path;
};

class LevelPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(LevelPathTest, PadsToFourDigitsAndNeverTruncates) {
    EXPECT_EQ(LevelResourcePath(GetParam().level), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Numbers, LevelPathTest,
                         testing::Values(PathCase{1, "Levels/level-0001"}, PathCase{7, "Levels/level-0007"},
                                         PathCase{2000, "Levels/level-2000"},
                                         PathCase{9999, "Levels/level-9999"},
                                         PathCase{10000, "Levels/level-10000"},
                                         PathCase{12345, "Levels/level-12345"},
                                         PathCase{0, "Levels/level-0000"}, PathCase{-5, "Levels/level--0005"},
                                         PathCase{INT32_MIN, "Levels/level--2147483648"}));

TEST(LevelFileTest, ReadsTheFourMembersAndIgnoresOthers) {
    std::string error;
    LevelFileMembers members;
    const auto puzzle = ParseLevelText(
        R"({"level": 12, "main": ["cat", "ACT"], "bonus": ["Tac"], "letters": ["T", "a", "C"], "theme": "x"})",
        error, &members);
    ASSERT_TRUE(puzzle) << error;
    EXPECT_EQ(puzzle->level, 12);
    EXPECT_EQ(puzzle->answersMain, (std::vector<std::string>{"cat", "ACT"}));  // case kept as written
    EXPECT_EQ(puzzle->answersBonus, (std::vector<std::string>{"Tac"}));
    EXPECT_EQ(puzzle->lettersUsed, (std::vector<char>{'T', 'a', 'C'}));
    EXPECT_TRUE(members.level && members.main && members.bonus && members.letters);
}

TEST(LevelFileTest, MissingArraysReadAsEmpty) {
    std::string error;
    LevelFileMembers members;
    const auto puzzle = ParseLevelText(R"({"main": ["CAT", "ACT"], "letters": ["C", "A", "T"]})", error, &members);
    ASSERT_TRUE(puzzle) << error;
    EXPECT_TRUE(puzzle->answersBonus.empty());
    EXPECT_EQ(puzzle->level, 0);
    EXPECT_FALSE(members.bonus);
    EXPECT_FALSE(members.level);

    const auto noLetters = ParseLevelText(R"({"main": ["CAT"], "bonus": null})", error);
    ASSERT_TRUE(noLetters) << error;
    EXPECT_TRUE(noLetters->lettersUsed.empty());
}

struct RefusedCase {
    const char* name;
    std::string text;
};

class LevelFileRefusalTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(LevelFileRefusalTest, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(ParseLevelText(GetParam().text, error));
    EXPECT_FALSE(error.empty());
}

const std::string kDeep = std::string(200000, '[') + std::string(200000, ']');

INSTANTIATE_TEST_SUITE_P(
    BadFiles, LevelFileRefusalTest,
    testing::Values(RefusedCase{"Empty", ""}, RefusedCase{"NotJson", "main: CAT"},
                    RefusedCase{"Truncated", R"({"main": ["CAT", )"},
                    RefusedCase{"NotAnObject", R"(["CAT"])"},
                    RefusedCase{"TwoLettersInOneEntry", R"({"main": ["CAT"], "letters": ["CA", "T"]})"},
                    RefusedCase{"EmptyLetter", R"({"main": ["CAT"], "letters": ["", "C", "A", "T"]})"},
                    RefusedCase{"MultiByteLetter", R"({"main": ["CAT"], "letters": ["\u00c9", "C"]})"},
                    RefusedCase{"NumberAsLetter", R"({"main": ["CAT"], "letters": [7]})"},
                    RefusedCase{"LettersNotArray", R"({"main": ["CAT"], "letters": "CAT"})"},
                    RefusedCase{"MainNotArray", R"({"main": "CAT", "letters": ["C"]})"},
                    RefusedCase{"NumberInMain", R"({"main": ["CAT", 3]})"},
                    RefusedCase{"EmptyWord", R"({"main": ["CAT", ""]})"},
                    RefusedCase{"ObjectInBonus", R"({"main": ["CAT"], "bonus": [{}]})"},
                    RefusedCase{"LevelNotNumber", R"({"level": "1", "main": ["CAT"]})"},
                    RefusedCase{"LevelTooLarge", R"({"level": 4294967296, "main": ["CAT"]})"},
                    RefusedCase{"LevelFraction", R"({"level": 1.5, "main": ["CAT"]})"},
                    RefusedCase{"NoGridWords", R"({"main": [], "letters": ["C", "A", "T"]})"},
                    RefusedCase{"MainMissing", R"({"letters": ["C", "A", "T"]})"},
                    RefusedCase{"DeeplyNested", kDeep},
                    RefusedCase{"DeepInsideMember", R"({"main": ["CAT"], "x": [[[[[[[[[[1]]]]]]]]]]})"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(LevelFileTest, BracketsInsideWordsDoNotCountAsNesting) {
    std::string error;
    const auto puzzle = ParseLevelText(R"({"main": ["[[[[[[[[[[[[", "\"{{{{{{{{{{{{"]})", error);
    ASSERT_TRUE(puzzle) << error;
    EXPECT_EQ(puzzle->answersMain.size(), 2u);
}

}  // namespace
}  // namespace Quenlit::Glyphwell
