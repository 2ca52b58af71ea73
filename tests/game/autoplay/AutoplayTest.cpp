// The autoplay bot: it clears real levels through the pointer path and the line drawer, finding
// every grid word by dragging; its finger's path never brushes a letter it does not mean; and a
// level it cannot play is a failure with the reason.
#include <gtest/gtest.h>

#include <cmath>

#include "game/autoplay/AutoplayDriver.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineDrawer.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "tests/game/scene/InGameTestSupport.h"

using namespace Quenlit::Glyphwell;
using engine::Vector2;
using Quenlit::Glyphwell::Autoplay::AutoplayDriver;

namespace {

// Runs once for each level number, with a new screen and session each time. The test drives the
// frames itself and uses passOnClear() to carry the session's result to the driver.
class AutoplayTest : public glwtest::InGameFixture, public ::testing::WithParamInterface<int> {
  protected:
    // The driver on the level the session opened; the session's clear report is passed on as the
    // level flow passes its own.
    AutoplayDriver* startDriver(int level) {
        auto* driver = screen.root->addComponent<AutoplayDriver>(screen);
        // Set before the driver starts, so no finish can go uncounted.
        driver->onFinished = [this](const AutoplayDriver&) { ++finishedCalls; };
        driver->OnLevelShown(level);
        return driver;
    }
    // Called as part of the condition checked while stepping. It passes the clear on once, guarded
    // by reported, and then tells whether the driver has finished.
    bool passOnClear(AutoplayDriver* driver) {
        if (session->IsCleared() && !reported) {
            reported = true;
            driver->OnLevelCleared(session->Level());
        }
        return driver->Finished();
    }
    bool reported = false;
    int finishedCalls = 0;
};

TEST_P(AutoplayTest, ClearsTheLevelByDraggingEveryGridWord) {
    const int level = GetParam();
    open(level);
    // The answers are copied in grid order before play starts, to compare with the order in which
    // the words were found.
    std::vector<std::string> gridWords;
    for (auto* line : screen.grid->lines) gridWords.push_back(line->Answer());
    AutoplayDriver* driver = startDriver(level);

    int submissions = 0;
    bool wasDragging = false;
    ASSERT_TRUE(harness->stepUntil(
        [&] {
            // Count the words handed over: the line drawer lets go of its selection on release.
            const bool dragging = screen.lineDrawer->isDragging;
            // A change from dragging to not dragging between two checks counts as one submitted
            // word, whether or not the grid accepted it.
            if (wasDragging && !dragging) ++submissions;
            wasDragging = dragging;
            return passOnClear(driver);
        },
        300));
    EXPECT_TRUE(driver->Succeeded()) << driver->Summary();
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_TRUE(session->IsCleared());
    for (auto* line : screen.grid->lines) EXPECT_TRUE(line->IsShown()) << line->Answer();
    // Comparing whole lists also catches extra, repeated or reordered words, which a count would
    // miss.
    EXPECT_EQ(session->FoundWords(), gridWords) << "every word found by a drag, in grid order";
    EXPECT_EQ(submissions, static_cast<int>(gridWords.size())) << "one drag per word, no retries";
    // The star line (odd levels that pay one) adds its bonus to the balance the screen shows.
    std::int64_t expected = 200;
    // Without a bonus line the balance must be exactly 200, so ordinary words must not pay
    // anything.
    for (auto* line : screen.grid->lines)
        if (line->IsBonusLine()) expected += line->Bonus();
    EXPECT_EQ(glwtest::playerCoins(), expected);
    EXPECT_EQ(harness->text("InGame/TopBar/Coins/Amount"), std::to_string(expected));
    EXPECT_GT(driver->Frames(), 0);
    // Time is counted in steps of one sixtieth of a second: 600 frames are 10 simulated seconds.
    EXPECT_NEAR(driver->SimulatedSeconds(), driver->Frames() / 60.0, 1e-6);
    EXPECT_EQ(
        driver->Summary(), "autoplay: level " + std::to_string(level) + " cleared in " +
                               std::to_string(driver->Frames()) + " frames (" +
                               [&] {
                                   // The summary shows the time with two decimals, so the expected
                                   // text is formatted the same way; std::to_string would print
                                   // six.
                                   char s[32];
                                   std::snprintf(s, sizeof s, "%.2f", driver->SimulatedSeconds());
                                   return std::string(s);
                               }() +
                               " simulated seconds)");
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayTest, ::testing::Values(1, 2, 11, 120, 400, 500, 1998, 1999, 2000));

class AutoplayFailureTest : public glwtest::InGameFixture {};

TEST_F(AutoplayFailureTest, AWordTheWheelCannotSpellFailsTheRunWithTheReason) {
    // The wheel holds only C, A and T, so CAT can be played but DOG cannot. The level is loaded
    // straight into the wheel, without opening a session.
    screen.wheel->Load({"CAT", "DOG"}, {}, {}, {}, {'C', 'A', 'T'}, -1, 0, 0);
    auto* driver = screen.root->addComponent<AutoplayDriver>(screen);
    driver->OnLevelShown(0);
    ASSERT_TRUE(harness->stepUntil([&] { return driver->Finished(); }, 30));
    EXPECT_FALSE(driver->Succeeded());
    EXPECT_NE(driver->Error().find("DOG cannot be formed"), std::string::npos) << driver->Error();
    // CAT is the first line, so it must be found before the run stops at DOG.
    EXPECT_TRUE(screen.grid->lines[0]->IsShown()) << "CAT was played before";
}

TEST_F(AutoplayFailureTest, AWordTheBoardNeverTakesFailsAfterItsTries) {
    screen.wheel->Load({"CAT"}, {}, {}, {}, {'C', 'A', 'T'}, -1, 0, 0);
    screen.lineDrawer->setEnabled(false);  // the wheel reads no pointer: the word never lands
    auto* driver = screen.root->addComponent<AutoplayDriver>(screen);
    driver->OnLevelShown(0);
    ASSERT_TRUE(harness->stepUntil([&] { return driver->Finished(); }, 30));
    EXPECT_FALSE(driver->Succeeded());
    // The whole message is compared, which also fixes the limit of two drags for one word.
    EXPECT_EQ(driver->Error(), "the grid did not take CAT after 2 drags");
    EXPECT_EQ(driver->Summary(), "autoplay: level 0 not cleared: the grid did not take CAT after 2 drags");
}

// The finger's path ---------------------------------------------------------------------------

float distanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // The position of the point along the segment as a fraction of its length. A segment of zero
    // length uses 0, which gives the distance to a and avoids dividing by zero.
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    // Keeps the nearest point on the segment. From (0, 0) to (10, 0), the point (13, 4) gives t =
    // 1.3, which becomes 1, so the distance is 5 and not the 4 of the endless line.
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).length();
}

TEST(AutoplayPathTest, ThroughEveryPairOfSlotsWithoutBrushingAnotherLetter) {
    const Vector2 centre{540, 560};
    const float radius = 218, touch = 78, step = 45;
    for (int n = 3; n <= 8; ++n) {
        std::vector<Vector2> slots;
        for (int s = 0; s < n; ++s) {
            // Spreads the slots evenly around the circle, starting at the top: with four slots the
            // angles are 90, 180, 270 and 360 degrees.
            const float a = (90.0f + 360.0f * float(s) / float(n)) * engine::kDeg2Rad;
            slots.push_back(centre + Vector2{radius * std::cos(a), radius * std::sin(a)});
        }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (i == j) continue;
                // The path is asked for with 97.5, a quarter more than the touch radius, while the
                // check below demands only the radius itself. Straight lines are not always
                // enough: with eight slots, the line between two slots that have one between them
                // passes about 64 units from that one, less than 78.
                const auto path =
                    AutoplayDriver::PathThrough({slots[i], slots[j]}, slots, centre, touch * 1.25f, step);
                ASSERT_GE(path.size(), 2u);
                EXPECT_EQ(path.front(), slots[i]);
                EXPECT_NEAR((path.back() - slots[j]).length(), 0, 1e-3);
                for (std::size_t k = 1; k < path.size(); ++k) {
                    // No move may be longer than one step; the small extra allows for float
                    // rounding.
                    EXPECT_LE((path[k] - path[k - 1]).length(), step + 1e-3);
                    for (int o = 0; o < n; ++o) {
                        if (o == i || o == j) continue;
                        // Checks the whole stretch between two path points, not only the points,
                        // so a letter cannot be crossed unnoticed between them.
                        EXPECT_GE(distanceToSegment(slots[o], path[k - 1], path[k]), touch)
                            << n << " slots, " << i << " to " << j << " passes slot " << o;
                    }
                }
            }
    }
}

}  // namespace
