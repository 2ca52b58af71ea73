// The remembered window placement: the forms the game writes read back, and damaged values are
// refused whole (the window then opens where it usually does); a stored place is fitted to the
// displays there are; and starting again and again on made-up desktops keeps the window where it
// was, whether the desktop opens a window by its frame's corner or by its inside's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WindowPlacement.h"

namespace {

using engine::FrameBorders;
using engine::ScreenRect;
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

// A full-HD display without a task bar, and a framed window (title bar 20, borders 1 and 5).
const std::vector<ScreenRect> kOneDisplay{{0, 0, 1920, 1080}};
const std::vector<ScreenRect> kTwoDisplays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
const FrameBorders kFrame{20, 1, 5, 1};

struct FitCase {
    const char* name;
    const char* stored;
    std::vector<ScreenRect> displays;
    const char* fitted;
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}
class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, AStoredPlaceIsMadeUsableOnTheDisplaysThereAre) {
    const auto stored = WindowPlacement::parse(GetParam().stored);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fittedTo(GetParam().displays, kFrame).format(), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Places, FitTest,
    ::testing::Values(
        FitCase{"OnTheDisplay", "540x960+690+60", kOneDisplay, "540x960+690+60"},
        FitCase{"LargerThanAnyDisplayFarOffIt", "16384x16384-65536-65536", kOneDisplay, "1918x1055+0+0"},
        FitCase{"TallerThanTheDisplay", "540x1400+300+200", kOneDisplay, "540x1055+300+0"},
        FitCase{"MostlyOffTheBottomRight", "800x600+1850+1050", kOneDisplay, "800x600+1820+980"},
        FitCase{"MostlyOffTheLeft", "800x600-790+100", kOneDisplay, "800x600-702+100"},
        FitCase{"TitleBarAboveTheTop", "800x600+300-10", kOneDisplay, "800x600+300+0"},
        FitCase{"OnADisplayThatIsGone", "800x600+5000+300", kOneDisplay, "800x600+559+227"},
        FitCase{"OnTheSecondDisplay", "800x600+2000+100", kTwoDisplays, "800x600+2000+100"},
        FitCase{"TooBigForTheSecondDisplay", "1600x1200+2000+100", kTwoDisplays, "1278x999+1920+0"},
        FitCase{"MostlyUnderATaskBar", "800x600+300+1000", {{0, 0, 1920, 1040}}, "800x600+300+940"},
        FitCase{"NoPlaceTooBig", "3000x3000", kOneDisplay, "1918x1055"},
        FitCase{"NoDisplaysKnown", "16384x16384-65536-65536", {}, "16384x16384-65536-65536"}),
    [](const auto& info) { return std::string(info.param.name); });

// A made-up desktop: a new window opens with its frame's corner (as X11 window managers do) or its
// inside's (as others do) at the place asked; unplaced, it is centred; moving sets the inside's
// corner. The frame is known once the window is up.
class FakeDesktop : public engine::DesktopWindow {
  public:
    explicit FakeDesktop(bool opensByFrame) : m_byFrame(opensByFrame) {}
    void open(const WindowPlacement& p) {
        m_width = p.width;
        m_height = p.height;
        if (!p.positioned) {
            m_x = (1920 - p.width) / 2;
            m_y = (1080 - p.height) / 2;
        } else {
            m_x = p.x + (m_byFrame ? kFrame.left : 0);
            m_y = p.y + (m_byFrame ? kFrame.top : 0);
        }
    }
    std::vector<ScreenRect> displays() const override { return kOneDisplay; }
    FrameBorders frame() const override { return kFrame; }
    void insidePosition(int& x, int& y) const override {
        x = m_x;
        y = m_y;
    }
    void insideSize(int& w, int& h) const override {
        w = m_width;
        h = m_height;
    }
    void moveInsideTo(int x, int y) override {
        m_x = x;
        m_y = y;
        ++moves;
    }
    void resizeInside(int w, int h) override {
        m_width = w;
        m_height = h;
    }
    int moves = 0;

  private:
    bool m_byFrame;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
};

struct StartsCase {
    const char* name;
    bool opensByFrame;
    const char* stored;  // empty: the first start ever
};
void PrintTo(const StartsCase& c, std::ostream* os) {
    *os << c.name;
}
class TenStartsTest : public ::testing::TestWithParam<StartsCase> {};

TEST_P(TenStartsTest, TheWindowComesBackWhereItWasLeft) {
    std::string stored = GetParam().stored;
    std::vector<std::string> seen;
    for (int start = 0; start < 10; ++start) {
        WindowPlacement wanted{540, 960, false, 0, 0};
        if (auto remembered = WindowPlacement::parse(stored)) wanted = *remembered;
        FakeDesktop desktop(GetParam().opensByFrame);
        desktop.open(engine::openingPlacement(wanted, desktop.displays()));
        engine::settleWindow(desktop, wanted);
        const WindowPlacement left = engine::placementOf(desktop);
        int x = 0, y = 0;
        desktop.insidePosition(x, y);
        EXPECT_EQ(x, left.x + kFrame.left) << "start " << start << ": the inside sits within the frame";
        EXPECT_EQ(y, left.y + kFrame.top) << "start " << start;
        stored = left.format();
        seen.push_back(stored);
    }
    for (const std::string& s : seen) EXPECT_EQ(s, seen.front());
    if (*GetParam().stored != 0) {
        EXPECT_EQ(seen.front(),
                  WindowPlacement::parse(GetParam().stored)->fittedTo(kOneDisplay, kFrame).format());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, TenStartsTest,
    ::testing::Values(StartsCase{"FrameCornerDesktopFirstStart", true, ""},
                      StartsCase{"FrameCornerDesktopStoredPlace", true, "540x960+691+80"},
                      StartsCase{"InsideCornerDesktopStoredPlace", false, "540x960+691+80"},
                      StartsCase{"FrameCornerDesktopUnusablePlace", true, "16384x16384-65536-65536"},
                      StartsCase{"InsideCornerDesktopUnusablePlace", false, "16384x16384-65536-65536"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
