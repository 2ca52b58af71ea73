// The meanings file: what it refuses (with the reason each refusal must give), what a written table
// reads back as, and the lookups.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/meanings/MeaningsTable.h"

using namespace Quenlit::Glyphwell;

namespace {

// Two senses, three words (one without a meaning), as the tool writes them.
const std::string kGood =
    "glyphwell-meanings 1\n"
    "# a comment\n"
    "senses 2\n"
    "cat\tnoun\twordnet\tfeline mammal\tan informal term for a youth or man\n"
    "and\tconjunction\tglyphwell\tused to join words\n"
    "words 4\n"
    "AND\t10\t0\t1\t=\n"
    "CAT\t20\t18\t0\t=\n"
    "CATS\t20\t18\t0\tform\n"
    "WOT\t50\t0\t-\t-\n";

// kGood with `from` replaced by `to`.
std::string goodWith(const std::string& from, const std::string& to) {
    // Works on a copy, so kGood stays intact for the other cases. Only the first match is
    // replaced, which is why many patterns carry neighbouring fields: "\t18\t0\tform" can only hit
    // the CATS row, while "\t18\t0\t=" hits the CAT row.
    std::string text = kGood;
    const auto at = text.find(from);
    // A pattern that no longer occurs in kGood must show up here, since replace at npos throws
    // std::out_of_range and says nothing about which pattern was meant.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// One text that Parse must refuse. The name becomes the suffix of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct Refusal {
    const char* name;
    std::string text;
    const char* reason;  // part of the error
};

class MeaningsRefusalTest : public ::testing::TestWithParam<Refusal> {};

// Each case has to fail for its own reason: a refusal with another message, or with the wrong line
// number, fails the test too.
TEST_P(MeaningsRefusalTest, RefusesWithTheLineAndTheReason) {
    std::string error;
    EXPECT_FALSE(MeaningsTable::Parse(GetParam().text, error).has_value());
    // A substring match, so a reason may leave out the line number or the end of the message.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MeaningsRefusalTest,
    ::testing::Values(
        Refusal{"Empty", "", "line 1: not a meanings file"},
        Refusal{"SomethingElse", "{\"level\": 1}\n", "line 1: not a meanings file"},
        Refusal{"AnotherVersion", goodWith("meanings 1", "meanings 2"), "line 1: version \"2\" is not one"},
        Refusal{"NoSenses", "glyphwell-meanings 1\n# only a comment\n", "the file ends before its senses"},
        Refusal{"SenseCountNotANumber", goodWith("senses 2", "senses two"),
                "line 3: \"senses\" needs a count"},
        Refusal{"FewerSensesThanCounted", goodWith("senses 2", "senses 3"),
                "line 6: a sense has 4 or 5 fields"},
        Refusal{"FileEndsInTheSenses", "glyphwell-meanings 1\nsenses 2\ncat\tnoun\twordnet\tfeline\n",
                "the file ends after 1 of 2 senses"},
        Refusal{"SenseWithoutGloss", goodWith("\tused to join words", ""),
                "line 5: a sense has 4 or 5 fields"},
        Refusal{"UnknownSource", goodWith("wordnet", "wiki"), "line 4: source \"wiki\""},
        Refusal{"CapitalisedPartOfSpeech", goodWith("\tnoun\t", "\tNoun\t"),
                "line 4: part of speech \"Noun\""},
        Refusal{"EmptyGloss", goodWith("\tfeline mammal", "\t"), "line 4: an empty gloss"},
        Refusal{"ControlCharacter", goodWith("feline", "fel\x01ine"), "line 4: a control character (0x01)"},
        Refusal{"WindowsLineEnds", goodWith("feline mammal\t", "feline mammal\r\t"),
                "a control character (0x0D)"},
        Refusal{"BadUtf8", goodWith("feline", "fel\xC3(ine"), "line 4: bad UTF-8"},
        Refusal{"OverlongUtf8", goodWith("feline", "fel\xC0\xAFine"), "line 4: bad UTF-8"},
        Refusal{"TruncatedUtf8", goodWith("informal term for a youth or man", "man \xE2\x80"),
                "line 4: bad UTF-8"},
        Refusal{"OverLongGloss", goodWith("feline mammal", std::string(401, 'x')), "longer than 400 bytes"},
        Refusal{"NoWordsLine", goodWith("words 4\n", ""), "line 6: \"words N\" expected"},
        Refusal{"LowerCaseWord", goodWith("CATS\t", "Cats\t"), "line 9: word \"Cats\" is not upper-case"},
        Refusal{"WordWithFourFields", goodWith("\t18\t0\tform", "\t0\tform"), "line 9: a word has 5 fields"},
        Refusal{"SenseOutOfRange", goodWith("\t18\t0\tform", "\t18\t2\tform"),
                "line 9: sense \"2\" is not -"},
        Refusal{"SizeOutOfRange", goodWith("CAT\t20", "CAT\t96"), "line 8: size \"96\" is not 0 to 95"},
        Refusal{"CountWithLeadingZero", goodWith("\t18\t0\t=", "\t018\t0\t="), "line 8: count \"018\""},
        Refusal{"UnknownRelation", goodWith("\tform\n", "\tplural\n"), "line 9: relation \"plural\""},
        Refusal{"RelationWithoutSense", goodWith("WOT\t50\t0\t-\t-", "WOT\t50\t0\t-\tform"),
                "line 10: a word has no meaning exactly when"},
        Refusal{"WordsOutOfOrder", goodWith("AND\t10\t0\t1\t=\nCAT", "DOG\t10\t0\t1\t=\nCAT"),
                "line 8: CAT comes after DOG"},
        Refusal{"WordTwice", goodWith("CATS\t20", "CAT\t20"), "line 9: CAT comes after CAT"},
        Refusal{"FileEndsInTheWords", goodWith("WOT\t50\t0\t-\t-\n", ""), "the file ends after 3 of 4 words"},
        Refusal{"TextAfterTheLastWord", kGood + "ZOO\t10\t0\t0\t=\n", "line 11: text after the last word"},
        Refusal{"BlankLineAtTheEnd", kGood + "\n", "line 11: text after the last word"}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts cover listed entries, so WOT is among the four words although it has no meaning.
TEST(MeaningsTableTest, FindsWordsInAnyCaseWithTheirSenseAndRelation) {
    std::string error;
    const auto table = MeaningsTable::Parse(kGood, error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->WordCount(), 4u);
    EXPECT_EQ(table->SenseCount(), 2u);

    // The row "CATS 20 18 0 form" supplies size, count and relation, and its 0 points at the first
    // sense, from which lemma, part of speech, source and both glosses come. The word reads back
    // in upper case although the lookup was in lower case.
    const auto cats = table->Find("cats");
    ASSERT_TRUE(cats);
    EXPECT_EQ(cats->word, "CATS");
    EXPECT_EQ(cats->lemma, "cat");
    EXPECT_EQ(cats->partOfSpeech, "noun");
    EXPECT_EQ(cats->relation, MeaningRelation::Form);
    EXPECT_EQ(cats->source, MeaningSource::WordNet);
    // Fatal on purpose, because the next lines index both glosses.
    ASSERT_EQ(cats->glossCount, 2);
    EXPECT_EQ(cats->glosses[0], "feline mammal");
    EXPECT_EQ(cats->glosses[1], "an informal term for a youth or man");
    EXPECT_EQ(cats->size, 20);
    EXPECT_EQ(cats->count, 18);

    // AND points at sense 1, the entry with a single gloss and the other source.
    const auto andWord = table->Find("AND");
    ASSERT_TRUE(andWord);
    EXPECT_EQ(andWord->source, MeaningSource::Glyphwell);
    EXPECT_EQ(andWord->glossCount, 1);

    // A successful Find does not imply a meaning: callers have to ask HasMeaning as well before
    // they use the lemma or the glosses.
    const auto wot = table->Find("WOT");
    ASSERT_TRUE(wot) << "a word without a meaning is listed, and says so";
    EXPECT_FALSE(wot->HasMeaning());
    EXPECT_TRUE(wot->lemma.empty());
    EXPECT_EQ(wot->size, 50);

    // Near misses on both sides of a listed word (CA is a prefix of CAT, CATSS runs past CATS),
    // then an empty word, a hyphen, a non-ASCII letter and a word of 33 letters. Each must simply
    // come back as not found.
    for (const char* absent : {"DOG", "CA", "CATSS", "", "C-T", "cät", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG"})
        EXPECT_FALSE(table->Find(absent)) << absent;
}

TEST(MeaningsTableTest, ATableMovedElsewhereStillAnswers) {
    // A short text lives inside the string object itself: views into it must survive the move.
    std::string error;
    auto parsed = MeaningsTable::Parse(
        "glyphwell-meanings 1\nsenses 1\nox\tnoun\twordnet\tcow\nwords 1\nOX\t0\t0\t0\t=\n", error);
    ASSERT_TRUE(parsed) << error;
    std::vector<MeaningsTable> tables;
    tables.push_back(std::move(*parsed));
    // Destroys the object the table was parsed into, so a view still pointing into it would now
    // dangle.
    parsed.reset();
    // Growing the vector's storage relocates the table once more, this time after the source is
    // gone.
    tables.reserve(8);
    const auto ox = tables.front().Find("ox");
    ASSERT_TRUE(ox);
    EXPECT_EQ(ox->word, "OX");
    EXPECT_EQ(ox->glosses[0], "cow");
}

// Round trip: Write turns the data into text, Parse reads it, and each word is compared with the
// data it came from.
TEST(MeaningsTableTest, WhatIsWrittenReadsBackAsItWas) {
    MeaningsData data;
    // The empty comment checks that a bare "#" line is written and then skipped on reading.
    data.comments = {"made by a test", ""};
    // Covers one and two glosses, both sources and a gloss with a multi-byte UTF-8 character.
    data.senses = {{"goose", "noun", MeaningSource::WordNet, {"web-footed \xE2\x80\xA6 birds"}},
                   {"run", "verb", MeaningSource::WordNet, {"move fast", "flee"}},
                   {"the", "determiner", MeaningSource::Glyphwell, {"used before a noun"}}};
    // Listed in alphabetical order, as Write demands. The fourth value is an index into the
    // senses, and -1 with the relation None marks a word without a meaning.
    data.words = {{"GEESE", 35, 3, 0, MeaningRelation::Form},
                  {"QUA", 50, 0, -1, MeaningRelation::None},
                  {"RAN", 10, 268, 1, MeaningRelation::Form},
                  {"THE", 10, 0, 2, MeaningRelation::Same}};
    const std::string text = MeaningsTable::Write(data);
    // Searching backwards from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(text.rfind("glyphwell-meanings 1\n# made by a test\n#\nsenses 3\n", 0), 0u) << text;
    std::string error;
    const auto table = MeaningsTable::Parse(text, error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->WordCount(), data.words.size());
    for (std::size_t i = 0; i < data.words.size(); ++i) {
        const WordMeaning m = table->At(i);
        const auto& w = data.words[i];
        EXPECT_EQ(m.word, w.word);
        EXPECT_EQ(m.size, w.size);
        EXPECT_EQ(m.count, w.count);
        EXPECT_EQ(m.relation, w.relation);
        // A sense of -1 must not reach the lookup below, where the cast would turn it into a huge
        // index.
        if (w.sense < 0) {
            EXPECT_FALSE(m.HasMeaning());
            continue;
        }
        const auto& s = data.senses[static_cast<std::size_t>(w.sense)];
        EXPECT_EQ(m.lemma, s.lemma);
        EXPECT_EQ(m.partOfSpeech, s.partOfSpeech);
        EXPECT_EQ(m.source, s.source);
        // Must hold before the loop, which uses the table's count to index the data's glosses.
        ASSERT_EQ(m.glossCount, static_cast<int>(s.glosses.size()));
        for (int g = 0; g < m.glossCount; ++g) EXPECT_EQ(m.glosses[g], s.glosses[g]);
    }
    EXPECT_EQ(MeaningsTable::Write(data), text) << "the same data, the same bytes";
}

// Write applies the file's rules before anything is stored: it throws std::invalid_argument with a
// message that names the problem.
TEST(MeaningsTableTest, WritingRefusesWhatCouldNotBeReadBack) {
    // Passes only if Write throws std::invalid_argument with the reason in its message. Returning
    // normally reaches ADD_FAILURE, and another exception type leaves the lambda and fails the
    // test.
    auto refused = [](MeaningsData data, const char* reason) {
        try {
            MeaningsTable::Write(data);
            ADD_FAILURE() << "written: " << reason;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    };
    // Valid as it stands, so each copy below is refused for the single thing changed in it.
    MeaningsData base;
    base.senses = {{"cat", "noun", MeaningSource::WordNet, {"feline mammal"}}};
    base.words = {{"CAT", 20, 18, 0, MeaningRelation::Same}, {"CATS", 20, 18, 0, MeaningRelation::Form}};

    MeaningsData unsorted = base;
    // The order becomes CATS, CAT, and the error names the later word, the one that breaks the
    // order.
    std::swap(unsorted.words[0], unsorted.words[1]);
    refused(unsorted, "word CAT: out of order or repeated");
    MeaningsData tab = base;
    // A tab separates fields, so inside a gloss it would read back as two glosses.
    tab.senses[0].glosses[0] = "feline\tmammal";
    refused(tab, "a control character (0x09)");
    MeaningsData noSense = base;
    // With one sense the only valid index is 0, so 1 is the first value past the end.
    noSense.words[1].sense = 1;
    refused(noSense, "word CATS: no such sense");
    MeaningsData threeGlosses = base;
    // Matches the reading side, where a sense has 4 or 5 fields: three fixed ones and one or two
    // glosses.
    threeGlosses.senses[0].glosses = {"a", "b", "c"};
    refused(threeGlosses, "one or two glosses");
}

}  // namespace
