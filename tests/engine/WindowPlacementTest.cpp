// The remembered window placement: the forms the game writes read back, and damaged values are
// refused whole (the window then opens where it usually does).
#include <gtest/gtest.h>

#include "engine/WindowPlacement.h"

namespace {

using engine::WindowPlacement;

TEST(WindowPlacementTest, ReadsWhatItWrites) {
    // The last two rows sit on the edges of what is accepted: sides of 1 and 16384, and offsets of
    // 65536 either way. One more, 16385 or 65537, is refused in the test below.
    const WindowPlacement cases[] = {
        {540, 960, false, 0, 0},      {1280, 720, true, 100, 80},
        {1920, 1080, true, -1920, 0},  // a screen left of the primary one
        {1, 1, true, 0, -40},         {16384, 16384, true, 65536, -65536},
    };
    for (const WindowPlacement& p : cases) {
        const auto back = WindowPlacement::parse(p.format());
        ASSERT_TRUE(back) << p.format();
        EXPECT_EQ(*back, p) << p.format();
    }
    // The sign of an offset also separates it from what stands before it, so a positive offset is
    // written with its plus.
    EXPECT_EQ(WindowPlacement::parse("1280x720+100+80")->format(), "1280x720+100+80");
    EXPECT_EQ(WindowPlacement::parse("1280x720-5-6")->x, -5);
}

TEST(WindowPlacementTest, RefusesDamagedValues) {
    // A partly readable text gives nothing at all, not its good part: "540x960+10" has a proper
    // size but a single offset. 99999999999 does not fit in 32 bits, so the overflow has to be
    // noticed and must not wrap into range.
    for (const char* text : {"",
                             "x",
                             "540",
                             "540x",
                             "x960",
                             "0x960",
                             "540x0",
                             "16385x10",
                             "-540x960",
                             "540x960+",
                             "540x960+10",
                             "540x960+10+",
                             "540x960 +10+20",
                             "540x960+10+20 ",
                             "540x960+10+20+30",
                             "540X960",
                             "540x960+99999999999+0",
                             "540x960+65537+0",
                             "1e3x960",
                             "540x960++1+2",
                             "540x960+0x1+2"})
        EXPECT_FALSE(WindowPlacement::parse(text)) << '"' << text << '"';
}

}  // namespace
