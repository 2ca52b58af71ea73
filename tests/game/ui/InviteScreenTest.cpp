// The invite and friends screens as their scene builds them, on the headless harness: the pool, the
// select-all switch following the rows, pre-selection, removal by id, the notices, the rows hidden
// while the panel scales in, and the back key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/utilities/ObjectPooler.h"
#include "game/scene/SocialScene.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/FriendEntryUI.h"
#include "game/ui/FriendsScreenUI.h"
#include "game/ui/InviteFriendEntryUI.h"
#include "game/ui/InviteScreenUI.h"
#include "game/ui/UIController.h"
#include "tests/harness/Harness.h"

using namespace Quenlit::Glyphwell;

namespace {

// Each test gets a fresh scene holding only a UIController and the two social screens under one
// stretched root, with no game controller or account behind them. Tests call the screens directly,
// or reach them through taps, the wheel and the back key. The two raw pointers refer to objects in
// the harness's scene, so they are good only while the harness lives.
class InviteScreenTest : public ::testing::Test {
  protected:
    // Process-wide state is cleared before the harness exists, so nothing an earlier test left
    // behind is picked up while the screens are built. The splash is switched off before the first
    // step runs.
    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        harness = std::make_unique<glwtest::Harness>();
        engine::GameObject* root = harness->scene().createObject("Screens");
        root->transform().stretch();
        auto* ui = root->addComponent<UIController>();  // the back key goes through it
        ui->showSplashAtStart = false;
        invite = Scene::SocialScene::BuildInviteScreen(harness->engine(), root);
        friends = Scene::SocialScene::BuildFriendsScreen(harness->engine(), root);
        harness->step();
    }
    void TearDown() override {
        // The scene goes first and the process-wide state after it, so objects being torn down do
        // not find that state already reset.
        harness.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }
    // Ids run from id0 on every call, so a second call while rows remain would create duplicate
    // ids.
    void addRows(int n) {
        for (int i = 0; i < n; ++i) invite->AddFriendEntry()->ItemID("id" + std::to_string(i));
    }
    // Copied in list order, so index i here is the row that tapRow(i) clicks.
    std::vector<bool> selection() const {
        std::vector<bool> out;
        for (auto* row : invite->Friends()) out.push_back(row->Selected());
        return out;
    }
    // The player taps a row's switch.
    void tapRow(int index) { invite->Friends().at(static_cast<std::size_t>(index))->m_Selected->click(); }

    std::unique_ptr<glwtest::Harness> harness;
    UI::InviteScreenUI* invite = nullptr;
    UI::FriendsScreenUI* friends = nullptr;
};

// The switch works in both directions, and the two must stay apart: going off because one row went
// off leaves the other rows alone, while a click on the switch itself sets every row.
TEST_F(InviteScreenTest, SelectAllFollowsTheRowsAndSetsThemAll) {
    addRows(3);
    invite->Show();
    harness->advance(0.4);
    invite->PreselectEntries();
    EXPECT_EQ(selection(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(invite->m_SelectAllToggle->isOn());

    tapRow(1);  // one row off: the switch goes off, the other rows stay
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(invite->m_SelectAllToggle->isOn());
    // With row 1 back on, all three are selected, and the switch comes on without being clicked.
    tapRow(1);
    EXPECT_TRUE(invite->m_SelectAllToggle->isOn());

    invite->m_SelectAllToggle->click();  // the player switches select-all off: every row follows
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false}));
    invite->m_SelectAllToggle->click();
    EXPECT_EQ(selection(), (std::vector<bool>{true, true, true}));
}

TEST_F(InviteScreenTest, PreselectionStopsAtTheMostInvitesAndAnEmptyListShowsTheNotice) {
    // Called on an empty list, which must leave the notice up and the divider hidden.
    invite->PreselectEntries();
    EXPECT_TRUE(invite->m_NoFriends->activeSelf());
    EXPECT_FALSE(invite->m_FriendsDivider->activeSelf());

    // Five rows more than the 50 that pre-selection may take: rows 0 to 49 end up on and rows 50
    // to 54 off, which also keeps select-all off.
    addRows(55);
    EXPECT_FALSE(invite->m_NoFriends->activeSelf()) << "a row hides the notice";
    EXPECT_TRUE(invite->m_FriendsDivider->activeSelf());
    invite->PreselectEntries();
    const auto s = selection();
    EXPECT_EQ(std::count(s.begin(), s.begin() + 50, true), 50);
    EXPECT_EQ(std::count(s.begin() + 50, s.end(), true), 0);
    EXPECT_FALSE(invite->m_SelectAllToggle->isOn());
}

TEST_F(InviteScreenTest, RemovingByIdTakesTheFirstExactMatchAndRowsGoBackToThePool) {
    addRows(3);
    invite->AddFriendEntry()->ItemID("id1");  // a second row with the same id
    invite->PreselectEntries();
    // The list is id0, id1, id2, id1. "id1" takes only the row at index 1, "ID2" differs in case
    // and matches nothing, and an unknown id is skipped.
    invite->RemoveFriendsWithID({"id1", "ID2", "missing"});
    std::vector<std::string> left;
    for (auto* row : invite->Friends()) left.push_back(row->ItemID());
    EXPECT_EQ(left, (std::vector<std::string>{"id0", "id2", "id1"}));

    using Pool = Utilities::ObjectPooler<UI::InviteFriendEntryUI, std::int32_t>;
    // The pool is looked up by the screen's instance id; the single removed row is waiting in it.
    EXPECT_EQ(Pool::GetPoolObjectCount(invite->instanceId()), 1);
    // This row was selected when it was removed, so the check below fails if its selection
    // survives the trip through the pool.
    UI::InviteFriendEntryUI* reused = invite->AddFriendEntry();
    EXPECT_FALSE(reused->Selected()) << "a removed row comes back deselected";
    EXPECT_EQ(Pool::GetPoolObjectCount(invite->instanceId()), 0);

    // The reused row was given no new id, so its id is read from the row itself; this empties the
    // list and brings the notice back.
    invite->RemoveFriendsWithID({"id0", "id2", "id1", reused->ItemID()});
    EXPECT_TRUE(invite->Friends().empty());
    EXPECT_TRUE(invite->m_NoFriends->activeSelf());
    EXPECT_FALSE(invite->m_FriendsDivider->activeSelf());
}

TEST_F(InviteScreenTest, LoadingHidesTheNoticeAndTheDivider) {
    invite->ShowLoading(true);
    EXPECT_TRUE(invite->m_Loading->activeSelf());
    EXPECT_FALSE(invite->m_NoFriends->activeSelf());
    EXPECT_FALSE(invite->m_FriendsDivider->activeSelf());
    // The end of loading decides by the row count: with no rows the notice returns, with one row
    // (below) it stays hidden.
    invite->ShowLoading(false);
    EXPECT_FALSE(invite->m_Loading->activeSelf());
    EXPECT_TRUE(invite->m_NoFriends->activeSelf());
    addRows(1);
    invite->ShowLoading(false);
    EXPECT_FALSE(invite->m_NoFriends->activeSelf()) << "never with rows";
    invite->clearFriendEntries();
    EXPECT_TRUE(invite->Friends().empty());
}

TEST_F(InviteScreenTest, RowsStayHiddenWhileThePanelScalesInAndTheBackKeyHidesTheScreen) {
    addRows(4);
    // The reward panel is put up first so that the checks after Show() prove that showing switches
    // back to friend selection.
    invite->ShowRewardPanel();
    invite->Show();
    EXPECT_TRUE(invite->IsShown());
    EXPECT_TRUE(invite->m_FriendsSelectObjects[0]->activeSelf()) << "the friend-selection panel";
    EXPECT_FALSE(invite->m_RewardObjects[0]->activeSelf());
    for (auto* row : invite->Friends()) EXPECT_FALSE(row->gameObject().activeSelf());
    harness->advance(0.1);
    for (auto* row : invite->Friends()) EXPECT_FALSE(row->gameObject().activeSelf());
    // 0.35 s after Show() in total: the scaling is over and the rows are in.
    harness->advance(0.25);
    for (auto* row : invite->Friends()) EXPECT_TRUE(row->gameObject().activeSelf());

    harness->back();
    // The rows vanish at once on the back key, before the time the panel is given to close.
    for (auto* row : invite->Friends()) EXPECT_FALSE(row->gameObject().activeSelf());
    harness->advance(0.5);
    EXPECT_FALSE(invite->IsShown());
    EXPECT_EQ(invite->Friends().size(), 4u) << "hiding keeps the rows";
}

TEST_F(InviteScreenTest, TheInviteButtonsRunTheirCallbacks) {
    int invited = 0;
    invite->OnInviteButtonClickedCallback = [&invited] { ++invited; };
    invite->Show();
    // Lets the panel finish scaling, so the button is at rest when it is tapped. The tap finds it
    // by its path in the scene, which must change along with the hierarchy.
    harness->advance(0.4);
    ASSERT_TRUE(harness->tap("Screens/InviteScreen/Panel/Face/FriendsSelect/InviteButton"));
    EXPECT_EQ(invited, 1);

    int asked = 0;
    friends->OnInviteButtonClickedCallback = [&asked] { ++asked; };
    friends->Show();
    harness->advance(0.4);
    ASSERT_TRUE(harness->tap("Screens/FriendsScreen/Panel/Face/InviteButton"));
    EXPECT_EQ(asked, 1);
}

TEST_F(InviteScreenTest, FriendsRowsComeFromThePoolAndGoBack) {
    UI::FriendEntryUI* a = friends->AddFriendEntry();
    a->Name("Ada");
    UI::FriendEntryUI* b = friends->AddFriendEntry();
    b->Name("Alan");
    EXPECT_EQ(friends->Entries().size(), 2u);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_FALSE(friends->m_ItemTemplate->gameObject().activeSelf()) << "the template stays hidden";
    // Rows are deactivated and kept, not destroyed, which is why a and b can still be used below.
    // b is reused first, so clearing must return a before b.
    friends->clearFriendEntries();
    EXPECT_TRUE(friends->Entries().empty());
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(friends->AddFriendEntry(), b) << "the last row returned is the first one reused";
    EXPECT_TRUE(b->gameObject().activeSelf());
}

}  // namespace

namespace {

// Both lists, filled past their view: the wheel over a row and a drag begun on a row scroll them.
TEST_F(InviteScreenTest, BothListsScrollByTheWheelAndByADragOnARow) {
    for (int i = 0; i < 30; ++i) {
        invite->AddFriendEntry()->ItemID("id" + std::to_string(i));
        friends->AddFriendEntry()->Name("Friend " + std::to_string(i));
    }
    struct List {
        const char* name;
        UI::UIBase* screen;
        engine::GameObject* row;
    } lists[] = {{"invite", invite, &invite->Friends().front()->gameObject()},
                 {"friends", friends, &friends->Entries().front()->gameObject()}};
    for (const List& l : lists) {
        l.screen->Show();
        harness->advance(0.6);
        // The rows are direct children of the scrolled content, so the parent's anchored position
        // shows how far the list has moved.
        engine::RectTransform& content = l.row->parent()->transform();
        const float top = content.anchoredPosition().y;
        const engine::Vector2 onRow = l.row->transform().worldRect().center();
        // A negative wheel value moves down the list, which raises the content's y.
        harness->engine().input().queueScroll(onRow, {0, -4});
        harness->advance(0.5);
        EXPECT_GT(content.anchoredPosition().y, top + 300) << l.name << ": the wheel";
        const float wheeled = content.anchoredPosition().y;
        // Picked after the wheel has moved the list, since the first row may have left the view by
        // now.
        const engine::Vector2 onAnother = l.row->parent()->children()[6]->transform().worldRect().center();
        // The pointer travels 300 up; the check asks for more than 200, so the content need not
        // follow the full distance.
        harness->drag({onAnother, onAnother + engine::Vector2{0, 300}}, 6);
        harness->advance(0.5);
        EXPECT_GT(content.anchoredPosition().y, wheeled + 200) << l.name << ": a drag on a row";
        // Hidden and given time to close, so that the first screen does not lie in the way of the
        // second.
        l.screen->Hide();
        harness->advance(0.6);
    }
}

}  // namespace
