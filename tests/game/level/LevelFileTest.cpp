// Reading level files: the resource path, what a good file yields, and what is refused.
#include <gtest/gtest.h>

#include "game/level/LevelFile.h"

namespace Quenlit::Glyphwell {
namespace {

// A level number and the whole path it must give.
struct PathCase {
    std::int32_t level;
    const char* path;
};

class LevelPathTest : public testing::TestWithParam<PathCase> {};

// Four digits is a minimum width, so 10000 and above simply run longer.
TEST_P(LevelPathTest, PadsToFourDigitsAndNeverTruncates) {
    EXPECT_EQ(LevelResourcePath(GetParam().level), GetParam().path);
}

// In "level--0005" the first dash is the separator and the second the sign. The sign does not use
// up one of the four digits, as it would with a plain %04d, which gives -005. INT32_MIN has no
// positive counterpart in 32 bits, so code that negates the number first must widen it.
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
    // Reports which of the four members the text contained, something the puzzle's own values
    // cannot show.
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
    const auto puzzle =
        ParseLevelText(R"({"main": ["CAT", "ACT"], "letters": ["C", "A", "T"]})", error, &members);
    ASSERT_TRUE(puzzle) << error;
    EXPECT_TRUE(puzzle->answersBonus.empty());
    // A missing level reads as 0, the same as a written 0; members.level is what tells the two
    // apart.
    EXPECT_EQ(puzzle->level, 0);
    EXPECT_FALSE(members.bonus);
    EXPECT_FALSE(members.level);

    // A null array is taken as an empty one. The members argument is optional, and this call
    // leaves it out.
    const auto nullBonus =
        ParseLevelText(R"({"main": ["CAT"], "bonus": null, "letters": ["C", "A", "T"]})", error);
    ASSERT_TRUE(nullBonus) << error;
    EXPECT_TRUE(nullBonus->answersBonus.empty());
}

// "level" is carried, not consulted: a value of another kind does not refuse the file.
struct LevelValueCase {
    const char* name;
    // Raw JSON pasted into the text, so a string value carries its own quotes.
    const char* value;
    std::int32_t read;
};
class LevelValueTest : public testing::TestWithParam<LevelValueCase> {};

// Only the kind of value is forgiven. A number outside the 32-bit range refuses the file, as the
// level cases in the refusal test show.
TEST_P(LevelValueTest, IsCarriedWithoutRefusingTheFile) {
    std::string error;
    LevelFileMembers members;
    const std::string text =
        std::string(R"({"level": )") + GetParam().value + R"(, "main": ["CAT"], "letters": ["C", "A", "T"]})";
    const auto puzzle = ParseLevelText(text, error, &members);
    ASSERT_TRUE(puzzle) << error;
    EXPECT_EQ(puzzle->level, GetParam().read);
    // Holds for the values that read as 0 as well: the member was there even though its value
    // could not be used.
    EXPECT_TRUE(members.level);
}

// A float counts when it is whole, so 5.0 reads as 5, but 1.5 reads as 0 and is not cut down to 1.
// The string "5" is not converted either. The last two are the ends of the 32-bit range and must
// come through unchanged.
INSTANTIATE_TEST_SUITE_P(Values, LevelValueTest,
                         testing::Values(LevelValueCase{"Whole", "5", 5},
                                         LevelValueCase{"WholeFloat", "5.0", 5},
                                         LevelValueCase{"Text", R"("5")", 0},
                                         LevelValueCase{"Fraction", "1.5", 0},
                                         LevelValueCase{"Lowest", "-2147483648", -2147483648},
                                         LevelValueCase{"Highest", "2147483647", 2147483647}),
                         [](const auto& info) { return std::string(info.param.name); });

// The text is a std::string rather than a literal because several cases are put together from
// generated parts.
struct RefusedCase {
    const char* name;
    std::string text;
    const char* reason = "";  // a part of the error it must give, when named
};

class LevelFileRefusalTest : public testing::TestWithParam<RefusedCase> {};

// Goes through ReadLevelForBoard, which is stricter than ParseLevelText: a file without letters or
// grid words is refused here.
TEST_P(LevelFileRefusalTest, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(ReadLevelForBoard(GetParam().text, error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The entries are consecutive letters from A, all different, so the 13 used below can only be
// refused for their number. Values of n above 26 would run past Z.
std::string manyLetters(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += std::string(i ? ", " : "") + "\"" + static_cast<char>('A' + i) + "\"";
    return out;
}
// n one-letter words ("A" again and again): the count limit refuses them before anything is built.
std::string manyWords(int n) {
    // All the words are the same, yet the cases expect the count in the error and not a "second
    // time", so the count has to be tested before duplicates.
    std::string out;
    for (int i = 0; i < n; ++i) out += i ? R"(, "A")" : R"("A")";
    return out;
}

// The brackets balance, so the text is well-formed JSON and cannot be refused as a syntax error. A
// reader that called itself once per bracket would need 200000 nested calls.
const std::string kDeep = std::string(200000, '[') + std::string(200000, ']');

INSTANTIATE_TEST_SUITE_P(
    BadFiles, LevelFileRefusalTest,
    testing::Values(
        RefusedCase{"Empty", ""}, RefusedCase{"NotJson", "main: CAT"},
        RefusedCase{"Truncated", R"({"main": ["CAT", )"}, RefusedCase{"NotAnObject", R"(["CAT"])"},
        RefusedCase{"TwoLettersInOneEntry", R"({"main": ["CAT"], "letters": ["CA", "T"]})"},
        RefusedCase{"EmptyLetter", R"({"main": ["CAT"], "letters": ["", "C", "A", "T"]})"},
        RefusedCase{"LetterBeyondAscii", R"({"main": ["CAT"], "letters": ["\u00c9", "C", "A", "T"]})",
                    "\"letters\" holds \"\u00c9\", a letter outside the wheel's alphabet"},
        RefusedCase{"TwoCodePointsInOneEntry",
                    R"({"main": ["CAT"], "letters": ["\u00c9\u00c9", "C", "A", "T"]})",
                    "not a single character"},
        RefusedCase{"NumberAsLetter", R"({"main": ["CAT"], "letters": [7]})"},
        RefusedCase{"LettersNotArray", R"({"main": ["CAT"], "letters": "CAT"})"},
        RefusedCase{"MainNotArray", R"({"main": "CAT", "letters": ["C"]})"},
        RefusedCase{"NumberInMain", R"({"main": ["CAT", 3]})"},
        RefusedCase{"EmptyWord", R"({"main": ["CAT", ""]})"},
        RefusedCase{"ObjectInBonus", R"({"main": ["CAT"], "bonus": [{}]})"},
        RefusedCase{"LevelTooLarge", R"({"level": 4294967296, "main": ["CAT"], "letters": ["C", "A", "T"]})",
                    "32-bit"},
        RefusedCase{"LevelLargestUnsigned",
                    R"({"level": 18446744073709551615, "main": ["CAT"], "letters": ["C", "A", "T"]})",
                    "32-bit"},
        RefusedCase{"LevelBelowRange",
                    R"({"level": -2147483649, "main": ["CAT"], "letters": ["C", "A", "T"]})", "32-bit"},
        RefusedCase{"LevelHugeFloat", R"({"level": 1e20, "main": ["CAT"], "letters": ["C", "A", "T"]})",
                    "32-bit"},
        RefusedCase{"NoWheel", R"({"main": ["CAT"]})", "longer than the wheel"},
        RefusedCase{"WordLongerThanWheel", R"({"main": ["CATS"], "letters": ["C", "A", "T"]})",
                    "longer than the wheel"},
        RefusedCase{"BonusLongerThanWheel",
                    R"({"main": ["CAT"], "bonus": ["TACT"], "letters": ["C", "A", "T"]})",
                    "\"bonus\" holds a word longer"},
        RefusedCase{"HugeWord", R"({"main": [")" + std::string(1 << 20, 'A') + R"("], "letters": ["A"]})",
                    "longer than the wheel"},
        RefusedCase{"TooManyLetters", R"({"main": ["CAT"], "letters": [)" + manyLetters(13) + "]}",
                    "more than the wheel"},
        RefusedCase{"TooManyGridWords", R"({"main": [)" + manyWords(33) + R"(], "letters": ["A"]})",
                    "33 words"},
        RefusedCase{"ManyDuplicateWords", R"({"main": [)" + manyWords(2000) + R"(], "letters": ["A"]})",
                    "2000 words"},
        RefusedCase{"DuplicateGridWord", R"({"main": ["CAT", "ACT", "cat"], "letters": ["C", "A", "T"]})",
                    "second time"},
        RefusedCase{"DuplicateBonusWord",
                    R"({"main": ["CAT"], "bonus": ["ACT", "ACT"], "letters": ["C", "A", "T"]})",
                    "second time"},
        RefusedCase{"GridWordAlsoBonus", R"({"main": ["CAT"], "bonus": ["Cat"], "letters": ["C", "A", "T"]})",
                    "\"bonus\" holds \"Cat\" a second"},
        RefusedCase{"NoGridWords", R"({"main": [], "letters": ["C", "A", "T"]})"},
        RefusedCase{"MainMissing", R"({"letters": ["C", "A", "T"]})"}, RefusedCase{"DeeplyNested", kDeep},
        RefusedCase{"DeepInsideMember", R"({"main": ["CAT"], "x": [[[[[[[[[[1]]]]]]]]]]})"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Nesting may be counted only outside strings. The second word starts with an escaped quote, so a
// scan that took it for the end of the string would count the braces after it as real ones.
TEST(LevelFileTest, BracketsInsideWordsDoNotCountAsNesting) {
    std::string error;
    const auto puzzle = ParseLevelText(
        R"({"main": ["[[[[[[[[[", "\"{{{{{{{{{"], "letters": ["[", "[", "[", "[", "[", "[", "[", "[", "[", "[", "{"]})",
        error);
    // ParseLevelText does not compare words with the wheel's letters: the second word holds a
    // quote mark that no letter supplies, and it is still accepted.
    ASSERT_TRUE(puzzle) << error;
    EXPECT_EQ(puzzle->answersMain.size(), 2u);
}

}  // namespace
}  // namespace Quenlit::Glyphwell
