// The meanings tool against the real WordNet 3.0 (Debian's wordnet-base): the lemma and part of
// speech each word takes, the senses passed over, the trimming to a card, the reviewed list, and the
// records of the asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tools/meanings/ListedMeanings.h"
#include "tools/meanings/MeaningsBuilder.h"
#include "tools/meanings/WordNetDatabase.h"

using namespace glwmeanings;
using Quenlit::Glyphwell::MeaningRelation;
using Quenlit::Glyphwell::MeaningSource;

namespace {

// Runs MeaningsBuilder over an installed WordNet and checks the lemma, glosses and records it
// gives back. The fixture holds one database for a whole suite, and each test makes its own
// builder on it, with the reviewed list, with no list, or with a small list made to be refused.
// Two tables drive the parametrised tests: one row per word for the choice of lemma, one row per
// definition for the trimming. The trimming tests and the missing-folder test use no database, so
// they run on machines where the others are skipped.
const std::filesystem::path kWordNet = "/usr/share/wordnet";

class WordNetTest : public ::testing::Test {
  protected:
    // Called once per suite, not per test. LemmaTest is a suite of its own, so the database is
    // loaded again for it into the same static member, after the teardown of the suite before has
    // emptied it.
    static void SetUpTestSuite() {
        if (std::filesystem::exists(kWordNet / "index.noun"))
            wordnet = std::make_unique<WordNetDatabase>(WordNetDatabase::Load(kWordNet));
    }
    static void TearDownTestSuite() { wordnet.reset(); }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, which is why the tests can write
        // *wordnet without a check.
        if (!wordnet) GTEST_SKIP() << "WordNet not installed (Debian package wordnet-base)";
    }
    // Static because every test gets a fresh fixture object while the suite's setup and teardown
    // are static. Null means index.noun was not found.
    static inline std::unique_ptr<WordNetDatabase> wordnet;
};

// One row of the lemma table: the word as played, then what its meaning must say. The last field
// is printed when a check fails, so it should give the reason for the choice.
struct Choice {
    const char* word;
    const char* lemma;
    const char* partOfSpeech;
    MeaningRelation relation;
    const char* why;
};

// WordNetTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LemmaTest : public WordNetTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(LemmaTest, TakesTheLemmaAndPartOfSpeechAPlayerMeans) {
    const Choice& c = GetParam();
    const MeaningsBuilder builder(*wordnet, ListedMeanings());
    const auto m = builder.Meaning(c.word);
    // An assertion, not an expectation, because the lines below dereference the result.
    ASSERT_TRUE(m) << c.word;
    EXPECT_EQ(m->lemma, c.lemma) << c.why;
    EXPECT_EQ(m->partOfSpeech, c.partOfSpeech) << c.why;
    EXPECT_EQ(m->relation, c.relation) << c.why;
    EXPECT_FALSE(m->glosses.empty());
}

// The word also becomes the test's name, so each word may appear once only and must be letters,
// digits or underscores. Same marks a word that is its own entry, Form an inflection of the lemma:
// CATS gives cat with Form, while GLASSES stays glasses with Same although a plural rule could
// reach glass.
INSTANTIATE_TEST_SUITE_P(
    Words, LemmaTest,
    ::testing::Values(
        Choice{"CAT", "cat", "noun", MeaningRelation::Same, "a word of its own"},
        Choice{"CATS", "cat", "noun", MeaningRelation::Form, "a plural by WordNet's rules"},
        Choice{"GEESE", "goose", "noun", MeaningRelation::Form, "an irregular plural by the exception list"},
        Choice{"RAN", "run", "verb", MeaningRelation::Form, "an irregular past by the exception list"},
        Choice{"ASKED", "ask", "verb", MeaningRelation::Form, "a regular past"},
        Choice{"GABBED", "gab", "verb", MeaningRelation::Form, "a doubled consonant, which the lists miss"},
        Choice{"PARTIED", "party", "verb", MeaningRelation::Form, "y to ied, which the lists miss"},
        Choice{"ITCHIER", "itchy", "adjective", MeaningRelation::Form, "a comparative the lists miss"},
        Choice{"HYING", "hie", "verb", MeaningRelation::Form, "ie to ying"},
        Choice{"LEFT", "left", "adjective", MeaningRelation::Same,
               "its own entry, the most used part of speech"},
        Choice{"GLASSES", "glasses", "noun", MeaningRelation::Same,
               "spectacles, not panes: its own entry holds"},
        Choice{"WON", "win", "verb", MeaningRelation::Form, "the past of win, not the Korean coin"},
        Choice{"CAUSEWAY", "causeway", "noun", MeaningRelation::Same,
               "the raised road, not the verb told by the word (\"provide with a causeway\")"},
        Choice{"TOMAHAWK", "tomahawk", "noun", MeaningRelation::Same, "the axe, not \"cut with a tomahawk\""},
        Choice{"SAW", "see", "verb", MeaningRelation::Form, "far more used as the past of see"},
        Choice{"WELLS", "well", "noun", MeaningRelation::Form, "its own entry is only H. G. Wells"},
        Choice{"YULE", "yule", "noun", MeaningRelation::Same, "written as a name, but it is all there is"},
        Choice{"GREY", "grey", "adjective", MeaningRelation::Same, "a British spelling WordNet holds"},
        Choice{"FICHE", "microfiche", "noun", MeaningRelation::Short, "the reviewed list: a clipping"},
        Choice{"COED", "co-ed", "noun", MeaningRelation::Spelling, "the reviewed list: a spelling"}),
    [](const auto& info) { return std::string(info.param.word); });

TEST_F(WordNetTest, TheLittleWordsComeFromTheReviewedList) {
    const MeaningsBuilder builder(*wordnet, ListedMeanings());
    for (const char* word : {"AND", "THE", "FOR", "YOU", "FROM"}) {
        const auto m = builder.Meaning(word);
        ASSERT_TRUE(m) << word;
        EXPECT_EQ(m->source, MeaningSource::Glyphwell) << word;
        EXPECT_EQ(m->relation, MeaningRelation::Same) << word;
        // A listed word carries exactly one gloss, unlike DEBT below, which gets two from WordNet.
        ASSERT_EQ(m->glosses.size(), 1u) << word;
    }
    // Without the list WordNet has nothing for them, nor for an acronym it writes in capitals.
    const MeaningsBuilder bare(*wordnet, {});
    // FICHE has a meaning in the table above only through its list entry, so with an empty list it
    // must yield nothing, just like the nonsense QWXZ.
    for (const char* word : {"AND", "THE", "WHO", "FICHE", "QWXZ"}) EXPECT_FALSE(bare.Meaning(word)) << word;
}

TEST_F(WordNetTest, SensesFiledAsSlursOrObscenitiesAreNeverShown) {
    const MeaningsBuilder builder(*wordnet, ListedMeanings());
    struct Case {
        const char* word;
        const char* first;  // what the card says first instead
    };
    // PADDY's first sense and FAIRY's second are slurs; GAMIN's only sense is filed as disparagement.
    for (const Case& c :
         {Case{"PADDY", "an irrigated or flooded field where rice is grown"}, Case{"FAIRY", ""}}) {
        const auto m = builder.Meaning(c.word);
        ASSERT_TRUE(m) << c.word;
        // An empty string leaves the first gloss unpinned: FAIRY is checked only for the absence
        // of the word "offensive", PADDY for both.
        if (*c.first) {
            EXPECT_EQ(m->glosses.front(), c.first);
        }
        for (const std::string& g : m->glosses)
            EXPECT_EQ(g.find("offensive"), std::string::npos) << c.word << ": " << g;
    }
    // A word left with no sense to show has no meaning at all, not a meaning with an empty list of
    // glosses.
    EXPECT_FALSE(builder.Meaning("GAMIN"));
}

TEST_F(WordNetTest, GlossesAreWordNetsDefinitionsWithoutExamplesAndFitACard) {
    const MeaningsBuilder builder(*wordnet, ListedMeanings());
    // WordNet: the state of owing something (especially money); "he is badly in debt"
    const auto debt = builder.Meaning("DEBT");
    ASSERT_TRUE(debt);
    // Checked with an assertion because both glosses are indexed next. The quoted example in
    // WordNet's text must be gone, while the bracketed remark stays.
    ASSERT_EQ(debt->glosses.size(), 2u) << "two senses when both fit";
    EXPECT_EQ(debt->glosses[0], "the state of owing something (especially money)");
    EXPECT_EQ(debt->glosses[1], "money or goods or services owed by one person to another");
    for (const char* word : {"EMAIL", "GENE", "JAIL", "ABLE", "RUN", "SET"}) {
        const auto m = builder.Meaning(word);
        ASSERT_TRUE(m) << word;
        std::size_t total = 0;
        // Sizes are in bytes and only the glosses are added up, so whatever a card puts between
        // two glosses is not part of the limit tested here.
        for (const std::string& g : m->glosses) total += g.size();
        EXPECT_LE(m->glosses.front().size(), MeaningsBuilder::kFirstGlossLength) << word;
        EXPECT_LE(total, MeaningsBuilder::kCardLength) << word;
    }
}

// One row of the trimming table. The limit is in bytes, and the flag says whether a cut in
// mid-clause, marked by an ellipsis, is allowed.
struct FitCase {
    const char* name;
    const char* definition;
    std::size_t max;
    bool ellipsis;
    const char* fitted;  // nullptr: cannot be fitted
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, CutsAtAClauseThenAtAWord) {
    const FitCase& c = GetParam();
    const auto fitted = MeaningsBuilder::Fit(c.definition, c.max, c.ellipsis);
    if (c.fitted == nullptr) {
        // The streamed value is evaluated only when the expectation fails, that is when there is a
        // string to show, so an empty optional is not dereferenced.
        EXPECT_FALSE(fitted) << *fitted;
        return;
    }
    ASSERT_TRUE(fitted);
    EXPECT_EQ(*fitted, c.fitted);
    // The ellipsis counts too: it is one character but three bytes in UTF-8.
    EXPECT_LE(fitted->size(), c.max);
}

// The first row is exactly 15 bytes against a limit of 15, so the limit is inclusive. In the rows
// limited to 30, "flee; take to one's heels" is 25 bytes and ends at a clause, so it needs no
// mark. When the only clause end comes after "flee", 4 bytes in, the cut goes to a word instead:
// 25 bytes plus 3 for the ellipsis make 28, and adding " and" would make 32. In the last row the
// comma after "deep" is dropped before the mark, giving 19 of 21.
INSTANTIATE_TEST_SUITE_P(
    Definitions, FitTest,
    ::testing::Values(FitCase{"WholeWhenItFits", "irritate or vex", 15, true, "irritate or vex"},
                      FitCase{"AtTheLastClauseInReach", "flee; take to one's heels; cut and run", 30, true,
                              "flee; take to one's heels"},
                      FitCase{"AtAWordWhenNoClauseIsInReach",
                              "a lump or mass of hard consolidated mineral matter", 30, true,
                              "a lump or mass of hard\xE2\x80\xA6"},
                      FitCase{"NotAtAClauseTooEarly", "flee; take to one's heels and go far", 30, true,
                              "flee; take to one's heels\xE2\x80\xA6"},
                      FitCase{"NoCutWordForASecondSense",
                              "a lump or mass of hard consolidated mineral matter", 30, false, nullptr},
                      FitCase{"APunctuationMarkBeforeTheCutGoes", "a hole, dug deep, to obtain water", 21,
                              true, "a hole, dug deep\xE2\x80\xA6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WordNetTest, TheAssetRecordsShareSensesAndSayWhenAWordHasNone) {
    const MeaningsBuilder builder(*wordnet, ListedMeanings());
    // The words go in unsorted so that the checks below prove the sorting. The number beside each
    // word comes back as the record's size.
    const auto data = builder.Build({{"CAT", 20}, {"CATS", 20}, {"QWXZ", 0}, {"AND", 10}});
    ASSERT_EQ(data.words.size(), 4u);
    EXPECT_EQ(data.words[0].word, "AND");
    EXPECT_EQ(data.words[1].word, "CAT");
    EXPECT_EQ(data.words[2].word, "CATS");
    // The sense is an index into data.senses. The relation is kept on the word, not on the sense,
    // which lets CAT (Same) and CATS (Form) share one.
    EXPECT_EQ(data.words[1].sense, data.words[2].sense) << "CAT and CATS say the same";
    EXPECT_EQ(data.words[1].relation, MeaningRelation::Same);
    EXPECT_EQ(data.words[2].relation, MeaningRelation::Form);
    EXPECT_EQ(data.words[1].size, 20);
    EXPECT_GT(data.words[1].count, 0);
    // QWXZ keeps its record although nothing was found; -1 stands for no sense, so users of the
    // index must test for it first.
    EXPECT_EQ(data.words[3].sense, -1);
    EXPECT_EQ(data.words[3].relation, MeaningRelation::None);
    // Four words make two senses: "and", and "cat" shared by two words.
    EXPECT_EQ(data.senses.size(), 2u);
    EXPECT_EQ(data.senses[0].lemma, "and") << "senses in lemma order";
}

TEST_F(WordNetTest, AListedWordStandingForAMissingLemmaIsAnError) {
    const std::vector<ListedMeaning> list = {{"FICHE", "noun", "", "microfichery", MeaningRelation::Short}};
    try {
        // The list is checked in the constructor, before any word is asked for. A try block is
        // used instead of EXPECT_THROW so that the message can be checked for both the word and
        // the lemma it lacks.
        MeaningsBuilder builder(*wordnet, list);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("FICHE stands for \"microfichery\""), std::string::npos)
            << e.what();
    }
    // A word listed twice is refused even when the two entries are identical.
    const std::vector<ListedMeaning> twice = {{"AND", "conjunction", "joins"},
                                              {"AND", "conjunction", "joins"}};
    EXPECT_THROW(MeaningsBuilder(*wordnet, twice), std::runtime_error);
}

// A plain TEST outside the fixture, so it also runs where WordNet is not installed. The error must
// name the very file that could not be read, not just the folder.
TEST(WordNetDatabaseTest, AMissingFolderIsAClearError) {
    try {
        WordNetDatabase::Load("/nonexistent/wordnet");
        ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot read /nonexistent/wordnet/index.noun"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
