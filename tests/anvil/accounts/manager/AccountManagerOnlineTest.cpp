// The account manager signed in online: the real backend client over the real HTTP client against the
// stand-in backend on loopback. Sign-in per account kind, reconciliation of local and cloud profiles,
// the cloud save (after sign-in and on the timer), and what bad replies must not do.
#include <gtest/gtest.h>

#include "anvil/accounts/PlayerCloudForm.h"
#include "platform/backend/FakeBackendClient.h"
#include "platform/common/FormEncoding.h"
#include "tests/anvil/accounts/manager/AccountTestSupport.h"

namespace accounts_test {
namespace {

namespace backend = platform::backend;
using glwtool::standin::StandInBackend;

// A profile JSON with the values a case needs (the rest at a new profile's values).
std::string profileJson(AccountType type, const std::string& id, std::int64_t lastModified, int level,
                        std::int64_t coins) {
    // The text is joined without any escaping, so id must be free of quotes and backslashes. The
    // level goes in as a string and the coins as a number: level 12 with 999 coins gives
    // "gmdatalvl":"12" and "_coins":999, which is why the cases compare the level as text or
    // through levelFromData.
    return R"({"_version":0,"_lastModified":)" + std::to_string(lastModified) + R"(,"_accountType":)" +
           std::to_string(static_cast<int>(type)) + R"(,"_id":")" + id +
           R"(","_lastLoginTime":"2026-01-01T00:00:00Z","_displayName":"","_avatarURL":"","_data":{"gmdatalvl":")" +
           std::to_string(level) + R"("},"_coins":)" + std::to_string(coins) + R"(,"_stats":{}})";
}

class AccountManagerOnlineTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        startStandIn();
    }

    // Writes `user data` for a stand-in account directly, as another device would have.
    void seedCloud(bool facebookKind, const std::string& id,
                   const std::vector<std::pair<std::string, std::string>>& data) {
        // A client of its own, so seeding does not go through backendClient and leaves the
        // manager's sign-in to the case itself. Only the HTTP client is shared.
        backend::RestBackendClient other(backend::BackendSettings::forStandIn(standIn->url()), http);
        bool done = false;
        // Runs as the login's success callback, since the data can be written only once this
        // client is signed in. The flag is set by the update's reply alone, so one wait covers
        // both requests.
        auto update = [&](const backend::LoginResult&) {
            backend::UpdateUserDataRequest request;
            request.Data = data;
            request.Permission = backend::UserDataPermission::Public;
            other.UpdateUserData(
                request, [&](const backend::UpdateUserDataResult&) { done = true; },
                [&](const backend::BackendError& e) { FAIL() << e.toJSON(); });
        };
        // FAIL() leaves only the lambda, not seedCloud. The flag then stays false, and the wait at
        // the end fails as well.
        auto failed = [&](const backend::BackendError& e) { FAIL() << e.toJSON(); };
        // Both branches may create the account, so it exists before the manager's own sign-in, and
        // the cases that seed the cloud expect no "new" callback. The token is the prefix plus the
        // id: "gp-player-1" signs in with "standin:gp-player-1".
        if (facebookKind) {
            backend::LoginWithFacebookRequest request;
            request.AccessToken = "standin:" + id;
            request.CreateAccount = true;
            other.LoginWithFacebook(request, update, failed);
        } else {
            backend::LoginWithGoogleAccountRequest request;
            request.ServerAuthCode = "standin:" + id;
            request.CreateAccount = true;
            other.LoginWithGoogleAccount(request, update, failed);
        }
        // The callbacks hold references to locals of this function, so it has to wait here for the
        // replies before it returns.
        ASSERT_TRUE(runUntil([&] { return done; }, 3000, 1.0 / 60.0, true));
    }
    // Goes through PlayerCloudForm, the same class cloudProfile decodes with. Cases that need a
    // damaged or uncompressed copy call seedCloud with raw values instead. A failed ASSERT here
    // ends this helper only, not the calling case.
    void seedCloudProfile(bool facebookKind, const std::string& id, const std::string& json) {
        MutablePlayer player;
        ASSERT_TRUE(player.fromJSON(json));
        seedCloud(facebookKind, id, PlayerCloudForm::encode(player));
    }
    // The profile the stand-in holds for an account, decompressed; empty when none.
    std::string cloudProfile(const std::string& kind, const std::string& id) {
        return PlayerCloudForm::decode(standIn->userDataValue(kind, id, "profile"), true);
    }
    // A local profile takes two entries: the key of the account type leads to the uid, and the uid
    // leads to the JSON. For example "googleplay-uid" holds "gp-player-1", and "gp-player-1" holds
    // the profile. Both are needed to find a profile by account type.
    void storeLocal(std::string_view perTypeKey, const std::string& uid, const std::string& json) {
        StorageManager::Local().set("accounts", perTypeKey, uid);
        StorageManager::Local().set("accounts", uid, json);
    }
};

TEST_F(AccountManagerOnlineTest, AFirstGoogleSignInCreatesTheAccountAndTheTimerSavesTheProgress) {
    Outcome o;
    manager().Login(AccountType::GOOGLEPLAY, completion(o), profileUpdated(o), newAccount(o));
    ASSERT_TRUE(waitForLogin());
    // The whole list is compared, so the order of the callbacks is checked too: completion first,
    // then the profile, then the new account.
    EXPECT_EQ(o.calls, (std::vector<std::string>{"complete OK GOOGLEPLAY", "profile OK", "new"}));
    EXPECT_TRUE(manager().NewAccount());
    EXPECT_EQ(stored("googleplay-uid"), "gp-player-1");
    EXPECT_EQ(AccountManager::LocalPlayer().Id(), "gp-player-1");
    EXPECT_FALSE(manager().SessionTicket().empty());
    EXPECT_NE(manager().CloudSaveTimerId(), -1);
    EXPECT_EQ(google->codeRequests, std::vector<bool>{false}) << "the sign-in's own code the first time";

    // The changes make the working profile newer than the cloud copy, which is what gives the next
    // timer tick something to save.
    manager().addCoins(200);
    manager().addData("gmdatalvl", "4");
    advance(61);
    // Saved when the reply is in: the cloud copy is then the working profile.
    ASSERT_TRUE(runUntil(
        [&] {
            return manager().CloudPlayer().LastModified() == AccountManager::LocalPlayer().LastModified();
        },
        600, 1.0 / 60.0, true));
    MutablePlayer cloud;
    ASSERT_TRUE(cloud.fromJSON(cloudProfile("google", "gp-player-1")));
    EXPECT_EQ(cloud.Coins(), 200);
    EXPECT_EQ(cloud.levelFromData("gmdatalvl"), 4);
    EXPECT_EQ(standIn->userDataValue("google", "gp-player-1", "profile_comp"), "true");

    // A later sign-in in the same process asks for a fresh code, and finds the account.
    Outcome again;
    // There is no restart in between, so the manager and the fakes keep their state. The missing
    // "new" shows that the account was found, and codeRequests has grown from one entry to two.
    manager().Login(AccountType::GOOGLEPLAY, completion(again), profileUpdated(again), newAccount(again));
    ASSERT_TRUE(waitForLogin());
    EXPECT_EQ(again.calls, (std::vector<std::string>{"complete OK GOOGLEPLAY", "profile OK"}));
    EXPECT_EQ(google->codeRequests, (std::vector<bool>{false, true}));
}

TEST_F(AccountManagerOnlineTest, ASecondSignInDuringOneIsBusyAndTheFirstCompletes) {
    // Both refused calls report into the same Outcome, so its list also shows the order in which
    // they were refused.
    Outcome first, second;
    manager().Login(AccountType::GOOGLEPLAY, completion(first), profileUpdated(first), newAccount(first));
    manager().Login(AccountType::FACEBOOK, completion(second), profileUpdated(second), newAccount(second));
    manager().LoginOfflineMode(AccountType::DEVICE, completion(second));
    // Checked before any waiting: a refusal is delivered inside the call itself, while the first
    // sign-in is still running. The offline sign-in is refused just like the online one.
    EXPECT_EQ(second.calls, (std::vector<std::string>{"complete BUSY FACEBOOK", "complete BUSY DEVICE"}));
    ASSERT_TRUE(waitForLogin());
    EXPECT_EQ(first.calls.front(), "complete OK GOOGLEPLAY");
    EXPECT_TRUE(logged("ACCOUNTS: Login: FACEBOOK: Attempt already in progress => type=GOOGLEPLAY"));
}

// One pairing of a local and a cloud profile for the same uid. The levels and times are inputs to
// the choice; the coins are fixed by the test at 111 locally and 999 in the cloud, so they show
// which side was taken even when levels and times are equal.
struct ReconcileCase {
    const char* name;
    AccountType type;
    int localLevel;
    std::int64_t localModified;
    int cloudLevel;
    std::int64_t cloudModified;
    // The expected result. It selects the expected coins and level, and together with the two
    // times decides whether an upload is waited for.
    bool cloudWins;
};

class ReconcileTest : public AccountManagerOnlineTest, public ::testing::WithParamInterface<ReconcileCase> {};

TEST_P(ReconcileTest, TheNewerProfileWinsByTheRules) {
    const ReconcileCase& c = GetParam();
    const bool fb = c.type == AccountType::FACEBOOK;
    // The Facebook uid is set by the answer queued on the next line, while the Google one is the
    // player the Google fake signs in. The uid must match in the local store, the cloud and the
    // sign-in, or the two profiles would never meet.
    const std::string uid = fb ? "fb-7" : "gp-player-1";
    if (fb) facebook->loginAnswers.push_back(platform::facebook::FakeFacebookSdk::success(uid));
    facebook->initialized = true;
    storeLocal(AccountManager::storageKeyFor(c.type), uid,
               profileJson(c.type, uid, c.localModified, c.localLevel, 111));
    seedCloudProfile(fb, uid, profileJson(c.type, uid, c.cloudModified, c.cloudLevel, 999));

    Outcome o;
    manager().Login(c.type, completion(o), profileUpdated(o), newAccount(o));
    ASSERT_TRUE(waitForLogin());
    EXPECT_EQ(o.calls, (std::vector<std::string>{"complete OK " + toString(c.type), "profile OK"}));
    const Player& local = AccountManager::LocalPlayer();
    // In GoogleHigherCloudLevelOlderWins this expects 999 coins and level "20", in
    // FacebookHigherCloudLevelOlderLoses 111 coins and level "12", from the same levels and times.
    EXPECT_EQ(local.Coins(), c.cloudWins ? 999 : 111);
    EXPECT_EQ(*local.Data().find("gmdatalvl"), std::to_string(c.cloudWins ? c.cloudLevel : c.localLevel));
    // This variable hides the fixture's stored() from here on, so the method has to be called
    // through this.
    MutablePlayer stored;
    ASSERT_TRUE(stored.fromJSON(this->stored(uid)));
    EXPECT_EQ(stored.Coins(), local.Coins()) << "the reconciled profile is stored under the uid";
    // A local profile newer than the cloud copy is sent up right after the sign-in.
    if (!c.cloudWins && c.localModified > c.cloudModified) {
        // Reached by NewerLocalIsSaved (3000 against 1000) and by
        // FacebookHigherCloudLevelOlderLoses (2000 against 1000). EqualKeepsLocal skips it, since
        // 1000 is not greater than 1000 and the cloud copy would stay at 999 coins. No time is
        // advanced by hand, as this save does not depend on the timer case.
        ASSERT_TRUE(runUntil(
            [&] {
                // A fresh player for each poll, so nothing from an earlier parse is left in it.
                // The wait ends only when the copy parses and holds the local coins.
                MutablePlayer cloud;
                return cloud.fromJSON(cloudProfile(fb ? "facebook" : "google", uid)) && cloud.Coins() == 111;
            },
            600, 1.0 / 60.0, true));
    }
}

// The first two cases differ only in the account type: for Google a cloud level of 20 beats 12
// although the cloud copy is older, for Facebook the later time decides. The next two show that a
// newer cloud copy wins with a lower level, 3 against 12. The names become parts of the test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReconcileTest,
    ::testing::Values(
        ReconcileCase{"GoogleHigherCloudLevelOlderWins", AccountType::GOOGLEPLAY, 12, 2000, 20, 1000, true},
        ReconcileCase{"FacebookHigherCloudLevelOlderLoses", AccountType::FACEBOOK, 12, 2000, 20, 1000, false},
        ReconcileCase{"GoogleNewerCloudWins", AccountType::GOOGLEPLAY, 12, 1000, 3, 2000, true},
        ReconcileCase{"FacebookNewerCloudWins", AccountType::FACEBOOK, 12, 1000, 3, 2000, true},
        ReconcileCase{"EqualKeepsLocal", AccountType::GOOGLEPLAY, 12, 1000, 12, 1000, false},
        ReconcileCase{"NewerLocalIsSaved", AccountType::GOOGLEPLAY, 12, 3000, 12, 1000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountManagerOnlineTest, WithoutANetworkTheTickWaitsAndSavesOnceItIsBack) {
    manager().Login(AccountType::GOOGLEPLAY);
    ASSERT_TRUE(waitForLogin());
    manager().addCoins(40);
    // Cut after the sign-in and the change, so the session is good and a save is due; the network
    // is the one thing missing.
    native->connected = false;
    // Empties the captured log, so the checks below see only what the tick writes and not lines
    // from the sign-in.
    allLines();
    lines.clear();
    advance(61);
    frames(20);
    // The two log lines mark how far the tick got: past the sign-in check, but not past the
    // network check.
    EXPECT_TRUE(logged("ACCOUNTS: _onCloudSaveTimerTick After IsLoggedIn"));
    EXPECT_FALSE(logged("ACCOUNTS: _onCloudSaveTimerTick After NetworkConnectivity IsConnected"));
    // The change is still pending. Nothing is altered before the next tick, so the save there
    // comes from this difference in times and not from a new change.
    EXPECT_LT(manager().CloudPlayer().LastModified(), AccountManager::LocalPlayer().LastModified());
    native->connected = true;
    advance(61);
    ASSERT_TRUE(runUntil(
        [&] {
            return manager().CloudPlayer().LastModified() == AccountManager::LocalPlayer().LastModified();
        },
        600, 1.0 / 60.0, true));
}

// A device account gets through its sign-in with no backend session, yet the timer still starts.
// Every tick therefore tries to save and is refused, and the case checks that this stays quiet and
// makes no backend call.
TEST_F(AccountManagerOnlineTest, TheDeviceAccountsCloudSavesAreRefusedAtEveryTick) {
    Outcome o;
    manager().Login(AccountType::DEVICE, completion(o), profileUpdated(o), newAccount(o));
    ASSERT_TRUE(waitForLogin());
    EXPECT_EQ(o.calls, (std::vector<std::string>{"complete OK DEVICE", "profile OK", "new"}));
    EXPECT_NE(manager().CloudSaveTimerId(), -1) << "the fetch was reached, so the timer runs";
    // Without a change the local profile would not be newer, and the ticks would have nothing to
    // refuse.
    manager().addCoins(5);
    // Drops the lines of the sign-in, so the count below starts from zero.
    log->take();
    // Long enough for two ticks, where the other cases advance by 61 for one. The count of 2 also
    // shows that a refused save does not stop the timer.
    advance(121);
    int refusals = 0;
    for (const auto& [level, line] : log->take()) {
        if (line.find("_setCloudProfile: Not able to setProfile Client is not LoggedIn") == std::string::npos)
            continue;
        ++refusals;
        // A player's console shows warnings and errors: an offline device account is neither.
        EXPECT_LT(static_cast<int>(level), static_cast<int>(glwtest::LogLevel::WARNING)) << line;
    }
    EXPECT_EQ(refusals, 2) << "one refusal per tick while the local profile is newer";
    EXPECT_EQ(standIn->callCount(), 0) << "a device account never reaches the backend";
}

TEST_F(AccountManagerOnlineTest, OfflineProgressCarriesIntoAFirstFacebookSignIn) {
    // Progress is made under a Google type but without any sign-in. The Facebook sign-in below has
    // to take over the working profile and change its type, not start from an empty one.
    manager().LoginOfflineMode(AccountType::GOOGLEPLAY);
    manager().addCoins(250);
    manager().addData("gmdatalvl", "9");
    facebook->initialized = true;
    facebook->loginAnswers.push_back(platform::facebook::FakeFacebookSdk::success("fb-1"));

    Outcome o;
    manager().Login(AccountType::FACEBOOK, completion(o), profileUpdated(o), newAccount(o));
    ASSERT_TRUE(waitForLogin());
    EXPECT_EQ(o.calls, (std::vector<std::string>{"complete OK FACEBOOK", "profile OK", "new"}))
        << "new because the backend created the account";
    EXPECT_EQ(facebook->loginPermissions.front(),
              (std::vector<std::string>{"public_profile", "user_friends"}));
    EXPECT_EQ(stored("facebook-uid"), "fb-1");
    // The stored copy is parsed, not the working profile, so this shows that the carried progress
    // was written under the new uid "fb-1".
    MutablePlayer stored;
    ASSERT_TRUE(stored.fromJSON(this->stored("fb-1")));
    EXPECT_EQ(stored.Coins(), 250);
    EXPECT_EQ(stored.levelFromData("gmdatalvl"), 9);
    EXPECT_EQ(AccountManager::LocalPlayer().AccountType(), AccountType::FACEBOOK);

    // Signed in again later: the account exists, so nothing is new.
    restart();
    // Set again after the restart, because a Facebook SDK that is not initialized makes the
    // sign-in fail with SESSION_ERROR.
    facebook->initialized = true;
    Outcome later;
    manager().Login(AccountType::FACEBOOK, completion(later), profileUpdated(later), newAccount(later));
    ASSERT_TRUE(waitForLogin());
    EXPECT_EQ(later.calls, (std::vector<std::string>{"complete OK FACEBOOK", "profile OK"}));
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 250);
}

TEST_F(AccountManagerOnlineTest, SessionFailuresLeaveTheProfileAndStopTheTimer) {
    manager().LoginOfflineMode(AccountType::DEVICE);
    manager().addCoins(30);
    // The answers are used up in order over two attempts. The first attempt takes the failed
    // authentication and never asks for a code; the second takes the successful one and then gets
    // the empty code. The empty code therefore waits in its queue until the second attempt.
    google->authAnswers.push_back({false, "network down", 0});
    google->codeAnswers.push_back({"", 0});
    google->authAnswers.push_back({true, "", 0});
    for (int attempt = 0; attempt < 2; ++attempt) {
        Outcome o;
        manager().Login(AccountType::GOOGLEPLAY, completion(o), profileUpdated(o), newAccount(o));
        ASSERT_TRUE(waitForLogin());
        EXPECT_EQ(o.calls, (std::vector<std::string>{"complete SESSION_ERROR GOOGLEPLAY"}));
        // The coins earned offline are still in the working profile after each failure, and no
        // cloud save timer is left running.
        EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 30);
        EXPECT_EQ(manager().CloudSaveTimerId(), -1);
        // The second attempt has to authenticate again in order to take its own queued answer.
        google->authenticated = false;
    }
    EXPECT_TRUE(logged("ACCOUNTS: LOGIN: GOOGLEPLAY: SESSION: Failed => network down"));
    EXPECT_TRUE(logged("ACCOUNTS: LOGIN: GOOGLEPLAY: SESSION: Failed => AuthCode could not be generated!"));

    // Without the Google Play Games app: refused before anything changes.
    native->installedApps.clear();
    // There is no wait after this Login: the refusal arrives before the call returns.
    Outcome o;
    manager().Login(AccountType::GOOGLEPLAY, completion(o));
    EXPECT_EQ(o.calls, (std::vector<std::string>{"complete GOOGLE_PLAY_UPDATE_NEEDED GOOGLEPLAY"}));

    // Game Center does not exist on the desktop.
    Outcome gc;
    manager().Login(AccountType::GAMECENTER, completion(gc));
    ASSERT_TRUE(waitForLogin());
    EXPECT_EQ(gc.calls, (std::vector<std::string>{"complete SESSION_ERROR GAMECENTER"}));
}

TEST_F(AccountManagerOnlineTest, AFacebookSignInThatGivesNoTokenFailsAndACancelSaysSo) {
    manager().LoginOfflineMode(AccountType::DEVICE);
    manager().addCoins(12);
    // Not started, then cancelled by the player: neither gives a token; the cancel is told apart, so
    // the game need not report a failure the player chose.
    for (bool started : {false, true}) {
        // No login answer is queued in either round. Not initialized, the sign-in ends as a
        // session error; initialized, the fake reports a cancel.
        facebook->initialized = started;
        Outcome o;
        manager().Login(AccountType::FACEBOOK, completion(o), profileUpdated(o), newAccount(o));
        ASSERT_TRUE(waitForLogin());
        EXPECT_EQ(o.calls, (std::vector<std::string>{started ? "complete USER_CANCELLED FACEBOOK"
                                                             : "complete SESSION_ERROR FACEBOOK"}))
            << started;
        EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 12);
        EXPECT_EQ(AccountManager::LocalPlayer().AccountType(), AccountType::DEVICE);
        // An empty uid shows that a failed sign-in leaves no trace in the store that a later start
        // could pick up.
        EXPECT_EQ(stored("facebook-uid"), "");
    }
    EXPECT_TRUE(logged("ACCOUNTS: ERROR: Facebook login failed => User cancelled! (USER_CANCELLED)"));
    // With no token there is nothing to send, so both rounds end before the backend is called.
    EXPECT_EQ(standIn->callCount(), 0);
}

std::string base64Url(const std::string& text) {
    return platform::base64UrlEncode(text);
}

TEST_F(AccountManagerOnlineTest, AGoogleIdTokenSignsInThroughOpenIdConnectOnTheSameAccount) {
    // The account exists from a sign-in by server auth code (another device, an older build).
    seedCloudProfile(false, "gp-player-1", profileJson(AccountType::GOOGLEPLAY, "gp-player-1", 9000, 7, 480));
    // This platform hands an ID token, in the form only the stand-in's OpenID Connect call takes.
    google->credential = platform::social::SocialPlatform::Credential::IdToken;
    // The token has the usual three parts, header, payload and signature, joined by dots, with "x"
    // in place of a signature. The "sub" value is the id seeded above, which is how the sign-in
    // lands on the existing account instead of making one.
    google->codeAnswers.push_back(
        {base64Url(R"({"alg":"none"})") + "." + base64Url(R"({"iss":"standin","sub":"gp-player-1"})") + ".x",
         0});
    Outcome o;
    manager().Login(AccountType::GOOGLEPLAY, completion(o), profileUpdated(o), newAccount(o));
    ASSERT_TRUE(waitForLogin());
    EXPECT_EQ(o.calls, (std::vector<std::string>{"complete OK GOOGLEPLAY", "profile OK"})) << "not new";
    EXPECT_EQ(AccountManager::LocalPlayer().AccountType(), AccountType::GOOGLEPLAY);
    EXPECT_EQ(AccountManager::LocalPlayer().Id(), "gp-player-1");
    // No local profile was stored, so 480 can only have come from the seeded cloud copy.
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 480) << "the cloud copy of the same account";
    EXPECT_FALSE(manager().SessionTicket().empty());
    EXPECT_EQ(stored("googleplay-uid"), "gp-player-1");
}

// What a Facebook sign-in does with each answer of the backend: a refused token is forgotten and the
// sign-in fails (the game shows its failure dialog); no answer at all falls back on the local profile,
// and is not taken for a new account because the Google sign-in before it made one.
struct FacebookBackendCase {
    const char* name;
    const char* token;
    StandInBackend::FailMode failure;
    // The expected callbacks, and also the switch for the rest of the test: a single entry means
    // the sign-in was refused, two mean it went on locally.
    std::vector<std::string> calls;
};

class FacebookBackendTest : public AccountManagerOnlineTest,
                            public ::testing::WithParamInterface<FacebookBackendCase> {};

TEST_P(FacebookBackendTest, ARefusedTokenIsForgottenWhileAnUnreachableBackendPlaysOnLocally) {
    const FacebookBackendCase& c = GetParam();
    manager().Login(AccountType::GOOGLEPLAY);
    ASSERT_TRUE(waitForLogin());
    // These coins belong to the Google profile and are followed through both outcomes: kept in
    // place on a refusal, carried into the "fb-5" profile when no answer comes.
    manager().addCoins(40);
    facebook->initialized = true;
    auto answer = platform::facebook::FakeFacebookSdk::success("fb-5");
    // Overrides the token in the successful SDK answer, so Facebook itself agrees to the sign-in
    // and only the backend's reply differs between the cases.
    answer.session->TokenString = c.token;
    facebook->loginAnswers.push_back(answer);
    // Set after the Google sign-in has finished, so the failure falls on the Facebook one. In
    // TokenRefused the mode is None, and the refusal comes from the token alone.
    standIn->setFailure({c.failure, 1, 0});

    Outcome o;
    manager().Login(AccountType::FACEBOOK, completion(o), profileUpdated(o), newAccount(o));
    ASSERT_TRUE(waitForLogin());
    EXPECT_EQ(o.calls, c.calls);
    const bool refused = c.calls.size() == 1;
    // On a refusal the Facebook session is dropped as well, so the next attempt does not start
    // from the same refused token. With no answer the token was never judged, and the session is
    // kept.
    EXPECT_EQ(facebook->IsLoggedIn(), !refused);
    EXPECT_EQ(stored("facebook-uid"), refused ? "" : "fb-5");
    const Player& player = AccountManager::LocalPlayer();
    EXPECT_EQ(player.AccountType(), refused ? AccountType::GOOGLEPLAY : AccountType::FACEBOOK);
    EXPECT_EQ(player.Id(), refused ? "gp-player-1" : "fb-5");
    EXPECT_EQ(player.Coins(), 40) << "the Google profile's coins either way";
    if (refused) {
        EXPECT_TRUE(manager().SessionToken().empty());
        EXPECT_TRUE(logged("ACCOUNTS: Login: FACEBOOK: The backend refused the session => signed out of it"));
    }
}

// "expired-token" lacks the "standin:" prefix used by the tokens that sign in, while the dropped
// request carries a token in the accepted form.
INSTANTIATE_TEST_SUITE_P(Answers, FacebookBackendTest,
                         ::testing::Values(FacebookBackendCase{"TokenRefused",
                                                               "expired-token",
                                                               StandInBackend::FailMode::None,
                                                               {"complete SESSION_ERROR FACEBOOK"}},
                                           FacebookBackendCase{"NoAnswer",
                                                               "standin:fb-5",
                                                               StandInBackend::FailMode::Drop,
                                                               {"complete OK FACEBOOK", "profile OK"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadReplyCase {
    const char* name;
    StandInBackend::FailMode mode;
};

class BadReplyTest : public AccountManagerOnlineTest, public ::testing::WithParamInterface<BadReplyCase> {};

TEST_P(BadReplyTest, AFailedFetchSignsInFromTheLocalProfileAndRetriesTheSave) {
    storeLocal("googleplay-uid", "gp-player-1",
               profileJson(AccountType::GOOGLEPLAY, "gp-player-1", 5000, 6, 321));
    standIn->setFailure({GetParam().mode, 1, 50});
    Outcome o;
    manager().Login(AccountType::GOOGLEPLAY, completion(o), profileUpdated(o), newAccount(o));
    ASSERT_TRUE(waitForLogin());
    // The slow case parts here because its fetch succeeds. The checks below hold only for a fetch
    // that failed.
    if (GetParam().mode == StandInBackend::FailMode::Slow) {
        // A slow reply is still a reply: the account is created.
        EXPECT_EQ(o.calls, (std::vector<std::string>{"complete OK GOOGLEPLAY", "profile OK", "new"}));
        return;
    }
    // No "new" here: without a reply, and with a profile already stored, the player is not taken
    // for a new one.
    EXPECT_EQ(o.calls, (std::vector<std::string>{"complete OK GOOGLEPLAY", "profile OK"}));
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 321);
    // Zero means that no cloud profile was taken over; the stored local one, modified at 5000, is
    // in use. The timer runs all the same.
    EXPECT_EQ(manager().CloudPlayer().LastModified(), 0);
    EXPECT_NE(manager().CloudSaveTimerId(), -1);
    EXPECT_TRUE(
        logged("ACCOUNTS: Login: Cloud profile could not be fetched or empty as it is new! Using local..."));
    // Not signed in to the backend: the tick's save is refused and logged.
    lines.clear();
    advance(61);
    EXPECT_TRUE(logged("ACCOUNTS: LOGIN: _setCloudProfile: Not able to setProfile Client is not LoggedIn"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadReplyTest,
                         ::testing::Values(BadReplyCase{"ErrorEnvelope",
                                                        StandInBackend::FailMode::ErrorEnvelope},
                                           BadReplyCase{"DroppedConnection", StandInBackend::FailMode::Drop},
                                           BadReplyCase{"SlowReply", StandInBackend::FailMode::Slow}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountManagerOnlineTest, ACloudProfileThatDoesNotDecompressNeverReplacesTheLocalOne) {
    storeLocal("googleplay-uid", "gp-player-1",
               profileJson(AccountType::GOOGLEPLAY, "gp-player-1", 5000, 6, 321));
    // The flag says the value is compressed, but it does not decompress. The fetch itself
    // succeeds, so this covers bad content and not a bad reply.
    seedCloud(false, "gp-player-1", {{"profile", "bm90IGEgcGFja2V0"}, {"profile_comp", "true"}});
    Outcome o;
    manager().Login(AccountType::GOOGLEPLAY, completion(o), profileUpdated(o), newAccount(o));
    ASSERT_TRUE(waitForLogin());
    EXPECT_EQ(o.calls, (std::vector<std::string>{"complete OK GOOGLEPLAY", "profile OK"}));
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 321);
    // The good local profile then replaces the damaged cloud copy.
    ASSERT_TRUE(runUntil(
        [&] {
            // While the damaged copy is still there, no profile comes out of it and the poll goes
            // on. It ends once the local profile with 321 coins has been uploaded.
            MutablePlayer cloud;
            return cloud.fromJSON(cloudProfile("google", "gp-player-1")) && cloud.Coins() == 321;
        },
        600, 1.0 / 60.0, true));
    // The damaged value must not turn up in an error message either, since a real one would be a
    // player's profile.
    for (const auto& line : allLines()) EXPECT_EQ(line.find("bm90IGEgcGFja2V0"), std::string::npos) << line;
}

TEST_F(AccountManagerOnlineTest, AnUncompressedCloudProfileIsReadAsPlainJson) {
    // There is no "profile_comp" entry next to the profile, and that is what makes it read as
    // plain JSON. With no local profile stored, the 777 coins can only come from the cloud.
    seedCloud(false, "gp-player-1",
              {{"profile", profileJson(AccountType::GOOGLEPLAY, "gp-player-1", 9000, 30, 777)}});
    Outcome o;
    manager().Login(AccountType::GOOGLEPLAY, completion(o), profileUpdated(o), newAccount(o));
    ASSERT_TRUE(waitForLogin());
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 777);
}

TEST_F(AccountManagerOnlineTest, WithoutAnEndpointSignInPlaysOnLocally) {
    backendClient = std::make_shared<backend::RestBackendClient>(backend::BackendSettings{}, http);
    platform::backend::setBackendClient(backendClient);
    Outcome o;
    manager().Login(AccountType::GOOGLEPLAY, completion(o), profileUpdated(o), newAccount(o));
    ASSERT_TRUE(waitForLogin());
    // Unlike BadReplyTest, nothing is stored locally here, and the sign-in does report a new
    // account.
    EXPECT_EQ(o.calls, (std::vector<std::string>{"complete OK GOOGLEPLAY", "profile OK", "new"}));
    EXPECT_NE(manager().CloudSaveTimerId(), -1);
    EXPECT_TRUE(logged("no backend endpoint is configured"));
}

TEST_F(AccountManagerOnlineTest, LogoutSignsOutOfFacebookAndForgetsTheSession) {
    facebook->initialized = true;
    facebook->loginAnswers.push_back(platform::facebook::FakeFacebookSdk::success("fb-2"));
    manager().Login(AccountType::FACEBOOK);
    ASSERT_TRUE(waitForLogin());
    // Shows that there is a session to lose; without it the checks after Logout could pass
    // although nothing had been signed in.
    ASSERT_TRUE(backendClient->IsClientLoggedIn());
    manager().Logout();
    EXPECT_FALSE(backendClient->IsClientLoggedIn());
    EXPECT_FALSE(facebook->IsLoggedIn());
    EXPECT_EQ(AccountManager::LocalPlayer().AccountType(), AccountType::FACEBOOK)
        << "the game resets it, not Logout";
}

TEST_F(AccountManagerOnlineTest, NoLogLineCarriesAProfileOrAToken) {
    manager().LoginOfflineMode(AccountType::DEVICE);
    // A marker inside the profile data: if any code logged the profile's contents, this word would
    // show up in the lines.
    manager().addData("gmdatawords", "SECRETWORD");
    facebook->initialized = true;
    facebook->loginAnswers.push_back(platform::facebook::FakeFacebookSdk::success("fb-3"));
    manager().Login(AccountType::FACEBOOK);
    ASSERT_TRUE(waitForLogin());
    const std::string ticket = manager().SessionTicket();
    // Must hold before the search below: find with an empty string matches at position 0 of every
    // line, so an empty ticket would make each line look like a leak.
    ASSERT_FALSE(ticket.empty());
    restart();
    // Loads the stored Facebook profile after the restart, so the lines written while reading a
    // profile back are searched along with those of the sign-in.
    manager().LoginOfflineMode(AccountType::FACEBOOK);
    for (const auto& line : allLines()) {
        EXPECT_EQ(line.find("SECRETWORD"), std::string::npos) << line;
        EXPECT_EQ(line.find("standin:fb-3"), std::string::npos) << line;
        EXPECT_EQ(line.find(ticket), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace accounts_test
