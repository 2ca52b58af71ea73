// The controller's invitations: Facebook's own picker (arguments, "fb-share", the "OOPS" notice),
// the custom invitation of the invite screen's selected rows, and the invite list filled from
// Facebook's invitable friends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anvil/accounts/AccountManager.h"
#include "anvil/accounts/FacebookManager.h"
#include "engine/Console.h"
#include "game/controller/GameBehaviour.h"
#include "game/scene/DialogScenes.h"
#include "game/scene/SocialScene.h"
#include "game/ui/InviteFriendEntryUI.h"
#include "game/ui/InviteScreenUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/UIController.h"
#include "glw/BuildSettings.h"
#include "tests/game/controller/ControllerTestSupport.h"
#include "tests/game/controller/RecordingFacebookSdk.h"

using namespace Quenlit::Glyphwell;
using glwtest::RecordingFacebookSdk;
using Quenlit::Anvil::Services::Accounts::AccountManager;
using Quenlit::Anvil::Services::Accounts::AccountType;
using Quenlit::Anvil::Services::Accounts::FacebookManager;

namespace {

// The names of the events the game reports, in order.
struct RecordingAnalytics : platform::analytics::AnalyticsClient {
    // Only the names are kept; whatever else an event carries is dropped.
    std::vector<std::string> events;
    void reportEvent(platform::analytics::Event event) override { events.push_back(std::move(event.name)); }
};

class GameBehaviourInviteTest : public glwtest::ControllerTest {
  protected:
    // The recording SDK and analytics client are installed after the base class has reset the
    // process state and started the engine, but before the controller is fetched, so the
    // controller's calls reach them from the start.
    void SetUp() override {
        ControllerTest::SetUp();
        sdk = std::make_shared<RecordingFacebookSdk>();
        platform::facebook::setFacebookSdk(sdk);
        platform::analytics::setClient(analytics);
        controller = GameBehaviour::Instance();
        engine::GameObject* root = engine->scene().createObject("Screens");
        root->transform().stretch();
        ui = root->addComponent<UIController>();
        ui->showSplashAtStart = false;
        // Only the two screens these tests look at are built. The controller finds them through
        // the UIController during the frames below.
        ui->m_InviteScreen = Scene::SocialScene::BuildInviteScreen(*engine, root);
        ui->m_MessageDialog = Scene::DialogScenes::BuildMessageDialog(*engine, root);
        invite = ui->m_InviteScreen;
        // Called for its effect only; the result is not needed.
        FacebookManager::Instance();
        frames(5);  // the built-in configuration; the controller wires the screens
        analytics->events.clear();  // the start-up's sign-in reports its own
    }
    // The base class stops the engine before the Facebook SDK is removed, so the SDK is still in
    // place while the engine shuts down.
    void TearDown() override {
        platform::analytics::setClient(nullptr);
        ControllerTest::TearDown();
        platform::facebook::setFacebookSdk(nullptr);
    }
    // Rows "id0".."id<n-1>", all selected or not.
    void addRows(int n, bool selected) {
        for (int i = 0; i < n; ++i) {
            UI::InviteFriendEntryUI* row = invite->AddFriendEntry();
            row->ItemID("id" + std::to_string(i));
            row->Name("Friend " + std::to_string(i));
            row->Selected(selected);
        }
    }
    // The upper end is left out: ids(50, 60) gives the ten names id50 to id59.
    static std::vector<std::string> ids(int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i < to; ++i) out.push_back("id" + std::to_string(i));
        return out;
    }
    // Lists the rows in the screen's own order, whether or not their objects are active yet.
    std::vector<std::string> rowIds() const {
        std::vector<std::string> out;
        for (auto* row : invite->Friends()) out.push_back(row->ItemID());
        return out;
    }
    // Looks for the text anywhere in a message. It hides the base class's function of the same
    // name, which counts messages that match exactly.
    bool logged(const std::string& line) const {
        for (const auto& m : sink->messages())
            if (m.find(line) != std::string::npos) return true;
        return false;
    }

    // As a member it is constructed before SetUp runs, so it covers the engine's start as well as
    // the test.
    engine::ConsoleCapture quiet;
    std::shared_ptr<RecordingFacebookSdk> sdk;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    GameBehaviour* controller = nullptr;
    // This and the invite pointer refer to components of the engine's scene and must not be used
    // once the base TearDown has run.
    UIController* ui = nullptr;
    UI::InviteScreenUI* invite = nullptr;
};

TEST_F(GameBehaviourInviteTest, SixtySelectedRowsInviteTheFirstFiftyAndLeaveTenPreselected) {
    // One request takes at most fifty recipients, so sixty rows are split into fifty invited and
    // ten left over.
    addRows(60, true);
    controller->OnClickCustomInvite();
    ASSERT_EQ(sdk->appRequests.size(), 1u);
    const auto& args = sdk->appRequests[0];
    EXPECT_EQ(args.Message, "Come and join Glyphwell");
    EXPECT_EQ(args.To, ids(0, 50)) << "the first fifty in list order";
    EXPECT_TRUE(args.Filters.empty());
    EXPECT_TRUE(args.ExcludeIds.empty());
    // Here the limit is given explicitly as 0, whereas Facebook's own picker gets none at all. The
    // optional keeps the two apart.
    EXPECT_EQ(args.MaxRecipients, std::optional<int>(0));
    EXPECT_EQ(args.Data, "");
    EXPECT_EQ(args.Title, glw::build::kProductName);

    // Empties the captured log, so the check at the end only sees lines written after the answer.
    sink->take();
    ASSERT_TRUE(sdk->answerDialog(RecordingFacebookSdk::done()));
    // A successful answer removes the invited rows. The ten that remain keep their selection, so
    // pressing the button again would invite them next.
    EXPECT_EQ(rowIds(), ids(50, 60));
    for (auto* row : invite->Friends()) EXPECT_TRUE(row->Selected()) << row->ItemID();
    EXPECT_TRUE(invite->m_SelectAllToggle->isOn());
    // The event is reported once per accepted request, not once for each of the fifty recipients.
    EXPECT_EQ(analytics->events, std::vector<std::string>{"fb-share"});
    EXPECT_TRUE(logged("GameBehaviour::OnClickCustomInvite AppRequest => Invited => 50"));
}

TEST_F(GameBehaviourInviteTest, NoSelectedRowStillSendsTheRequestWithAnEmptyList) {
    addRows(3, false);
    controller->OnClickCustomInvite();
    ASSERT_EQ(sdk->appRequests.size(), 1u);
    EXPECT_TRUE(sdk->appRequests[0].To.empty());
    // Only the selected ones, in list order.
    invite->Friends()[2]->Selected(true);
    invite->Friends()[0]->Selected(true);
    controller->OnClickCustomInvite();
    // The first request was never answered, and that does not hold back the second.
    EXPECT_EQ(sdk->appRequests[1].To, (std::vector<std::string>{"id0", "id2"}));
}

TEST_F(GameBehaviourInviteTest, ACancelledOrFailedInviteIsLoggedAndKeepsTheRows) {
    addRows(2, true);
    controller->OnClickCustomInvite();
    sink->take();
    ASSERT_TRUE(sdk->answerDialog(RecordingFacebookSdk::cancelled()));
    EXPECT_TRUE(logged("GameBehaviour::OnClickCustomInvite AppRequest Canceled: True"));
    // Works without adding rows again, because the cancelled request left them in place.
    controller->OnClickCustomInvite();
    // An empty error text must still be treated as a failure.
    ASSERT_TRUE(sdk->answerDialog(RecordingFacebookSdk::failed("")));
    EXPECT_TRUE(logged("GameBehaviour::OnClickCustomInvite AppRequest FAILED"));
    EXPECT_EQ(rowIds(), ids(0, 2));
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(GameBehaviourInviteTest, FacebooksPickerAsksForNonUsersAndSaysOopsWhenItFails) {
    controller->ShowInviteScreen();
    ASSERT_EQ(sdk->appRequests.size(), 1u);
    // This reference is not used after the next ShowInviteScreen call, which records another
    // request and may move the earlier ones.
    const auto& args = sdk->appRequests[0];
    EXPECT_EQ(args.Message, "Come and join me in Glyphwell!");
    EXPECT_TRUE(args.To.empty());
    EXPECT_EQ(args.Filters, std::vector<std::string>{"app_non_users"});
    // No limit is passed, and no recipients either; the filter alone tells the picker whom to
    // offer.
    EXPECT_EQ(args.MaxRecipients, std::nullopt);
    EXPECT_EQ(args.Title, "Glyphwell");
    ASSERT_TRUE(sdk->answerDialog(RecordingFacebookSdk::done()));
    EXPECT_EQ(analytics->events, std::vector<std::string>{"fb-share"});

    controller->ShowInviteScreen();
    ASSERT_TRUE(sdk->answerDialog(RecordingFacebookSdk::cancelled()));
    // Checked before the failing attempt, because from then on the dialog is open.
    EXPECT_FALSE(ui->MessageDialog()->IsShown()) << "a player who closes the picker gets no notice";

    controller->ShowInviteScreen();
    ASSERT_TRUE(sdk->answerDialog(RecordingFacebookSdk::failed("network")));
    UI::MessageDialogUI* dialog = ui->MessageDialog();
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->Title(), "OOPS");
    EXPECT_EQ(dialog->Message(), "Failed to fetch friends. Please try again");
    EXPECT_EQ(dialog->Button1Text(), "OK");
    EXPECT_EQ(dialog->Button2Text(), "");
    // With an empty second button and no close button, OK is the one button left on the notice.
    EXPECT_FALSE(dialog->CloseButton->gameObject().activeSelf());
}

TEST_F(GameBehaviourInviteTest, ShareBranchLinkThanksThePlayerWhenTheSheetCloses) {
    controller->ShareBranchLink();
    // Nothing is shown while the sheet is still open; the thanks depend on its closing.
    EXPECT_FALSE(ui->MessageDialog()->IsShown());
    // The outcome of the sheet makes no difference: a cancelled one still reports the share and
    // brings up the thanks.
    ASSERT_TRUE(plugin->closeShareSheet(platform::native::ShareResult::Cancelled));
    EXPECT_EQ(analytics->events, std::vector<std::string>{"share"});
    EXPECT_TRUE(ui->MessageDialog()->IsShown());
    EXPECT_EQ(ui->MessageDialog()->Title(), "THANKS");
    EXPECT_EQ(ui->MessageDialog()->Message(), "Thanks for sharing!");
    EXPECT_EQ(ui->MessageDialog()->Button2Text(), "");
}

TEST_F(GameBehaviourInviteTest, TheInviteListOfAPlayerWithoutFacebookShowsTheNoFriendsNotice) {
    invite->Show();
    // Half a second at the default step of 1/60 s, which gives the panel time to finish opening.
    frames(30);
    EXPECT_TRUE(invite->IsShown());
    EXPECT_TRUE(invite->Friends().empty());
    EXPECT_TRUE(invite->m_NoFriends->activeSelf());
    EXPECT_FALSE(invite->m_Loading->activeSelf());
    // Without a Facebook account the screen goes straight to the notice and asks Facebook nothing.
    EXPECT_TRUE(sdk->graphQueries.empty());
}

TEST_F(GameBehaviourInviteTest, TheInviteListOfAFacebookPlayerFillsPageByPageWithTheConfiguredSize) {
    // Makes the local player a Facebook one without going through a login dialog.
    AccountManager::Instance()->LoginOfflineMode(AccountType::FACEBOOK);
    frames(3);
    ASSERT_EQ(AccountManager::LocalPlayer().AccountType(), AccountType::FACEBOOK);

    invite->Show();
    // The first page is requested inside Show itself, before any frame has run.
    ASSERT_EQ(sdk->graphQueries.size(), 1u);
    EXPECT_NE(sdk->graphQueries[0].find("limit=100&offset=0"), std::string::npos) << sdk->graphQueries[0];
    EXPECT_TRUE(invite->m_Loading->activeSelf());
    // The "next" entry under "paging" is what makes the screen ask for another page. The second
    // friend has no last name, which must not stop the row from being made.
    ASSERT_TRUE(sdk->answerGraph(
        R"({"data":[{"id":"1","first_name":"Ada","last_name":"L"},{"id":"2","first_name":"Alan"}],)"
        R"("paging":{"next":"https://graph.example/next"}})"));
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(invite->Friends()[0]->Name(), "Ada L");
    EXPECT_FALSE(invite->Friends()[0]->gameObject().activeSelf()) << "rows wait for the panel's scale-in";
    // This succeeds only if a second query is waiting. The answer has no "paging", so the list
    // ends here and the loading sign goes away.
    ASSERT_TRUE(sdk->answerGraph(R"({"data":[{"id":"3","first_name":"Grace"}]})"));
    EXPECT_FALSE(invite->m_Loading->activeSelf());
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"1", "2", "3"}));
    for (auto* row : invite->Friends()) EXPECT_TRUE(row->Selected());
    // Half a second covers the panel's scale-in, after which the waiting rows are switched on.
    frames(30);
    for (auto* row : invite->Friends()) EXPECT_TRUE(row->gameObject().activeSelf());
}

}  // namespace
