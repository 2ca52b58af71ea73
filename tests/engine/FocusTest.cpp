// Keyboard and gamepad focus: what the keys can reach (the topmost screen only, lists scrolled into
// view), the reading order of Tab and the nearest widget of the arrows, presses, the primary of a
// screen that comes up, a game board that keeps its keys, and the ring that shows the focus.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "tests/harness/Harness.h"

using namespace engine;
using glwtest::Harness;

namespace {

GameObject* box(Scene& s, const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
    GameObject* o = s.createObject(name, parent);
    o->transform().setRect({0, 0}, {0.5f, 0.5f}, centre, size);
    return o;
}

ui::Button* button(Scene& s, const std::string& name, GameObject* parent, Vector2 centre,
                   Vector2 size = {200, 100}) {
    GameObject* o = box(s, name, parent, centre, size);
    o->addComponent<ui::Image>()->setCornerRadius(20);
    auto* b = o->addComponent<ui::Button>();
    b->onClick.addListener([o] { o->setName(o->name() + "!"); });  // a click shows in the name
    return b;
}

std::string focusedName(Harness& h) {
    ui::Selectable* f = h.engine().focus().focused();
    return f != nullptr ? f->gameObject().name() : std::string("(none)");
}

void key(Harness& h, char k, int frames = 1) {
    h.engine().input().queueKey(k);
    h.step(frames);
}

void pad(Harness& h, Input::PadButton b) {
    h.engine().input().queuePad(b);
    h.step();
}

// A menu: a back button at the top left, a title row of two, a wide primary, three icons under it,
// and a lone button low on the right.
class MenuFixture : public ::testing::Test {
  protected:
    Harness h;
    GameObject* screen = box(h.scene(), "Menu", nullptr, {540, 960}, {1080, 1920});
    ui::FocusScope* scope = screen->addComponent<ui::FocusScope>();
    ui::Button* back = button(h.scene(), "Back", screen, {100, 1820}, {120, 120});
    ui::Button* help = button(h.scene(), "Help", screen, {980, 1825}, {120, 120});
    ui::Button* play = button(h.scene(), "Play", screen, {540, 1100}, {600, 140});
    ui::Button* settings = button(h.scene(), "Settings", screen, {300, 850}, {150, 150});
    ui::Button* games = button(h.scene(), "Games", screen, {540, 860}, {150, 150});
    ui::Button* friends = button(h.scene(), "Friends", screen, {780, 845}, {150, 150});
    ui::Button* lone = button(h.scene(), "Lone", screen, {900, 300});
    void SetUp() override {
        screen->addComponent<ui::Image>();  // the backdrop catches touches
        scope->primary = play;
        h.step();
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (ui::Selectable* s : h.engine().focus().reachable()) out.push_back(s->gameObject().name());
        return out;
    }
};

TEST_F(MenuFixture, TabWalksTheReadingOrderAndWrapsShiftTabBack) {
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Back", "Help", "Play", "Settings", "Games", "Friends", "Lone"}))
        << "rows from the top, left to right in a row (a few units up or down still share the row)";
    std::vector<std::string> walked;
    for (int i = 0; i < 5; ++i) {
        key(h, Input::KeyTab);  // on from the screen's primary, Play
        walked.push_back(focusedName(h));
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"Settings", "Games", "Friends", "Lone", "Back"}));
    EXPECT_TRUE(h.engine().focus().ringShown());
    key(h, Input::KeyShiftTab);
    EXPECT_EQ(focusedName(h), "Lone");
    EXPECT_TRUE(h.engine().input().keysDown().empty()) << "the keys it used are gone for the components";
}

struct ArrowCase {
    const char* from;
    char key;
    const char* to;
};

TEST_F(MenuFixture, ArrowsGoToTheNearestWidgetThatWay) {
    const ArrowCase cases[] = {
        {"Play", Input::KeyDown, "Games"},       // under the middle of a wide button: the middle one
        {"Settings", Input::KeyUp, "Play"},      // straight ahead beats the closer one off to the side
        {"Friends", Input::KeyUp, "Play"},       //
        {"Settings", Input::KeyRight, "Games"},  // along the row
        {"Games", Input::KeyRight, "Friends"},   //
        {"Friends", Input::KeyDown, "Lone"},     //
        {"Play", Input::KeyUp, "Back"},          // nothing straight above: the nearest of the two
        {"Back", Input::KeyLeft, "Back"},        // nothing that way: the focus stays
        {"Lone", Input::KeyDown, "Lone"},        //
    };
    for (const ArrowCase& c : cases) {
        GameObject* from = h.scene().find(std::string("Menu/") + c.from);
        ASSERT_NE(from, nullptr) << c.from;
        h.engine().focus().setFocus(from->getComponent<ui::Button>());
        key(h, c.key);
        EXPECT_EQ(focusedName(h), c.to) << "from " << c.from << " key " << int(c.key);
    }
}

TEST_F(MenuFixture, EnterSpaceAndPadAPressTheFocusedButtonAndThePadWalksLikeTheArrows) {
    key(h, Input::KeyEnter);
    EXPECT_EQ(play->gameObject().name(), "Play!") << "a screen's primary is pressed at once";
    key(h, Input::KeyDown);
    key(h, Input::KeySpace);
    EXPECT_EQ(games->gameObject().name(), "Games!");
    pad(h, Input::PadButton::Right);
    EXPECT_EQ(focusedName(h), "Friends");
    pad(h, Input::PadButton::A);
    EXPECT_EQ(friends->gameObject().name(), "Friends!");
    EXPECT_TRUE(h.engine().input().padDown().empty());
    // A switch flips.
    auto* toggle = box(h.scene(), "Sound", screen, {540, 500}, {200, 100})->addComponent<ui::Toggle>();
    box(h.scene(), "Face", &toggle->gameObject(), {100, 50}, {200, 100})->addComponent<ui::Image>();
    h.engine().focus().setFocus(toggle);
    key(h, Input::KeyEnter);
    EXPECT_TRUE(toggle->isOn());
    // A button that is switched off takes no focus and no press.
    games->setInteractable(false);
    h.engine().focus().setFocus(settings);
    key(h, Input::KeyRight);
    EXPECT_EQ(focusedName(h), "Friends!") << "past the disabled one";
}

TEST_F(MenuFixture, ThePointerHidesTheRingAndTheNextKeyOnlyShowsItAgain) {
    key(h, Input::KeyDown);
    ASSERT_EQ(focusedName(h), "Games");
    GameObject* ring = h.engine().focus().ring();
    ASSERT_NE(ring, nullptr);
    h.step(2);
    EXPECT_EQ(h.scene().roots().back(), ring) << "drawn over everything";
    const Rect around = ring->transform().worldRect();
    const Rect widget = games->gameObject().transform().worldRect();
    EXPECT_LT(around.xMin(), widget.xMin());
    EXPECT_GT(around.yMax(), widget.yMax());
    EXPECT_NEAR(around.center().x, widget.center().x, 0.5f);
    EXPECT_TRUE(ring->getComponent<ui::Image>()->enabled());

    h.moveTo({10, 10});
    EXPECT_FALSE(h.engine().focus().ringShown());
    EXPECT_FALSE(ring->getComponent<ui::Image>()->enabled());
    key(h, Input::KeyRight);
    EXPECT_EQ(focusedName(h), "Games") << "the first key after the mouse only shows where the focus is";
    EXPECT_TRUE(ring->getComponent<ui::Image>()->enabled());
    key(h, Input::KeyRight);
    EXPECT_EQ(focusedName(h), "Friends");
}

TEST_F(MenuFixture, TheRingGlidesToTheNextWidgetAndFollowsAMovingOne) {
    key(h, Input::KeyDown);
    h.advance(0.3);
    GameObject* ring = h.engine().focus().ring();
    const float fromX = ring->transform().worldRect().center().x;  // round Games
    key(h, Input::KeyRight);
    const float midway = ring->transform().worldRect().center().x;
    const float toX = friends->gameObject().transform().worldRect().center().x;
    EXPECT_GT(midway, fromX + 1) << "on its way";
    EXPECT_LT(midway, toX - 1) << "not there in one jump";
    h.advance(0.3);
    EXPECT_NEAR(ring->transform().worldRect().center().x, toX, 0.5f);
    // The widget moves (a dialog scaling in, a list scrolling): the ring stays round it.
    friends->gameObject().transform().setAnchoredPosition({700, 700});
    h.step();
    EXPECT_NEAR(ring->transform().worldRect().center().x, 700, 0.5f);
    EXPECT_NEAR(ring->transform().worldRect().center().y, 700, 0.5f);
}

TEST_F(MenuFixture, ADialogOnTopTakesTheFocusAndGivesItBackWhenItCloses) {
    key(h, Input::KeyDown);
    ASSERT_EQ(focusedName(h), "Games");
    // A dialog: a blocker over the whole screen, a panel with two answers, the second its primary.
    GameObject* dialog = box(h.scene(), "Dialog", nullptr, {540, 960}, {1080, 1920});
    dialog->addComponent<ui::Image>(Color(0, 0, 0, 0.6f));
    ui::FocusScope* dialogScope = dialog->addComponent<ui::FocusScope>();
    ui::Button* yes = button(h.scene(), "Yes", dialog, {400, 900});
    ui::Button* no = button(h.scene(), "No", dialog, {680, 900});
    (void)yes;
    dialogScope->primary = no;
    h.step();
    EXPECT_EQ(focusedName(h), "No") << "the covered screen is out of reach; the dialog's primary has it";
    EXPECT_EQ(names(), (std::vector<std::string>{"Yes", "No"}));
    key(h, Input::KeyTab);
    EXPECT_EQ(focusedName(h), "Yes");
    dialog->setActive(false);
    h.step();
    EXPECT_EQ(focusedName(h), "Games") << "back on the screen below: where the focus was on it";
    // Closed rather than covered, the dialog keeps nothing: opened again, its primary has the focus.
    dialog->setActive(true);
    h.step();
    EXPECT_EQ(focusedName(h), "No");
}

TEST_F(MenuFixture, APrimaryNamedForALaterEntryTakesTheFocusWhenItComes) {
    scope->primary = nullptr;
    scope->primaryName = "Current";
    key(h, Input::KeyLeft);  // nothing left of the first one: the ring shows there
    EXPECT_EQ(focusedName(h), "Back") << "not there yet: the first in reading order";
    button(h.scene(), "Current", screen, {540, 600});
    h.step();
    EXPECT_EQ(focusedName(h), "Current");
    // Once the player has moved the focus, an entry made later does not take it.
    key(h, Input::KeyTab);
    button(h.scene(), "Current", screen, {540, 400});
    h.step();
    EXPECT_EQ(focusedName(h), "Lone");
}

TEST_F(MenuFixture, AGameBoardKeepsItsKeysAndThePad) {
    scope->playsKeys = true;
    struct Case {
        const char* what;
        char key;
        bool taken;
    } cases[] = {{"Tab is the board's (the hint)", Input::KeyTab, false},
                 {"Space is the board's (shuffle)", Input::KeySpace, false},
                 {"Enter tries the word while the ring is hidden", Input::KeyEnter, false},
                 {"an arrow only shows the ring (on the primary)", Input::KeyDown, true},
                 {"Shift+Tab moves it", Input::KeyShiftTab, true},
                 {"Enter presses the focused button while the ring shows", Input::KeyEnter, true},
                 {"Tab stays the board's", Input::KeyTab, false},
                 {"after a key the board played, Enter is the word's again", Input::KeyEnter, false}};
    for (const Case& c : cases) {
        h.engine().input().queueKey(c.key);
        h.step();
        const auto& left = h.engine().input().keysDown();
        EXPECT_EQ(left.empty(), c.taken) << c.what;
    }
    EXPECT_EQ(help->gameObject().name(), "Help!") << "the arrow showed the ring on Play, Shift+Tab moved it";
    EXPECT_EQ(play->gameObject().name(), "Play");
    pad(h, Input::PadButton::Down);
    EXPECT_EQ(h.engine().input().padDown().size(), 1u) << "the pad is the board's";
}

// A list in a scrolling view: entries below the view can take the focus, which scrolls them in.
TEST(FocusList, EntriesOutOfViewAreReachedByScrollingThemIn) {
    Harness h;
    GameObject* screen = box(h.scene(), "Screen", nullptr, {540, 960}, {1080, 1920});
    screen->addComponent<ui::Image>();
    GameObject* view = box(h.scene(), "List", screen, {540, 960}, {800, 600});
    view->addComponent<ui::Image>();
    view->addComponent<ui::RectMask>();
    GameObject* content = h.scene().createObject("Content", view);
    content->transform().setRect({0.5f, 1}, {0.5f, 1}, {0, 0}, {800, 1500});
    auto* scroll = view->addComponent<ui::ScrollView>();
    scroll->setContent(content);
    for (int i = 0; i < 10; ++i)
        button(h.scene(), "Row" + std::to_string(i), content, {400, 1500 - 75 - 150.0f * i}, {700, 120});
    // A clipped panel that is not a list: what it hides stays out of reach.
    GameObject* clip = box(h.scene(), "Clip", screen, {540, 200}, {400, 100});
    clip->addComponent<ui::RectMask>();
    button(h.scene(), "Hidden", clip, {200, 400});
    h.step();

    std::vector<std::string> names;
    for (ui::Selectable* s : h.engine().focus().reachable()) names.push_back(s->gameObject().name());
    EXPECT_EQ(names.size(), 10u) << "every row, and not the clipped button";
    key(h, Input::KeyTab);  // from the first row (the first in reading order) to the second
    ASSERT_EQ(focusedName(h), "Row1");
    for (int i = 2; i <= 6; ++i) key(h, Input::KeyDown);
    ASSERT_EQ(focusedName(h), "Row6");
    const Rect row = h.scene().find("Screen/List/Content/Row6")->transform().worldRect();
    const Rect shown = view->transform().worldRect();
    EXPECT_GE(row.yMin(), shown.yMin()) << "scrolled into the view";
    EXPECT_LE(row.yMax(), shown.yMax());
    EXPECT_GT(content->transform().anchoredPosition().y, 0);

    // The same list with its scrolling switched off: what is out of view is out of reach.
    scroll->setVerticalNormalizedPosition(1);
    scroll->setVertical(false);
    h.step();
    EXPECT_EQ(h.engine().focus().reachable().size(), 4u) << "the rows in view only";
}

TEST(FocusInput, KeysAndPadButtonsAreConsumedOnceAndPadBIsTheBackKey) {
    Input in;
    in.queueKey('A');
    in.queueKey(Input::KeyEnter);
    in.queueKey('A');
    in.queuePad(Input::PadButton::B);
    in.queuePad(Input::PadButton::A);
    in.beginFrame();
    EXPECT_TRUE(in.backPressed());
    EXPECT_TRUE(in.consumeKey('A'));
    EXPECT_EQ(in.keysDown(), (std::vector<char>{Input::KeyEnter, 'A'}));
    EXPECT_FALSE(in.consumeKey('Z'));
    EXPECT_TRUE(in.consumePad(Input::PadButton::A));
    EXPECT_EQ(in.padDown(), (std::vector<Input::PadButton>{Input::PadButton::B}));
    in.beginFrame();
    EXPECT_TRUE(in.padDown().empty());
    EXPECT_FALSE(in.backPressed());
}

}  // namespace
