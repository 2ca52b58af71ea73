// The letter wheel and its line drawer, driven with real pointer input.
#include <cstring>
#include <numeric>
#include <set>

#include "tests/game/board/BoardFixture.h"

namespace boardtest {
namespace {

// Plays whole gestures on the letter wheel and checks both ends of the path: the selection,
// preview text and line while the finger moves, and the words and sounds recorded by the services
// once it lifts. Each test starts from the level loaded in SetUp and may load another. Letters are
// arranged by a permutation, so tests look up a letter's slot instead of assuming it stands where
// the level lists it. A second, smaller fixture further down drives the preview directly, without
// gestures.
class WheelTest : public BoardTest {
  protected:
    void SetUp() override {
        grid->transform().setSizeDelta({600, 400});
        // The lists are the grid words, the wheel's letters and the bonus words: a swiped CAT or
        // ACT is recorded in services.words, TA in services.bonusWords, and another word such as
        // TC sounds as wrong.
        load({{"CAT", "ACT"}, {'C', 'A', 'T'}, {"TA"}});
    }
    // Asks for the slot on each call, because a shuffle or a new level can move the letter to
    // another one.
    LetterUI* tileOf(char letter) const { return wheel->TileInSlot(slotOf(letter)); }
    engine::Vector2 outside() const { return {1000, 100}; }  // below the grid, right of the wheel
};

TEST_F(WheelTest, SlotsStandOnTheCircleFromTheTop) {
    // Has to come before the load, which computes the slot positions from it.
    wheel->m_Radius = 10;
    load({{"CAT"}, {'C', 'A', 'T'}});
    ASSERT_EQ(wheel->m_letterLocalPositions.size(), 3u);
    // Slots start at the top and go counter-clockwise in steps of 360 / 3 = 120 degrees. Slot 1 is
    // at 210 degrees: 10 * cos = -8.66 and 10 * sin = -5.
    const engine::Vector2 want[] = {{0, 10}, {-8.6603f, -5}, {8.6603f, -5}};  // 90°, 210°, 330°
    const engine::Vector2 centre = wheel->m_CenterAnchor->transform().position();
    for (std::size_t s = 0; s < 3; ++s) {
        EXPECT_NEAR(wheel->m_letterLocalPositions[s].x, want[s].x, 1e-3) << "slot " << s;
        EXPECT_NEAR(wheel->m_letterLocalPositions[s].y, want[s].y, 1e-3) << "slot " << s;
        // The second list holds the same slots shifted by the centre anchor's position, the frame
        // in which the pointer and the drawer work.
        EXPECT_NEAR(wheel->m_letterPositions[s].x, centre.x + want[s].x, 1e-3);
        EXPECT_NEAR(wheel->m_letterPositions[s].y, centre.y + want[s].y, 1e-3);
        EXPECT_EQ(drawer->letterPositions[s].x, wheel->m_letterPositions[s].x) << "handed to the line drawer";
    }
    // Each tile stands in its slot and shows its letter, tilted by a whole number of degrees.
    for (std::size_t s = 0; s < 3; ++s) {
        const LetterUI* tile = wheel->TileInSlot(static_cast<int>(s));
        EXPECT_NEAR(tile->transform().localPosition().x, want[s].x, 1e-3);
        EXPECT_EQ(tile->Value(), std::string(1, wheel->panWord[s]));
        const float tilt = tile->transform().localRotation();
        // Twenty whole degrees are allowed, -10 up to and including 9; 10 itself is outside the
        // range.
        EXPECT_TRUE(tilt >= -10 && tilt <= 9 && tilt == std::floor(tilt)) << tilt;
    }
    // The drawer's selection is a list of slot indexes that the preview looks up in its word, so
    // both must hold the letters in the same slot order or the preview would spell something else.
    EXPECT_EQ(preview->word, wheel->panWord);
}

TEST_F(WheelTest, StartingArrangementDependsOnlyOnTheLetterCount) {
    for (int n = 2; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const std::vector<int> p = InputBoardUI::StartingPermutation(n);
        std::vector<int> sorted = p;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> identity(static_cast<std::size_t>(n));
        std::iota(identity.begin(), identity.end(), 0);
        // Sorting to 0..n-1 shows that each slot index occurs exactly once, so no letter is lost
        // or doubled.
        EXPECT_EQ(sorted, identity) << "a permutation";
        // A second call must give the same result, which rules out a random source or state kept
        // between calls.
        EXPECT_EQ(InputBoardUI::StartingPermutation(n), p);
    }
    load({{"CRANE"}, {'C', 'R', 'A', 'N', 'E'}});
    const std::vector<int> first = wheel->indexes;
    // Moves the wheel away from its starting arrangement, so an arrangement carried over into the
    // next level would differ from first.
    wheel->Shuffle();
    load({{"STONE"}, {'S', 'T', 'O', 'N', 'E'}});
    EXPECT_EQ(wheel->indexes, first) << "another five-letter level starts the same way, shuffles forgotten";
    EXPECT_EQ(wheel->indexes, InputBoardUI::StartingPermutation(5));
}

TEST_F(WheelTest, ShuffleAlwaysChangesTheArrangement) {
    // A fixed seed, so a run repeats; with the two L's of S W E L L a new order of the tiles may
    // still spell the same wheel, which must not count as a shuffle.
    wheel->SeedShuffle(20240611);
    for (const char* letters : {"AT", "CRANE", "SWELL", "EEL", "LEVEL"}) {
        load({{"AT"}, std::vector<char>(letters, letters + std::strlen(letters))});
        for (int i = 0; i < 500; ++i) {
            const std::vector<int> before = wheel->indexes;
            const std::string word = wheel->panWord;
            wheel->Shuffle();
            ASSERT_NE(wheel->indexes, before) << letters << ", shuffle " << i;
            ASSERT_NE(wheel->panWord, word) << letters << ", shuffle " << i << ": the wheel reads the same";
        }
        EXPECT_EQ(preview->word, wheel->panWord);
    }
    // Letters that are all the same have one reading: the tiles still change places (instead of
    // the search going on forever), and so does a single letter, which has no other arrangement.
    load({{"AA"}, {'A', 'A'}});
    const std::vector<int> pair = wheel->indexes;
    wheel->Shuffle();
    EXPECT_NE(wheel->indexes, pair);
    EXPECT_EQ(wheel->panWord, "AA");
    load({{"A"}, {'A'}});
    wheel->Shuffle();
    EXPECT_EQ(wheel->indexes, std::vector<int>{0});

    // The tiles glide to their new slots.
    load({{"CRANE"}, {'C', 'R', 'A', 'N', 'E'}});
    wheel->Shuffle();
    h.advance(0.35);
    for (std::size_t s = 0; s < wheel->indexes.size(); ++s) {
        const LetterUI* tile = wheel->TileInSlot(static_cast<int>(s));
        EXPECT_NEAR(tile->transform().localPosition().x, wheel->m_letterLocalPositions[s].x, 1e-2);
        EXPECT_NEAR(tile->transform().localPosition().y, wheel->m_letterLocalPositions[s].y, 1e-2);
    }
}

TEST_F(WheelTest, GoingBackDeselectsTheLastLetter) {
    h.press(slot(slotOf('C')));
    h.moveTo(slot(slotOf('A')));
    h.moveTo(slot(slotOf('T')));
    EXPECT_EQ(preview->GetText(), "CAT");
    // A is the second-to-last letter of C-A-T, so returning to it takes T off the selection
    // instead of adding a letter.
    h.moveTo(slot(slotOf('A')));
    EXPECT_EQ(preview->GetText(), "CA");
    EXPECT_FALSE(tileOf('T')->IsSelected());
    EXPECT_TRUE(tileOf('A')->IsSelected());
    // A letter that was taken off is free again and can be added as before.
    h.moveTo(slot(slotOf('T')));
    EXPECT_EQ(preview->GetText(), "CAT");
    // C is selected and not the second-to-last: ignored.
    h.moveTo(slot(slotOf('C')));
    EXPECT_EQ(preview->GetText(), "CAT");
    EXPECT_EQ(drawer->currentIndexes.size(), 3u);
    h.release();
    EXPECT_EQ(services.words, std::vector<std::string>{"CAT"});
    // The release empties the selection and the line at once, with no time advanced in between.
    EXPECT_TRUE(drawer->currentIndexes.empty());
    EXPECT_TRUE(line->points().empty());
    h.advance(0.2);
    for (const LetterUI* tile : wheel->m_Letters) EXPECT_FALSE(tile->IsSelected());
}

TEST_F(WheelTest, LineFollowsThePointerThroughTheLetters) {
    const engine::Vector2 c = slot(slotOf('C')), a = slot(slotOf('A'));
    h.press(c);
    // With three letters on a circle of 200, C and A are 346 apart, so the midpoint is 173 from
    // both and well outside the touch radius of 70: no second letter is picked up.
    const engine::Vector2 between = (c + a) * 0.5f;
    h.moveTo(between);
    // One letter: a loose end to the finger.
    ASSERT_EQ(drawer->points.size(), 2u);
    // Two corners make one segment, sampled with both of its ends, hence one point more than the
    // samples per segment.
    ASSERT_EQ(line->points().size(), static_cast<std::size_t>(LineDrawer::SAMPLES_PER_SEGMENT + 1));
    EXPECT_NEAR(line->points().front().x, c.x, 1e-3);
    EXPECT_NEAR(line->points().back().x, between.x, 1e-3);
    // Two letters with the finger on the second: no loose end.
    h.moveTo(a);
    // Still two corners, but different ones: the loose end under the finger has given way to A.
    EXPECT_EQ(drawer->points.size(), 2u);
    EXPECT_NEAR(line->points().back().x, a.x, 1e-3);
    // The smooth curve passes through every corner in order.
    h.moveTo(slot(slotOf('T')));
    // The centre is 200 from each slot, so the finger touches no letter and the line gets its
    // loose end back: C, A, T and the finger make four corners.
    h.moveTo(wheel->m_CenterAnchor->transform().position());
    ASSERT_EQ(drawer->points.size(), 4u);
    const std::vector<engine::Vector2>& curve = line->points();
    // Three segments share their inner corners, so those are counted once and only the very first
    // point is extra.
    ASSERT_EQ(curve.size(), 3u * LineDrawer::SAMPLES_PER_SEGMENT + 1);
    for (std::size_t k = 0; k < drawer->points.size(); ++k) {
        // Corner k lies k whole segments into the curve; the last one, k = 3, is the curve's final
        // point.
        EXPECT_NEAR(curve[k * LineDrawer::SAMPLES_PER_SEGMENT].x, drawer->points[k].x, 1e-3);
        EXPECT_NEAR(curve[k * LineDrawer::SAMPLES_PER_SEGMENT].y, drawer->points[k].y, 1e-3);
    }
    h.release();
}

TEST_F(WheelTest, LeavingTheWheelFreezesTheLineAndReleaseSubmits) {
    h.press(slot(slotOf('T')));
    h.moveTo(slot(slotOf('A')));
    // A copy, not a reference, so that the later moves cannot change what they are compared with.
    const std::vector<engine::Vector2> frozen = line->points();
    h.moveTo(outside());
    // A second move outside at another position: a line that still followed the finger would end
    // elsewhere.
    h.moveTo(outside() + engine::Vector2{20, 30});
    EXPECT_EQ(line->points().size(), frozen.size());
    EXPECT_NEAR(line->points().back().x, frozen.back().x, 1e-4);
    h.release(outside());
    // The release counts although the finger is off the wheel, because the drag began on it and
    // had selected T and A.
    EXPECT_EQ(services.bonusWords, std::vector<std::string>{"TA"});
}

TEST_F(WheelTest, WhatIsAndIsNotSubmitted) {
    // Pressed and released outside without entering: no word at all, so the preview never fades.
    h.press(outside());
    h.moveTo(outside() + engine::Vector2{10, 0});
    h.release();
    h.advance(0.5);
    EXPECT_FALSE(preview->IsFading());
    EXPECT_FLOAT_EQ(preview->Opacity(), 1);

    // Dragging inside the wheel but never near a letter submits an empty word: only the fade.
    const engine::Vector2 centre = wheel->m_CenterAnchor->transform().position();
    // These points stay within about 28 units of the centre, while the letters are 200 away and
    // react within 70.
    h.drag({centre, centre + engine::Vector2{20, 20}, centre - engine::Vector2{20, 0}});
    h.advance(0.5);
    EXPECT_LT(preview->Opacity(), 1);
    EXPECT_TRUE(services.sounds.empty());
    EXPECT_TRUE(services.words.empty());

    // A wrong word and a grid word, end to end.
    dragWord("TC");
    EXPECT_EQ(services.count(services.sounds, "wrong-word"), 1);
    dragWord("ACT");
    // TC left no entry in the list, so ACT stands alone in it.
    EXPECT_EQ(services.words, std::vector<std::string>{"ACT"});
}

TEST_F(WheelTest, NewLevelUnderAHeldFingerDropsTheOldSelection) {
    load({{"CRANE"}, {'C', 'R', 'A', 'N', 'E'}});
    // Slots 4 and 3 exist on a five-letter wheel but not on the three-letter one loaded next,
    // where the last slot is 2. Indexes kept from the old level would point past its letters.
    h.press(slot(4));
    h.moveTo(slot(3));
    ASSERT_EQ(drawer->currentIndexes.size(), 2u);
    load({{"CAT"}, {'C', 'A', 'T'}});
    EXPECT_TRUE(drawer->currentIndexes.empty());
    // The finger was not lifted during the load; the same drag goes on and selects from the new
    // wheel.
    h.moveTo(slot(slotOf('A')));
    h.moveTo(slot(slotOf('C')));
    h.release();
    EXPECT_EQ(services.count(services.sounds, "wrong-word"), 1) << "AC, from the new wheel only";
}

// The answer animations play out after the release deselects every tile, and leave the tiles at
// rest in their slots.
TEST_F(WheelTest, FoundWordBouncesAndWrongWordShakes) {
    struct Row {
        const char* word;
        bool bounce;  // found: scale punch; wrong: position punch
    };
    // One word from the grid and one that is in no list, so both answers run through the same
    // measuring code.
    for (Row row : {Row{"CAT", true}, Row{"TC", false}}) {
        SCOPED_TRACE(row.word);
        std::vector<LetterUI*> tiles;
        std::vector<int> used;
        for (const char* c = row.word; *c; ++c) {
            used.push_back(slotOf(*c, used));
            // Tiles and slots are noted before the drag; entry k of both lists describes the same
            // tile, which lets the loops below compare it with its resting place.
            tiles.push_back(wheel->TileInSlot(used.back()));
        }
        dragWord(row.word);
        float maxScale = 0, maxOffset = 0;
        // The peak over many frames is kept, because a punch swings back and forth and a single
        // frame could catch it close to rest.
        for (int frame = 0; frame < 30; ++frame) {
            h.step();
            for (std::size_t k = 0; k < tiles.size(); ++k) {
                maxScale = std::max(maxScale, tiles[k]->transform().localScale().x);
                const engine::Vector2 rest =
                    wheel->m_letterLocalPositions[static_cast<std::size_t>(used[k])].xy();
                maxOffset = std::max(maxOffset,
                                     engine::Vector2::distance(tiles[k]->transform().localPosition(), rest));
            }
        }
        if (row.bounce) {
            EXPECT_GT(maxScale, 1.05f) << "the bounce shows";
        } else {
            EXPECT_GT(maxOffset, 5.0f) << "the shake shows";
        }
        // Gives the punches, 0.3 s each, ample time to end before scale and position are checked.
        h.advance(0.5);
        for (std::size_t k = 0; k < tiles.size(); ++k) {
            EXPECT_NEAR(tiles[k]->transform().localScale().x, 1, 1e-4);
            const engine::Vector2 rest =
                wheel->m_letterLocalPositions[static_cast<std::size_t>(used[k])].xy();
            EXPECT_NEAR(engine::Vector2::distance(tiles[k]->transform().localPosition(), rest), 0, 1e-3);
        }
    }
}

TEST_F(WheelTest, NoSelectionWhileAnOverlayIsUp) {
    services.blocked = true;
    dragWord("CAT");
    EXPECT_TRUE(services.words.empty());
    EXPECT_TRUE(drawer->currentIndexes.empty());
    services.blocked = false;
    // The same gesture works once the block is gone, so it was the block that stopped the first
    // one.
    dragWord("CAT");
    EXPECT_EQ(services.words, std::vector<std::string>{"CAT"});
}

// The pointer's transitions across a block: a release under an overlay ends the drag without a word,
// and a finger already down when the block ends starts nothing until it presses again.
TEST_F(WheelTest, ABlockEndsTheDragAndTheNextDragNeedsAFreshPress) {
    load({{"CAT", "ACT"}, {'C', 'A', 'T'}});
    h.press(slot(slotOf('C')));
    h.moveTo(slot(slotOf('A')));
    ASSERT_EQ(drawer->currentIndexes.size(), 2u);
    services.blocked = true;
    h.release();
    services.blocked = false;
    // One frame without the block lets the drawer notice that the finger is up. C and A must be
    // gone by then, or the tap on T below would complete CAT.
    h.step();
    EXPECT_TRUE(drawer->currentIndexes.empty());
    h.tap(slot(slotOf('T')));
    EXPECT_TRUE(services.words.empty()) << "the tap after the overlay is a tap, not the end of CAT";

    services.blocked = true;
    h.press(slot(slotOf('A')));
    // The block goes while the finger is still down. The moves that follow cross two letters,
    // which would be selected if being held were enough to start a drag.
    services.blocked = false;
    h.moveTo(slot(slotOf('C')));
    h.moveTo(slot(slotOf('T')));
    EXPECT_TRUE(drawer->currentIndexes.empty()) << "held across the block: nothing selected";
    h.release();
    EXPECT_TRUE(services.words.empty());
    // No word was even judged: a submitted CT would have sounded as wrong.
    EXPECT_EQ(services.count(services.sounds, "wrong-word"), 0);

    dragWord("ACT");
    EXPECT_EQ(services.words, std::vector<std::string>{"ACT"}) << "a fresh press drags again";
}

}  // namespace
}  // namespace boardtest

namespace boardtest {
namespace {

// Gives the preview tests a suite name of their own; they set the preview's word directly and load
// no level.
class PreviewTest : public BoardTest {};

TEST_F(PreviewTest, TilesAndBackdropSpellTheWord) {
    engine::GameObject* backdrop = h.scene().createObject("Backdrop", preview->content);
    // The scene leaves the backdrop and the letter tiles unset, so this test adds them to cover
    // that way of showing the word.
    preview->m_BG = backdrop;
    // Four tiles for at most three letters, so there are spare ones that must stay hidden.
    for (int k = 0; k < 4; ++k) {
        engine::GameObject* o = h.scene().createObject("Tile", preview->content);
        auto* tile = o->addComponent<LetterUI>();
        tile->m_ValueText = o->addComponent<engine::ui::Text>();
        preview->m_Letters.push_back(tile);
    }
    preview->word = "CAT";
    // Indexes into the word, in the order of selection: 2 is T and 0 is C.
    preview->SetIndexes({2, 0});
    EXPECT_EQ(preview->GetText(), "TC");
    EXPECT_TRUE(backdrop->activeSelf());
    const char* want[] = {"T", "C"};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(preview->m_Letters[k]->gameObject().activeSelf(), k < 2) << "tile " << k;
        if (k < 2) {
            EXPECT_EQ(preview->m_Letters[k]->Value(), want[k]);
        }
    }
    // Measured before the third letter is added, as the width the longer text has to exceed.
    const float twoLetters = preview->backgroundRT->sizeDelta().x;
    EXPECT_NEAR(twoLetters, preview->m_Text->preferredWidth() + 50, 1e-3) << "text width plus 50";
    preview->SetIndexes({2, 0, 1});
    EXPECT_GT(preview->backgroundRT->sizeDelta().x, twoLetters);
    EXPECT_FLOAT_EQ(preview->backgroundRT->sizeDelta().y, 100) << "height unchanged";

    preview->SetActive(true);
    EXPECT_TRUE(preview->gameObject().activeSelf());
    EXPECT_TRUE(preview->content->activeSelf());
    preview->SetText("");
    EXPECT_FALSE(backdrop->activeSelf());
    for (const LetterUI* tile : preview->m_Letters) EXPECT_FALSE(tile->gameObject().activeSelf());
    // Asking to show an empty preview turns its object off, even though it was on before.
    preview->SetActive(true);
    EXPECT_FALSE(preview->gameObject().activeSelf()) << "nothing to show";
}

}  // namespace
}  // namespace boardtest
