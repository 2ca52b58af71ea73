// Scene objects: the tree, lookups, cloning templates, surviving a scene change, and the
// RectTransform / canvas geometry the widgets stand on.
#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Probe component for the clone and lookup tests. A copied Tag starts with the template's raw
// pointers, so both buddy and other must be passed through remapReferences, or the clone would
// still point at the template's objects.
struct Tag : Cloneable<Tag> {
    int value = 0;
    GameObject* buddy = nullptr;  // points into the template: must follow the clone
    Component* other = nullptr;
    int awakes = 0;
    void awake() override { ++awakes; }
    // The map is expected to give the clone's counterpart for anything inside the template and to
    // hand back an outside pointer unchanged. A new pointer field in this struct needs its own
    // line here.
    void remapReferences(const CloneMap& m) override {
        buddy = m.map(buddy);
        other = m.map(other);
    }
};
// Derives from Component directly instead of through Cloneable, which is what makes instantiate
// leave it out of a copy.
struct NotCopyable : Component {};
struct Listener : Component {
    std::vector<std::string> got;
    bool onMessage(std::string_view method, const std::any* p) override {
        // The any_cast throws std::bad_any_cast for anything but an int, so tests must send an int
        // or no parameter. "Other" with 5 is recorded as "Other=5", and a null parameter leaves
        // just the name.
        got.push_back(std::string(method) + (p ? "=" + std::to_string(std::any_cast<int>(*p)) : ""));
        // Every message is recorded but just "Ping" counts as handled, which lets a test tell
        // delivery apart from the returned result.
        return method == "Ping";
    }
};
}  // namespace

class SceneFixture : public ::testing::Test {
  protected:
    Engine e;
    // A reference into e, so e has to be declared first. It stays usable across loadScene, because
    // the test below reads the new scene's name through it.
    Scene& s = e.scene();
};

TEST_F(SceneFixture, FindByPathNameAndIdAcrossTheTree) {
    GameObject* canvas = s.createObject("Canvas");
    GameObject* panel = s.createObject("Panel", canvas);
    GameObject* ok = s.createObject("Ok", panel);
    GameObject* label = s.createObject("Label", ok);
    panel->setActive(false);  // inactive objects are still found by path
    EXPECT_EQ(s.find("Canvas/Panel/Ok/Label"), label);
    // A leading slash is accepted and changes nothing for a path that starts at a root object.
    EXPECT_EQ(s.find("/Canvas/Panel"), panel);
    // The search is relative to canvas, so its own name is not part of the path.
    EXPECT_EQ(canvas->find("Panel/Ok"), ok);
    EXPECT_EQ(s.find("Canvas/Nope"), nullptr);
    // An empty path finds nothing, even though the scene has a root object.
    EXPECT_EQ(s.find(""), nullptr);
    EXPECT_EQ(s.findByName("Label"), label);
    EXPECT_EQ(s.findByInstanceId(ok->instanceId()), ok);
    EXPECT_EQ(label->path(), "Canvas/Panel/Ok/Label");
    // Label was never switched off itself. Its grandparent Panel was, and that alone makes it
    // inactive in the hierarchy while activeSelf stays true.
    EXPECT_FALSE(label->activeInHierarchy());
    EXPECT_TRUE(label->activeSelf());
}

TEST_F(SceneFixture, InstanceIdsAreUniqueAcrossObjectsAndComponents) {
    // One set holds both kinds of id, so an object and a component sharing a number would fail
    // too. A duplicate shows up as insert returning false in .second.
    std::set<std::int32_t> ids;
    for (int i = 0; i < 50; ++i) {
        GameObject* o = s.createObject("o");
        EXPECT_TRUE(ids.insert(o->instanceId()).second);
        EXPECT_TRUE(ids.insert(o->addComponent<Tag>()->instanceId()).second);
    }
    // Zero must never be handed out as an id.
    EXPECT_EQ(ids.count(0), 0u);
}

TEST_F(SceneFixture, SiblingOrderMovesAndParentCyclesAreRefused) {
    GameObject* root = s.createObject("root");
    GameObject* a = s.createObject("a", root);
    GameObject* b = s.createObject("b", root);
    GameObject* c = s.createObject("c", root);
    c->setAsFirstSibling();
    EXPECT_EQ(root->children(), (std::vector<GameObject*>{c, a, b}));
    c->setAsLastSibling();
    EXPECT_EQ(root->children(), (std::vector<GameObject*>{a, b, c}));
    // Moves b from index 1 to the front, so the order becomes b, a, c.
    b->setSiblingIndex(0);
    EXPECT_EQ(b->siblingIndex(), 0);
    // A refused move returns false. Accepting it would make root its own ancestor, and walks up or
    // down the tree would not end.
    EXPECT_FALSE(root->setParent(c));  // root under its own child
    EXPECT_FALSE(root->setParent(root));
    EXPECT_TRUE(c->setParent(a));
    EXPECT_EQ(c->parent(), a);
    // c now hangs under a, so root keeps a and b. The two refused calls above must not have
    // changed its children.
    EXPECT_EQ(root->childCount(), 2u);
}

TEST_F(SceneFixture, SetParentKeepingWorldPosition) {
    GameObject* left = s.createObject("left");
    // The new parent is both shifted and scaled, so keeping the world position means recomputing
    // the local position and the local scale.
    left->transform().setAnchoredPosition({-200, 0});
    left->transform().setLocalScale(2.0f);
    GameObject* item = s.createObject("item");
    item->transform().setAnchoredPosition({100, 300});
    // Taken while item is still a root, because this is the placement the reparenting has to
    // preserve.
    Vector2 before = item->transform().position();
    item->setParent(left, true);
    EXPECT_NEAR(item->transform().position().x, before.x, 1e-3);
    EXPECT_NEAR(item->transform().position().y, before.y, 1e-3);
    // The parent scales by 2, so the item's local scale has to become 0.5 for the product to stay
    // 1.
    EXPECT_NEAR(item->transform().lossyScale().x, 1.0f, 1e-5);
}

TEST_F(SceneFixture, CloneCopiesComponentsActiveFlagsAndRemapsInnerReferences) {
    GameObject* tmpl = s.createObject("Item");
    GameObject* icon = s.createObject("Icon", tmpl);
    GameObject* hidden = s.createObject("Hidden", tmpl);
    hidden->setActive(false);
    auto* tag = tmpl->addComponent<Tag>();
    tag->value = 7;
    tag->buddy = icon;
    auto* img = icon->addComponent<ui::Image>(Color(1, 0, 0));
    // Points at a component on a child object, so the remap is tested for components as well as
    // for game objects, and across levels of the template.
    tag->other = img;
    GameObject* outside = s.createObject("Outside");
    icon->addComponent<Tag>()->buddy = outside;  // outside the template: kept as is
    tmpl->addComponent<NotCopyable>();
    tmpl->transform().setAnchoredPosition({12, 34});

    GameObject* parent = s.createObject("List");
    GameObject* copy = s.instantiate(*tmpl, parent);
    // Fatal, because if copy were the template itself the comparisons below would prove nothing.
    ASSERT_NE(copy, tmpl);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->name(), "Item");
    EXPECT_EQ(copy->transform().anchoredPosition(), Vector2(12, 34));
    auto* ctag = copy->getComponent<Tag>();
    ASSERT_NE(ctag, nullptr);
    EXPECT_NE(ctag, tag);
    EXPECT_EQ(ctag->value, 7);
    EXPECT_EQ(ctag->awakes, tag->awakes + 1);  // the copy carries the count and then awakes itself
    EXPECT_EQ(ctag->buddy, copy->find("Icon"));
    // Both lookups start from the copy, so a pointer left on the template's icon would not match.
    EXPECT_EQ(ctag->other, copy->find("Icon")->getComponent<ui::Image>());
    EXPECT_EQ(copy->find("Icon")->getComponent<Tag>()->buddy, outside);
    EXPECT_EQ(copy->find("Icon")->getComponent<ui::Image>()->color(), Color(1, 0, 0));
    EXPECT_FALSE(copy->find("Hidden")->activeSelf());
    EXPECT_EQ(copy->getComponent<NotCopyable>(), nullptr);
    EXPECT_NE(copy->instanceId(), tmpl->instanceId());
}

TEST_F(SceneFixture, ClonedButtonDoesNotShareTheTemplatesListeners) {
    GameObject* tmpl = s.createObject("Btn");
    tmpl->addComponent<ui::Image>();
    int clicks = 0;
    // The listener adds to a local by reference. If instantiate copied the listener list, clicking
    // the copy would raise the count to 1.
    tmpl->addComponent<ui::Button>()->onClick.addListener([&] { ++clicks; });
    GameObject* copy = s.instantiate(*tmpl);
    copy->getComponent<ui::Button>()->click();
    EXPECT_EQ(clicks, 0);
    // The copy's target graphic is its own image, not the template's.
    EXPECT_EQ(copy->getComponent<ui::Button>()->targetGraphic(), copy->getComponent<ui::Image>());
}

TEST_F(SceneFixture, DontDestroyOnLoadSurvivesSceneChange) {
    GameObject* keep = s.createObject("SINGLETON-Thing");
    GameObject* keepChild = s.createObject("child", keep);
    keepChild->setDontDestroyOnLoad();  // applies to the root
    GameObject* drop = s.createObject("Level");
    e.loadScene("Next");
    // The checks wait for one step, so they do not depend on whether loadScene swaps the scene at
    // once or during the frame.
    e.step(0.01);
    EXPECT_EQ(s.name(), "Next");
    EXPECT_EQ(s.find("SINGLETON-Thing/child"), keepChild);
    // Looked up by path because drop no longer points at a live object after the change and must
    // not be dereferenced.
    EXPECT_EQ(s.find("Level"), nullptr);
    (void)drop;
}

TEST_F(SceneFixture, LookupsByTypeSkipInactiveUnlessAsked) {
    GameObject* a = s.createObject("a");
    GameObject* b = s.createObject("b", a);
    auto* tb = b->addComponent<Tag>();
    b->setActive(false);
    // b is inactive, so its Tag is skipped by default. Passing true, as on the next line, includes
    // inactive objects.
    EXPECT_EQ(a->getComponentInChildren<Tag>(), nullptr);
    EXPECT_EQ(a->getComponentInChildren<Tag>(true), tb);
    EXPECT_EQ(s.findObjectOfType<Tag>(), nullptr);
    b->setActive(true);
    EXPECT_EQ(s.findObjectOfType<Tag>(), tb);
    // The search begins at b itself, so a component on the starting object counts as found.
    EXPECT_EQ(b->getComponentInParent<Tag>(), tb);
    s.destroy(tb);
    EXPECT_EQ(b->getComponent<Tag>(), nullptr);  // a destroyed component is gone at once
}

TEST_F(SceneFixture, SendMessageReachesEveryComponentWithOrWithoutParameter) {
    GameObject* o = s.createObject("Target");
    auto* l1 = o->addComponent<Listener>();
    auto* l2 = o->addComponent<Listener>();
    // A named variable because sendMessage takes the parameter by pointer, and Listener reads it
    // during the call.
    std::any five = 5;
    EXPECT_TRUE(o->sendMessage("Ping"));
    // Both listeners receive the message but neither returns true for it, so the call reports it
    // as unhandled.
    EXPECT_FALSE(o->sendMessage("Other", &five));
    EXPECT_EQ(l1->got, (std::vector<std::string>{"Ping", "Other=5"}));
    // l1 returning true for "Ping" must not stop delivery, so l2 has to see the same two messages.
    EXPECT_EQ(l2->got, l1->got);
}

TEST(SimpleTypeName, DropsNamespacesAndTemplateArguments) {
    EXPECT_EQ(simpleTypeName<ui::Button>(), "Button");
    // Tag sits in an unnamed namespace, so that qualifier has to be stripped as well as named ones
    // such as engine::ui.
    EXPECT_EQ(simpleTypeName<Tag>(), "Tag");
    EXPECT_EQ(simpleTypeName<std::vector<int>>(), "vector");
}

// RectTransform geometry -----------------------------------------------------------------------

struct RectCase {
    // Serves both as the failure message and, once cleaned up, as the test's name suffix, so names
    // must stay distinct after cleaning.
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedWorld;  // parent: a 1000 x 500 rectangle with its bottom-left at the canvas origin
};

class RectTransformGeometry : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectTransformGeometry, PlacesTheRectangleInItsParent) {
    const RectCase& c = GetParam();
    Engine e;
    GameObject* parent = e.scene().createObject("parent");
    // Anchor, pivot and position are all zero, so the parent's bottom-left corner lies on the
    // origin and expected world values equal offsets inside the parent.
    parent->transform().setRect({0, 0}, {0, 0}, {0, 0}, {1000, 500});
    GameObject* o = e.scene().createObject("o", parent);
    RectTransform& t = o->transform();
    t.setAnchors(c.anchorMin, c.anchorMax);
    t.setPivot(c.pivot);
    t.setAnchoredPosition(c.anchoredPosition);
    t.setSizeDelta(c.sizeDelta);
    Rect w = t.worldRect();
    EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-3) << c.name;
    EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-3) << c.name;
    EXPECT_NEAR(w.width, c.expectedWorld.width, 1e-3) << c.name;
    EXPECT_NEAR(w.height, c.expectedWorld.height, 1e-3) << c.name;
}

// Size is the anchor span times the parent size plus sizeDelta, and the pivot sits at the anchor
// point plus anchoredPosition. For "stretch" the size is 1000 - 20 = 980 by 500 - 40 = 460 around
// the centre (500, 250), giving the corner (10, 20). For "top-left pivot" the pivot lands on (5,
// 495), so the bottom is 495 - 100 = 395.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformGeometry,
    ::testing::Values(
        RectCase{"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {450, 225, 100, 50}},
        RectCase{"offset", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -20}, {100, 50}, {460, 205, 100, 50}},
        RectCase{"top-left pivot", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {200, 100}, {5, 395, 200, 100}},
        RectCase{"stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 980, 460}},
        RectCase{"stretch wide", {0, .5f}, {1, .5f}, {.5f, 1}, {0, 0}, {0, 80}, {0, 170, 1000, 80}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts just letters, digits and underscores here, so "top-left pivot"
        // becomes "top_left_pivot". The cast matters because isalnum is undefined for negative
        // char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(RectTransform, RotationScaleAndPointConversionsAgree) {
    Engine e;
    GameObject* o = e.scene().createObject("o");
    RectTransform& t = o->transform();
    // The pivot is the centre and lies at (500, 500), so rotation and scale both act around that
    // point.
    t.setRect({0, 0}, {0.5f, 0.5f}, {500, 500}, {200, 100});
    t.setLocalRotation(90);
    t.setLocalScale(Vector3{2, 1, 1});
    // The local point (50, 0) is scaled to (100, 0), then turned a quarter to (0, 100).
    Vector2 w = t.transformPoint({50, 0});
    EXPECT_NEAR(w.x, 500, 1e-3);
    EXPECT_NEAR(w.y, 600, 1e-3);
    Vector2 back = t.inverseTransformPoint(w);
    EXPECT_NEAR(back.x, 50, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    EXPECT_TRUE(t.containsWorldPoint({500, 690}));   // inside once rotated (extent 200 along y)
    EXPECT_FALSE(t.containsWorldPoint({690, 500}));  // the unrotated extent no longer applies
    t.setPosition(Vector2{100, 100});
    EXPECT_NEAR(t.position().x, 100, 1e-3);
    EXPECT_NEAR(t.position().y, 100, 1e-3);
}

// Moving the pivot normally shifts the rectangle. This variant has to correct the position, and
// the scale of 2 checks that the correction is made in scaled units.
TEST(RectTransform, ChangingThePivotKeepsTheRectangleInPlace) {
    Engine e;
    GameObject* o = e.scene().createObject("o");
    RectTransform& t = o->transform();
    t.setRect({0, 0}, {0, 0}, {100, 100}, {300, 200});
    t.setLocalScale(2.0f);
    Rect before = t.worldRect();
    t.setPivotKeepingPosition({0.5f, 0.5f});
    Rect after = t.worldRect();
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    // The scaled width is 600, so the centre lies 300 to the right of the old corner at 100.
    EXPECT_NEAR(t.position().x, 100 + 300, 1e-3);  // the pivot is now the centre
}

struct CanvasCase {
    Vector2 screen;
    float scale;
    Rect viewport;
};
class CanvasScaling : public ::testing::TestWithParam<CanvasCase> {};

// The scale is the smaller of the two screen-to-reference ratios, so the whole reference area fits
// and the spare space is split evenly on both sides.
TEST_P(CanvasScaling, LetterboxesTheReferenceResolution) {
    const auto& c = GetParam();
    Canvas canvas({1080, 1920}, c.screen);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5);
    Rect v = canvas.screenViewport();
    EXPECT_NEAR(v.x, c.viewport.x, 1e-3);
    EXPECT_NEAR(v.y, c.viewport.y, 1e-3);
    EXPECT_NEAR(v.width, c.viewport.width, 1e-3);
    // Top-left of the screen viewport is the canvas's top-left corner; round trips hold.
    Vector2 topLeft = canvas.screenToCanvas({v.x, v.y});
    // Screen y grows downwards and canvas y upwards, so the viewport's top edge maps to 1920 and
    // not to 0.
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 1920, 1e-3);
    Vector2 p = canvas.canvasToScreen({300, 700});
    Vector2 q = canvas.screenToCanvas(p);
    EXPECT_NEAR(q.x, 300, 1e-2);
    EXPECT_NEAR(q.y, 700, 1e-2);
    // The matrix and the direct conversion are two routes to the same mapping and have to agree on
    // the offset and the y flip.
    EXPECT_NEAR(canvas.canvasToScreenMatrix().apply({300, 700}).x, p.x, 1e-3);
    EXPECT_NEAR(canvas.canvasToScreenMatrix().apply({300, 700}).y, p.y, 1e-3);
}

// A 1080 x 1080 screen gives min(1, 1080 / 1920) = 0.5625, so the width is 607.5 and each side bar
// is (1080 - 607.5) / 2 = 236.25. The 1000 x 2400 screen is limited by width instead, which puts
// the bars above and below.
INSTANTIATE_TEST_SUITE_P(Windows, CanvasScaling,
                         ::testing::Values(CanvasCase{{540, 960}, 0.5f, {0, 0, 540, 960}},
                                           CanvasCase{{1080, 1080}, 0.5625f, {236.25f, 0, 607.5f, 1080}},
                                           CanvasCase{
                                               {1000, 2400}, 1000.0f / 1080, {0, 311.111f, 1000, 1777.78f}}));
