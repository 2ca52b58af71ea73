// Widgets and pointer input: what a press reaches, blockers, clicks versus drags, the value
// widgets, scrolling, opacity groups and what gets drawn.
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Line.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/harness/Harness.h"

using namespace engine;
using glwtest::Harness;

namespace {

// Places a fixed-size object by its centre. The anchor is the parent's lower-left corner and the
// pivot is the middle, so `center` is measured from that corner, not from the parent's own centre:
// {300, 300} in a 600 x 600 panel centred at (540, 960) lands at 240 + 300, 660 + 300, which is
// (540, 960) again. Without a parent the numbers are canvas positions.
GameObject* box(Scene& s, const char* name, GameObject* parent, Vector2 center, Vector2 size) {
    GameObject* o = s.createObject(name, parent);
    o->transform().setRect({0, 0}, {0.5f, 0.5f}, center, size);
    return o;
}

// The 200 x 100 size matters to the callers: a press hits up to 100 units sideways and 50 up or
// down from the centre. The image gives the pointer something to hit. The listener keeps the
// `clicks` pointer, so the counter has to live as long as the button can still be clicked.
GameObject* button(Scene& s, const char* name, GameObject* parent, Vector2 center, int* clicks) {
    GameObject* o = box(s, name, parent, center, {200, 100});
    o->addComponent<ui::Image>(Color(0.2f, 0.6f, 1));
    o->addComponent<ui::Button>()->onClick.addListener([clicks] { ++*clicks; });
    return o;
}

// Counts presses and drag steps on whatever object it is added to. It has no graphic of its own,
// so presses reach it through an image on the same object or on a child.
struct DownRecorder : Component, ui::PointerDownHandler, ui::DragHandler {
    int downs = 0, drags = 0, begins = 0, ends = 0;
    // Position of the latest drag event; it means nothing until `drags` is above zero.
    Vector2 last;
    void onPointerDown(ui::PointerEventData&) override { ++downs; }
    void onBeginDrag(ui::PointerEventData&) override { ++begins; }
    void onDrag(ui::PointerEventData& e) override {
        ++drags;
        last = e.position;
    }
    void onEndDrag(ui::PointerEventData&) override { ++ends; }
};

}  // namespace

TEST(PointerInput, PolledStateFollowsPressHoldAndRelease) {
    Harness h;
    Input& in = h.engine().input();
    // Harness gestures run a frame themselves, so the state can be checked straight after the
    // call.
    h.press({100, 200});
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), Vector2(100, 200));
    h.moveTo({150, 260});
    // Down lasts for the one frame of the press, while held stays true until the release.
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    // The delta is the way since the frame before: 150 - 100 and 260 - 200.
    EXPECT_EQ(in.pointerDelta(), Vector2(50, 60));
    h.release();
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    // An idle frame is needed to see the one-frame flags for up, and further down for back, fall
    // again.
    h.step();
    EXPECT_FALSE(in.pointerUp());
    h.back();
    EXPECT_TRUE(in.backPressed());
    h.step();
    EXPECT_FALSE(in.backPressed());
}

TEST(PointerInput, ClickGoesToTheButtonUnderThePointerOnly) {
    Harness h;
    int a = 0, b = 0;
    button(h.scene(), "A", nullptr, {300, 300}, &a);
    button(h.scene(), "B", nullptr, {700, 300}, &b);
    h.tap({300, 300});
    // 20 above the centre, still inside the button's half height of 50.
    h.tap({700, 320});
    h.tap({500, 900});  // empty space
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // A tap by object name reports whether it worked, so the result is checked as well as the
    // count.
    EXPECT_TRUE(h.tap("B"));
    EXPECT_EQ(b, 2);
}

TEST(PointerInput, FullScreenBlockerStopsPressesToWidgetsBelow) {
    Harness h;
    int clicks = 0;
    button(h.scene(), "Play", nullptr, {540, 960}, &clicks);
    GameObject* blocker = h.scene().createObject("Blocker");
    // Created after the button at the same level and stretched over its parent, so it covers the
    // button wherever that stands.
    blocker->transform().stretch();
    auto* shade = blocker->addComponent<ui::Image>(Color(0, 0, 0, 0.5f));
    h.tap({540, 960});
    EXPECT_EQ(clicks, 0);  // the blocker is drawn above and catches the touch
    // The image stays active and visible here; just its part in hit testing is switched off, so
    // the press falls through to the button.
    shade->setRaycastTarget(false);
    h.tap({540, 960});
    EXPECT_EQ(clicks, 1);
    shade->setRaycastTarget(true);
    blocker->setActive(false);
    h.tap({540, 960});
    EXPECT_EQ(clicks, 2);
    // A transparent blocker still blocks: catching touches is not about looks.
    blocker->setActive(true);
    shade->setColor(Color::clear());
    h.tap({540, 960});
    EXPECT_EQ(clicks, 2);
}

TEST(PointerInput, TopmostSiblingWinsAndCanvasGroupsControlRaycasts) {
    Harness h;
    int below = 0, above = 0;
    GameObject* panel = box(h.scene(), "Panel", nullptr, {540, 960}, {600, 600});
    // Both buttons sit at the same place, the panel's centre, so sibling order alone decides which
    // one a tap at (540, 960) reaches.
    button(h.scene(), "Below", panel, {300, 300}, &below);
    GameObject* top = button(h.scene(), "Above", panel, {300, 300}, &above);
    h.tap({540, 960});
    EXPECT_EQ(above, 1);
    top->setAsFirstSibling();  // now drawn first, so the other one is on top
    h.tap({540, 960});
    EXPECT_EQ(below, 1);
    auto* group = panel->addComponent<ui::CanvasGroup>();
    group->setInteractable(false);
    h.tap({540, 960});
    EXPECT_EQ(below, 1);  // hit, but buttons below a non-interactable group ignore it
    group->setInteractable(true);
    // Unlike switching off interaction, this takes the children out of hit testing altogether. The
    // panel has no image of its own, so nothing is left to hit at this point.
    group->setBlocksRaycasts(false);
    EXPECT_EQ(h.engine().eventSystem().raycast({540, 960}), nullptr);
}

TEST(PointerInput, DisabledButtonSwallowsThePressWithoutClicking) {
    Harness h;
    int clicks = 0;
    GameObject* b = button(h.scene(), "B", nullptr, {540, 960}, &clicks);
    b->getComponent<ui::Button>()->setInteractable(false);
    h.tap({540, 960});
    EXPECT_EQ(clicks, 0);
    // A click made from code is refused in the same way, and the return value says so.
    EXPECT_FALSE(b->getComponent<ui::Button>()->click());
}

// A button with a repeat guard of 0.3 s: taps at the given times (seconds from the first, in frames
// of 0.05 s) and the clicks they make.
struct RepeatCase {
    // Also becomes the last part of the generated test name, so it has to be unique and made of
    // letters, digits or underscores.
    const char* name;
    // In rising order, and at least 0.1 s apart, because a tap itself takes two frames of 0.05 s.
    std::vector<double> tapsAt;
    int clicks;
};

class RepeatGuardTest : public ::testing::TestWithParam<RepeatCase> {};

// Replays the taps of one case on the unscaled clock. The guard runs from the press before, even
// if that press was itself ignored. In the burst, the tap at 0.4 s comes 0.4 s after the one that
// counted but just 0.2 s after its neighbour, so it is ignored too; a guard measured from the last
// counted click would give 2.
TEST_P(RepeatGuardTest, PressesWithinTheGuardOfTheOneBeforeCountOnce) {
    Harness::Options o;
    o.frameLength = 0.05;
    Harness h(o);
    int clicks = 0;
    GameObject* b = button(h.scene(), "B", nullptr, {540, 960}, &clicks);
    b->getComponent<ui::Button>()->setRepeatGuardSeconds(0.3);
    const double start = h.engine().time().unscaledTime();
    for (double t : GetParam().tapsAt) {
        // Waits for what is left until the target time, since the tap before has used up 0.1 s.
        // For the double click that is 0.15 - 0.1 = 0.05 s, one frame.
        const double wait = start + t - h.engine().time().unscaledTime();
        // The small tolerance keeps a rounding remainder from being taken for a real wait and
        // shifting the taps after it.
        if (wait > 1e-9) h.advance(wait);
        h.tap({540, 960});  // press and release, a frame each
    }
    EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, RepeatGuardTest,
    ::testing::Values(RepeatCase{"Single", {0}, 1}, RepeatCase{"DoubleClick", {0, 0.15}, 1},
                      RepeatCase{"TwoApart", {0, 0.5}, 2},
                      // Each tap comes within the guard of the one before it: the burst is one press.
                      RepeatCase{"Burst", {0, 0.2, 0.4, 0.6}, 1},
                      RepeatCase{"BurstThenPause", {0, 0.2, 0.8}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointerInput, AButtonWithoutAGuardTakesEveryPressAndCodeClicksAreGuardedToo) {
    Harness h;
    int clicks = 0;
    auto* b = button(h.scene(), "B", nullptr, {540, 960}, &clicks)->getComponent<ui::Button>();
    h.tap({540, 960});
    h.tap({540, 960});
    EXPECT_EQ(clicks, 2);
    b->setRepeatGuardSeconds(0.3);
    // The first click from code is accepted, the second at the same moment is not. After 0.35 s,
    // longer than the guard, the next one counts again: two taps and two accepted calls make 4.
    EXPECT_TRUE(b->click());
    EXPECT_FALSE(b->click()) << "a keyboard shortcut's second press at once";
    h.advance(0.35);
    EXPECT_TRUE(b->click());
    EXPECT_EQ(clicks, 4);
}

TEST(PointerInput, ReleasingElsewhereOrDraggingCancelsTheClick) {
    Harness h;
    int clicks = 0;
    GameObject* list = box(h.scene(), "List", nullptr, {540, 960}, {800, 1200});
    list->addComponent<ui::Image>();
    auto* drag = list->addComponent<DownRecorder>();
    // The list's lower-left corner is at (140, 360), so the item is centred on (540, 960) and
    // covers x from 440 to 640. The release at x = 840 below is off the button but still on the
    // list.
    button(h.scene(), "Item", list, {400, 600}, &clicks);
    h.press({540, 960});
    h.release({540 + 300, 960});  // off the button
    EXPECT_EQ(clicks, 0);
    // The counts are taken here because the first gesture also moved while pressed and may have
    // been recorded as a drag. The checks below compare against them instead of against zero.
    int begins = drag->begins, ends = drag->ends;
    h.drag({{540, 960}, {540, 1100}}, 4);  // a scroll gesture that starts on the button
    EXPECT_EQ(clicks, 0);
    // The press started on the button, yet the drag events arrive at the list, the ancestor that
    // handles them.
    EXPECT_EQ(drag->begins, begins + 1);
    EXPECT_GE(drag->drags, 1);
    EXPECT_EQ(drag->ends, ends + 1);
    EXPECT_EQ(drag->last, Vector2(540, 1100));
    // The pointer moves by (5, 2), about 5.4 units, and stays on the button. If the drag threshold
    // is set below that distance, this tap turns into a drag and the check fails.
    h.drag({{540, 960}, {545, 962}}, 2);  // a jitter below the drag threshold still clicks
    EXPECT_EQ(clicks, 1);
}

TEST(PointerInput, PressClimbsToTheNearestHandler) {
    Harness h;
    // The wheel has the handler but no image; the letter has the image but no handler. The press
    // hits the letter and is passed up to the wheel.
    GameObject* wheel = box(h.scene(), "Wheel", nullptr, {540, 600}, {600, 600});
    auto* rec = wheel->addComponent<DownRecorder>();
    GameObject* letter = box(h.scene(), "Letter", wheel, {300, 300}, {120, 120});
    auto* img = letter->addComponent<ui::Image>();
    img->setShape(ui::Image::Shape::Ellipse);
    h.press({540, 600});
    h.release();
    EXPECT_EQ(rec->downs, 1);
    // The circle's radius is 60. An offset of (58, 58) is inside the square's half size but about
    // 82 from the centre, so the ellipse is missed, and with no image on the wheel there is
    // nothing behind it to hit.
    h.press({540 + 58, 600 + 58});  // inside the square, outside the circle
    h.release();
    EXPECT_EQ(rec->downs, 1);
}

TEST(Widgets, ToggleFlipsAndNotifiesAndShowsItsGraphic) {
    Harness h;
    GameObject* t = box(h.scene(), "Sound", nullptr, {540, 960}, {160, 80});
    t->addComponent<ui::Image>();
    GameObject* on = box(h.scene(), "On", t, {80, 40}, {60, 60});
    auto* toggle = t->addComponent<ui::Toggle>();
    // Handing over the graphic brings it in line with the toggle's state at once: the toggle
    // starts off, so the object is hidden before any tap.
    toggle->setGraphic(on);
    std::vector<bool> seen;
    toggle->onValueChanged.addListener([&](bool v) { seen.push_back(v); });
    EXPECT_FALSE(on->activeSelf());
    h.tap({540, 960});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(on->activeSelf());
    // Goes back to off silently, so the second tap turns the toggle on again. That is why the list
    // ends up with two `true` values and no `false` between them.
    toggle->setIsOnWithoutNotify(false);
    toggle->setIsOn(false);  // no change, no event
    h.tap({540, 960});
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST(Widgets, SliderClampsRoundsAndFollowsThePointer) {
    Harness h;
    GameObject* s = box(h.scene(), "Slider", nullptr, {540, 960}, {1000, 60});
    s->addComponent<ui::Image>();
    GameObject* fill = h.scene().createObject("Fill", s);
    auto* slider = s->addComponent<ui::Slider>();
    // The slider takes over the fill's anchors: the right anchor follows the value's share of the
    // range, 3 of 10 giving 0.3 below.
    slider->setFillRect(fill);
    std::vector<float> seen;
    slider->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    slider->setRange(0, 10);
    // Listeners get the clamped value: the first entry in `seen` is 10, not 12. It also shows that
    // setting the range before it sent no event.
    slider->setValue(12);
    EXPECT_EQ(slider->value(), 10);
    slider->setWholeNumbers(true);
    slider->setValue(3.4f);
    EXPECT_EQ(slider->value(), 3);
    EXPECT_NEAR(fill->transform().anchorMax().x, 0.3f, 1e-6);
    // The track runs from x = 40 to 1040. A press at 790 is (790 - 40) / 1000 = 0.75 of the range,
    // 7.5, which whole numbers round to 8. The press alone already moves the value.
    h.press({540 + 250, 960});  // three quarters along
    EXPECT_EQ(slider->value(), 8);
    h.moveTo({40, 960});
    // Left of the track's start, where the value stays clamped at 0 while the pointer is still
    // held.
    h.moveTo({0, 960});
    h.release();
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(seen.front(), 10);
    EXPECT_EQ(seen.back(), 0);
}

// A view 1000 high, covering y from 460 to 1460, over content 3000 high, so there are 2000 units
// to scroll. The content hangs from the view's top edge, and its anchored y is therefore the
// distance scrolled: 0 at the top, 2000 at the bottom.
class ScrollFixture : public ::testing::Test {
  protected:
    // Has to stay the first member: the objects below are created in its scene by their
    // initialisers, which run in the order of declaration, and `content` needs `view` in turn.
    Harness h;
    GameObject* view = box(h.scene(), "Levels", nullptr, {540, 960}, {800, 1000});
    GameObject* content = h.scene().createObject("Content", view);
    ui::ScrollView* scroll = nullptr;
    void SetUp() override {
        // Gives the view a surface for the pointer to hit; the content has no image.
        view->addComponent<ui::Image>();
        view->addComponent<ui::RectMask>();
        content->transform().setRect({0.5f, 1}, {0.5f, 1}, {0, 0}, {800, 3000});  // top-anchored, 3x the view
        scroll = view->addComponent<ui::ScrollView>();
        scroll->setContent(content);
    }
};

TEST_F(ScrollFixture, DragScrollsVerticallyWithinTheContent) {
    scroll->setInertia(false);                                      // positions follow the finger only
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5);  // top
    h.drag({{540, 700}, {540, 1100}}, 4);
    // The content follows the whole 400 units of the gesture; the part spent getting over the drag
    // threshold is not lost.
    EXPECT_NEAR(content->transform().anchoredPosition().y, 400, 1e-2);
    EXPECT_NEAR(content->transform().anchoredPosition().x, 0, 1e-6);  // horizontal is off
    scroll->stopMovement();
    // Each of these drags asks for 900 more: 400, 1300, 2200 and on, which the end of the content
    // cuts to 2000.
    h.drag({{540, 500}, {540, 1400}}, 4);
    h.drag({{540, 500}, {540, 1400}}, 4);
    h.drag({{540, 500}, {540, 1400}}, 4);
    EXPECT_NEAR(content->transform().anchoredPosition().y, 2000, 1e-2);  // clamped at the bottom end
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5);
    // The normalized position runs the other way from the anchored y: 1 is the top and 0 the
    // bottom, so 0.5 of the 2000 units gives 1000.
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->transform().anchoredPosition().y, 1000, 1e-2);
}

TEST_F(ScrollFixture, VerticalScrollingCanBeSwitchedOff) {
    scroll->setVertical(false);
    h.drag({{540, 700}, {540, 1100}}, 4);
    // Exact equality, because the content must not move at all: horizontal scrolling is off by
    // default, as the test above shows.
    EXPECT_EQ(content->transform().anchoredPosition(), Vector2(0, 0));
}

TEST_F(ScrollFixture, FlingGlidesOnAndStops) {
    h.press({540, 600});
    for (int i = 1; i <= 5; ++i) h.moveTo({540, 600.0f + 40.0f * i});
    // Queued by hand at the point of the last move, 600 + 5 * 40 = 800, so the release itself adds
    // no movement. The glide comes from the speed of the moves before it.
    h.engine().input().queuePointerUp({540, 800});
    h.step();
    float atRelease = content->transform().anchoredPosition().y;
    h.advance(0.5);
    float later = content->transform().anchoredPosition().y;
    EXPECT_GT(later, atRelease + 1);
    h.advance(5);
    // The velocity has to reach exactly zero, not just become small, so that a list at rest counts
    // as stopped.
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
}

TEST_F(ScrollFixture, TheWheelScrollsByItsSensitivityEasedAndWithinTheContent) {
    Input& in = h.engine().input();
    // Negative wheel steps raise the content's anchored y, and one notch is worth
    // `scrollSensitivity()` units once the easing has run out.
    in.queueScroll({540, 960}, {0, -3});  // three notches towards the player: down the page
    h.step();
    const float early = content->transform().anchoredPosition().y;
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 3 * scroll->scrollSensitivity()) << "eased, not a jump";
    h.advance(0.5);
    EXPECT_NEAR(content->transform().anchoredPosition().y, 3 * scroll->scrollSensitivity(), 1e-2);
    // A touchpad's small steps add up; past the end the content stays at the end.
    for (int i = 0; i < 200; ++i) in.queueScroll({540, 960}, {0, -0.25f});
    h.advance(0.5);
    EXPECT_NEAR(content->transform().anchoredPosition().y, 2000, 1e-2);
    // 30 notches have to cover the whole 2000 units, which holds while the sensitivity is at least
    // about 67. A lower default would fail here without the scrolling being wrong.
    in.queueScroll({540, 960}, {0, 30});
    h.advance(0.5);
    EXPECT_NEAR(content->transform().anchoredPosition().y, 0, 1e-2) << "back at the top";
    // Off the view, or under something that catches touches, the wheel moves nothing.
    in.queueScroll({40, 960}, {0, -3});
    // A later object at the top level, so it lies above the view, and its image takes the wheel
    // event just as it would take a press.
    box(h.scene(), "Blocker", nullptr, {540, 960}, {1080, 1920})->addComponent<ui::Image>();
    in.queueScroll({540, 960}, {0, -3});
    h.advance(0.5);
    EXPECT_NEAR(content->transform().anchoredPosition().y, 0, 1e-2);
}

TEST_F(ScrollFixture, AListInsideTheListScrollsFirstAndHandsOnWhatItCannotTake) {
    scroll->setInertia(false);
    // A list at the top of the content, 400 high, whose rows are 1200 high.
    GameObject* inner = box(h.scene(), "Inner", content, {400, 2800}, {600, 400});
    inner->addComponent<ui::Image>();
    inner->addComponent<ui::RectMask>();
    GameObject* rows = h.scene().createObject("Rows", inner);
    rows->transform().setRect({0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 1200});
    auto* innerScroll = inner->addComponent<ui::ScrollView>();
    innerScroll->setContent(rows);
    innerScroll->setInertia(false);
    // Read while the outer list is at its top, which puts it at (540, 1260), well inside the outer
    // view.
    const Vector2 onInner = inner->transform().worldRect().center();
    auto y = [](GameObject* o) { return o->transform().anchoredPosition().y; };

    h.drag({onInner, onInner + Vector2{0, 300}}, 4);
    EXPECT_NEAR(y(rows), 300, 1e-2) << "the inner list takes the drag";
    EXPECT_NEAR(y(content), 0, 1e-2);
    // The inner list has 800 - 300 = 500 units left. What the ten notches ask for beyond that is
    // dropped, not passed on: the check after the next single notch finds the outer list moved by
    // just that one.
    h.engine().input().queueScroll(onInner, {0, -10});  // more than the inner list has left
    h.advance(0.5);
    EXPECT_NEAR(y(rows), 800, 1e-2) << "to its end";
    h.engine().input().queueScroll(onInner, {0, -1});
    h.advance(0.5);
    EXPECT_NEAR(y(content), scroll->scrollSensitivity(), 1e-2) << "at its end the outer list goes on";

    // Rows that fit their view: nothing to scroll there, so the drag moves the outer list.
    rows->transform().setSizeDelta({600, 300});
    // The rows are now 300 high in a view of 400. The outer list adds these 200 units to the one
    // notch it has already scrolled.
    h.drag({onInner, onInner + Vector2{0, 200}}, 4);
    EXPECT_NEAR(y(content), scroll->scrollSensitivity() + 200, 1e-2);
}

TEST(Widgets, MaskClipsDrawingAndHitsOfTheContent) {
    Harness h;
    GameObject* view = box(h.scene(), "View", nullptr, {540, 960}, {400, 400});
    view->addComponent<ui::RectMask>();
    // The view's lower edge is at 760 and its upper edge at 1160. The item's centre is at 760 +
    // 600 = 1360, so the whole item is outside and a press on it must find nothing.
    GameObject* item = box(h.scene(), "Item", view, {200, 600}, {100, 100});  // above the view
    item->addComponent<ui::Image>();
    EXPECT_EQ(h.engine().eventSystem().raycast(item->transform().position()), nullptr);
    h.step();
    auto clips = h.drawing().callsOf(RecordingRenderer::Kind::PushClip);
    // One clip for the one mask, with the size of the view and not of its content.
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_NEAR(clips[0].canvasRect.width, 400, 1e-3);
}

TEST(Widgets, DrawingFollowsHierarchyOrderWithGroupOpacity) {
    Harness h;
    GameObject* panel = box(h.scene(), "Panel", nullptr, {540, 960}, {600, 600});
    panel->addComponent<ui::Image>(Color(1, 1, 1, 1));
    // The group sits on the same object as the image and dims that image as well as the children.
    // Opacities multiply: 1 * 0.5 for the panel, 0.8 * 0.5 = 0.4 for the title.
    panel->addComponent<ui::CanvasGroup>()->setAlpha(0.5f);
    GameObject* title = box(h.scene(), "Title", panel, {300, 500}, {500, 100});
    title->addComponent<ui::Text>("HELLO", 60)->setColor(Color(0, 0, 0, 0.8f));
    GameObject* hidden = box(h.scene(), "Hidden", panel, {300, 300}, {100, 100});
    hidden->addComponent<ui::Image>();
    hidden->setActive(false);
    h.step();
    const auto& calls = h.drawing().calls();
    // Parent before child, and no call from the inactive object. An image without a sprite is
    // recorded as a filled rectangle.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, RecordingRenderer::Kind::FillRoundedRect);
    EXPECT_NEAR(calls[0].color.a, 0.5f, 1e-6);
    EXPECT_EQ(calls[1].kind, RecordingRenderer::Kind::Text);
    EXPECT_EQ(calls[1].text, "HELLO");
    EXPECT_NEAR(calls[1].color.a, 0.4f, 1e-6);
    // The panel's lower edge, 960 - 300, plus the title's centre inside it.
    EXPECT_NEAR(calls[1].canvasRect.center().y, 960 - 300 + 500, 1e-3);
    EXPECT_EQ(h.text("Panel/Title"), "HELLO");
}

TEST(Widgets, TextPreferredWidthComesFromTheFontMetrics) {
    Harness h;
    auto* t = h.scene().createObject("t")->addComponent<ui::Text>("WORD", 100);
    float narrow = t->preferredWidth();
    t->setText("WORDS");
    EXPECT_GT(t->preferredWidth(), narrow);
    // Makes each character as wide as the font size, so the result can be worked out by hand: 5
    // letters at size 100 are 500, whatever fonts are present.
    struct Fixed : FontMetrics {
        Vector2 measure(std::string_view s, std::string_view, float size) const override {
            return {float(s.size()) * size, size};
        }
        float lineHeight(std::string_view, float size) const override { return size; }
    } fixed;
    h.engine().setFontMetrics(&fixed);
    EXPECT_EQ(t->preferredWidth(), 500);
    // The engine was given the address of a local object that is destroyed before the harness, so
    // it has to be taken back before the test ends.
    h.engine().setFontMetrics(nullptr);
}

TEST(Widgets, ImageShowsTheOverrideSpriteAndShapes) {
    Harness h;
    GameObject* o = box(h.scene(), "Img", nullptr, {540, 960}, {200, 200});
    auto* img = o->addComponent<ui::Image>();
    img->setSprite(Sprite::fromFile("normal", "sprites/normal.png"));
    h.step();
    EXPECT_EQ(h.drawing().callsOf(RecordingRenderer::Kind::Sprite).at(0).text, "normal");
    // The override wins while it is set; the normal sprite stays assigned underneath. The recorder
    // holds the calls of the latest frame, which is why index 0 is now the new sprite.
    img->setOverrideSprite(Sprite::fromFile("pressed", "sprites/pressed.png"));
    h.step();
    EXPECT_EQ(h.drawing().callsOf(RecordingRenderer::Kind::Sprite).at(0).text, "pressed");
    // The shape is drawn when neither sprite is set, so both are cleared. With an outline width
    // the ellipse is stroked.
    img->setSprite(nullptr);
    img->setOverrideSprite(nullptr);
    img->setShape(ui::Image::Shape::Ellipse);
    img->setOutlineWidth(6);
    h.step();
    EXPECT_EQ(h.drawing().callsOf(RecordingRenderer::Kind::StrokeEllipse).size(), 1u);
    img->setEnabled(false);
    h.step();
    EXPECT_TRUE(h.drawing().calls().empty());
}

TEST(Widgets, LineAndParticles) {
    Harness h;
    GameObject* o = box(h.scene(), "Fx", nullptr, {540, 960}, {10, 10});
    auto* line = o->addComponent<ui::Line>();
    line->setPoints({{0, 0}, {100, 0}, {100, 100}});
    auto* fx = o->addComponent<ui::ParticleEffect>();
    // 20 particles at once, new ones for up to 0.2 s, each living 0.3 s: the last is gone at about
    // 0.5 s at the latest.
    fx->settings.burst = 20;
    fx->settings.duration = 0.2f;
    fx->settings.lifetime = 0.3f;
    EXPECT_FALSE(fx->isPlaying());
    fx->play();
    EXPECT_TRUE(fx->isPlaying());
    h.step();
    auto lines = h.drawing().callsOf(RecordingRenderer::Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    // The whole path is one draw call with three points, not one call for each segment.
    EXPECT_EQ(lines[0].pointCount, 3u);
    EXPECT_GE(h.drawing().callsOf(RecordingRenderer::Kind::FillEllipse).size(), 20u);
    h.advance(0.25);
    // Playing covers the emission time alone; being alive also covers particles still in the air,
    // so the two end at different moments.
    EXPECT_FALSE(fx->isPlaying());  // emission time is over
    h.advance(0.5);
    EXPECT_FALSE(fx->isAlive());  // and every particle has lived out its life
    EXPECT_EQ(fx->particleCount(), 0u);
}

TEST(Widgets, VerticalLayoutStacksActiveChildrenAndFitsTheContent) {
    Harness h;
    GameObject* content = h.scene().createObject("Content");
    content->transform().setRect({0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 10});
    auto* layout = content->addComponent<ui::VerticalLayout>();
    layout->spacing = 10;
    layout->padding.top = 20;
    layout->padding.bottom = 5;
    // Lets the layout replace the content's starting height of 10 with the height its children
    // need.
    layout->fitContent = true;
    GameObject* a = box(h.scene(), "a", content, {0, 0}, {600, 100});
    GameObject* gone = box(h.scene(), "gone", content, {0, 0}, {600, 100});
    GameObject* b = box(h.scene(), "b", content, {0, 0}, {600, 50});
    gone->setActive(false);
    // Runs the layout directly, without a frame, and overwrites the positions the children were
    // created with.
    h.engine().updateLayout();
    // The inactive child adds neither its 100 units nor a second gap, so there is one spacing of
    // 10 between the two that are left.
    EXPECT_NEAR(content->transform().size().y, 20 + 100 + 10 + 50 + 5, 1e-3);
    float top = content->transform().worldRect().yMax();
    EXPECT_NEAR(a->transform().worldRect().yMax(), top - 20, 1e-3);
    EXPECT_NEAR(b->transform().worldRect().yMax(), top - 20 - 100 - 10, 1e-3);
}

TEST(Audio, SourceStopsPlayingWhenItsClipRunsOutUnlessLooping) {
    Harness h;
    auto clip = AudioClip::make("click", 0.5);
    GameObject* o = h.scene().createObject("Sound");
    auto* once = o->addComponent<AudioSource>();
    // Two sources on one object share the clip, but each keeps its own position and loop setting.
    auto* looped = o->addComponent<AudioSource>();
    once->setClip(clip);
    looped->setClip(clip);
    looped->setLoop(true);
    once->play();
    looped->play();
    h.step(10, 0.03);  // 0.3 s
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.3, 1e-9);
    h.step(10, 0.03);  // 0.6 s
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    // 0.6 s into a looping clip of 0.5 s is 0.1 s into the second round; the remainder is carried
    // over at the wrap, not reset to zero.
    EXPECT_NEAR(looped->time(), 0.1, 1e-9);
    looped->pause();
    h.step(10, 0.03);
    EXPECT_NEAR(looped->time(), 0.1, 1e-9);
    looped->unPause();
    looped->stop();
    EXPECT_FALSE(looped->isPlaying());
    o->setActive(false);
    once->play();  // a source on an inactive object does not play
    EXPECT_FALSE(once->isPlaying());
}

TEST(PointerInput, EnterAndExitFollowThePressedPointer) {
    struct Hover : Component, ui::PointerEnterHandler, ui::PointerExitHandler {
        // Has no initial value, so it must be set before the first pointer event; the loop below
        // does that as it adds the component.
        std::vector<std::string>* log;
        void onPointerEnter(ui::PointerEventData&) override { log->push_back(name() + ".enter"); }
        void onPointerExit(ui::PointerEventData&) override { log->push_back(name() + ".exit"); }
    };
    Harness h;
    std::vector<std::string> log;
    for (auto [name, x] : {std::pair{"L", 300.0f}, std::pair{"R", 700.0f}}) {
        GameObject* o = box(h.scene(), name, nullptr, {x, 500}, {200, 200});
        o->addComponent<ui::Image>();
        o->addComponent<Hover>()->log = &log;
    }
    // The squares cover x from 200 to 400 and from 600 to 800, so one move leaves the first and
    // enters the second. The exit is reported before the enter, and the release sends the final
    // exit.
    h.press({300, 500});
    h.moveTo({700, 500});
    h.release();
    EXPECT_EQ(log, (std::vector<std::string>{"L.enter", "L.exit", "R.enter", "R.exit"}));
}

TEST(PointerInput, PressWithoutReleaseIsFinishedByTheNextPress) {
    Harness h;
    int clicks = 0;
    button(h.scene(), "B", nullptr, {540, 960}, &clicks);
    h.press({540, 960});
    // The second press first completes the open one as a click on the button, then starts its own,
    // which the release completes: 2 clicks, and no press target left behind.
    h.press({540, 960});  // the release was lost (window focus, a second finger)
    h.release();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(h.engine().eventSystem().pressTarget(), nullptr);
}

TEST(Widgets, RawImageDrawsOnlyAValidPicture) {
    Harness h;
    GameObject* o = box(h.scene(), "Shot", nullptr, {540, 960}, {300, 200});
    auto* raw = o->addComponent<ui::RawImage>();
    h.step();
    EXPECT_TRUE(h.drawing().callsOf(RecordingRenderer::Kind::Image).empty());
    auto broken = std::make_shared<engine::Image>();
    broken->width = 10;
    broken->height = 10;  // no pixels behind the size
    raw->setTexture(broken);
    h.step();
    EXPECT_TRUE(h.drawing().callsOf(RecordingRenderer::Kind::Image).empty());
    std::uint64_t rev = raw->revision();
    // An image built with a size has pixels to draw. The revision goes up with the new texture, so
    // a change can be noticed without comparing pixels.
    raw->setTexture(std::make_shared<engine::Image>(4, 4));
    EXPECT_GT(raw->revision(), rev);
    h.step();
    EXPECT_EQ(h.drawing().callsOf(RecordingRenderer::Kind::Image).size(), 1u);
}

TEST(Widgets, ColorTintShowsPressedAndDisabledStatesWhenChosen) {
    Harness h;
    int clicks = 0;
    GameObject* b = button(h.scene(), "B", nullptr, {540, 960}, &clicks);
    auto* btn = b->getComponent<ui::Button>();
    auto* img = b->getComponent<ui::Image>();
    // White, so that the colour drawn below is exactly the tint of each state.
    img->setColor(Color(1, 1, 1, 1));
    h.step();
    EXPECT_EQ(h.drawing().calls().at(0).color, Color(1, 1, 1, 1));  // no transition by default
    btn->setTransition(ui::Selectable::Transition::ColorTint);
    // The press has already run a frame, so the recorded calls show the pressed state without
    // another step.
    h.press({540, 960});
    EXPECT_EQ(h.drawing().calls().at(0).color, btn->colors().pressed);
    h.release();
    EXPECT_EQ(h.drawing().calls().at(0).color, btn->colors().normal);
    btn->setInteractable(false);
    h.step();
    EXPECT_EQ(h.drawing().calls().at(0).color, btn->colors().disabled);
    EXPECT_EQ(img->color(), Color(1, 1, 1, 1));  // the tint never overwrites the colour itself
}

TEST(PointerInput, AThrowingClickListenerIsReportedAndInputCarriesOn) {
    Harness h;
    // In place before the tap, so that the report of the exception is caught.
    ConsoleCapture capture;
    int clicks = 0;
    GameObject* b = button(h.scene(), "B", nullptr, {540, 960}, &clicks);
    // Added after the counting listener, so the count goes up before the exception is thrown.
    b->getComponent<ui::Button>()->onClick.addListener([] { throw std::runtime_error("listener failure"); });
    h.tap({540, 960});
    EXPECT_TRUE(capture.contains("listener failure"));
    EXPECT_EQ(h.engine().eventSystem().pressTarget(), nullptr);  // the press was finished
    h.tap({540, 960});
    // The second tap counts as well: the exception neither removed the listeners nor left the
    // button stuck in its pressed state.
    EXPECT_EQ(clicks, 2);
}
