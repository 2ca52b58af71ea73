// The account manager without a network: the offline sign-in over the local store, the coin and data
// operations with their write-through, and what survives a restart.
#include <gtest/gtest.h>

#include "anvil/common/extensions/StringsExtensions.h"
#include "tests/anvil/accounts/manager/AccountTestSupport.h"

namespace accounts_test {
namespace {

// Adds nothing to AccountTest; the name of its own gives these tests a separate suite.
class AccountManagerOfflineTest : public AccountTest {};

// The uid the manager is expected to derive from a device id: its SHA-1 in lowercase hex. The cast
// to unsigned char is needed because tolower() is undefined for negative values.
std::string deviceUidOf(const std::string& deviceId) {
    std::string hash = Quenlit::Anvil::Common::Extensions::StringsExtensions::ToSHA1(deviceId);
    for (auto& c : hash) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hash;
}

// The completion runs twice here, first OK and then ERROR, with the profile and new-account
// callbacks between, so a caller must not treat the first completion as the last. The reports say
// DEVICE although the uid goes under the key of the requested kind and the local player carries
// that kind.
TEST_F(AccountManagerOfflineTest, FirstStartOfflineCreatesADeviceUidUnderTheRequestedKeyAndReportsTwice) {
    Outcome o;
    manager().LoginOfflineMode(AccountType::GOOGLEPLAY, completion(o), profileUpdated(o), newAccount(o));
    EXPECT_EQ(o.calls,
              (std::vector<std::string>{"complete OK DEVICE", "profile OK", "new", "complete ERROR DEVICE"}));
    const std::string uid = deviceUidOf("device-A");
    // SHA-1 yields 20 bytes, two hex digits each.
    EXPECT_EQ(uid.size(), 40u);
    EXPECT_EQ(stored("googleplay-uid"), uid);
    EXPECT_EQ(stored("offline-uid"), "");
    EXPECT_EQ(AccountManager::LocalPlayer().Id(), uid);
    EXPECT_EQ(AccountManager::LocalPlayer().AccountType(), AccountType::GOOGLEPLAY);
    EXPECT_TRUE(AccountManager::IsLoggedIn());
    EXPECT_EQ(manager().CloudSaveTimerId(), -1) << "an offline sign-in leaves the cloud save stopped";
    // The profile itself is first stored by the first change.
    EXPECT_EQ(stored(uid), "");
    // Signing in stores only the uid; this first change is what writes the profile, under the uid
    // as its key.
    manager().addCoins(200);
    EXPECT_NE(stored(uid), "");
}

// Each change is written as it is made, with no save call before the restart. The second sign-in
// finds both uid and profile, so it completes once, with the stored type instead of DEVICE, and
// the new-account callback stays silent.
TEST_F(AccountManagerOfflineTest, CoinsAndDataSurviveARestartAndLoadWithTheStoredType) {
    manager().LoginOfflineMode(AccountType::GOOGLEPLAY);
    manager().addCoins(200);
    manager().addData("gmdatalvl", "7");
    manager().subtractCoins(40);
    const std::string id = AccountManager::LocalPlayer().Id();

    restart();
    Outcome o;
    manager().LoginOfflineMode(AccountType::GOOGLEPLAY, completion(o), profileUpdated(o), newAccount(o));
    EXPECT_EQ(o.calls, (std::vector<std::string>{"complete OK GOOGLEPLAY", "profile OK"}));
    EXPECT_EQ(AccountManager::LocalPlayer().Id(), id);
    // 200 added less 40 taken.
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 160);
    EXPECT_EQ(*AccountManager::LocalPlayer().Data().find("gmdatalvl"), "7");
    EXPECT_TRUE(logged("ACCOUNTS: LoginOfflineMode: GOOGLEPLAY: Loading player => profile=id=" + id));
}

// Signing in without changing anything leaves a uid that points at no profile. The next start then
// gets a single ERROR, with no profile or new-account callback, and the type in progress must
// return to UNKNOWN.
TEST_F(AccountManagerOfflineTest, AUidWithoutAStoredProfileReportsErrorAndLeavesTheProfileReset) {
    manager().LoginOfflineMode(AccountType::DEVICE);  // uid stored, profile never written
    restart();
    Outcome o;
    manager().LoginOfflineMode(AccountType::DEVICE, completion(o), profileUpdated(o), newAccount(o));
    EXPECT_EQ(o.calls, (std::vector<std::string>{"complete ERROR DEVICE"}));
    EXPECT_FALSE(AccountManager::IsLoggedIn());
    EXPECT_EQ(manager().LoginTypeInProgress(), AccountType::UNKNOWN);
}

// Unlike the very first start, a device account already exists here, so no new uid is made: the 55
// coins show that the device profile was loaded, and the requested kind's key stays empty.
TEST_F(AccountManagerOfflineTest, AnotherKindWithoutAUidFallsBackToTheDeviceAccount) {
    manager().LoginOfflineMode(AccountType::DEVICE);
    manager().addCoins(55);
    Outcome o;
    manager().LoginOfflineMode(AccountType::FACEBOOK, completion(o), profileUpdated(o), newAccount(o));
    EXPECT_EQ(o.calls, (std::vector<std::string>{"complete OK DEVICE", "profile OK"}));
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 55);
    EXPECT_EQ(stored("facebook-uid"), "");
}

// Both entry points share one Outcome, so the list also shows that each reports exactly once and
// that neither calls the other two callbacks.
TEST_F(AccountManagerOfflineTest, UnknownTypeIsRefusedAndChangesNothing) {
    Outcome o;
    manager().LoginOfflineMode(AccountType::UNKNOWN, completion(o), profileUpdated(o), newAccount(o));
    manager().Login(AccountType::UNKNOWN, completion(o), profileUpdated(o), newAccount(o));
    EXPECT_EQ(o.calls,
              (std::vector<std::string>{"complete BAD_ARGUMENTS UNKNOWN", "complete BAD_ARGUMENTS UNKNOWN"}));
    EXPECT_FALSE(AccountManager::IsLoggedIn());
}

TEST_F(AccountManagerOfflineTest, CoinOperationsReportTheBalanceAndRefuseNegativeAmounts) {
    manager().LoginOfflineMode(AccountType::DEVICE);
    struct Step {
        bool add;
        std::int64_t amount;
        ReturnCode code;
        std::int64_t balance;
    };
    // The steps build on one another, as the balance carries over: 300 - 500 gives -200, and the
    // refused steps after it still report that balance. Zero is a valid amount, only negative ones
    // are refused.
    const Step steps[] = {
        {true, 300, ReturnCode::OK, 300},
        {false, 500, ReturnCode::OK, -200},  // no floor: callers check the balance first
        {true, -1, ReturnCode::BAD_ARGUMENTS, -200},
        {false, -5, ReturnCode::BAD_ARGUMENTS, -200},
        {true, 0, ReturnCode::OK, -200},
    };
    for (const Step& step : steps) {
        // Neither starting value is expected by any step, so a callback that never ran would fail
        // the checks below. They follow directly, so the reply has to come before the operation
        // returns.
        ReturnCode code = ReturnCode::ACCOUNT_DOES_NOT_EXIST;
        std::int64_t balance = 0;
        auto cb = [&](ReturnCode c, std::int64_t b) {
            code = c;
            balance = b;
        };
        if (step.add)
            manager().addCoins(step.amount, cb);
        else
            manager().subtractCoins(step.amount, cb);
        EXPECT_EQ(code, step.code) << step.amount;
        EXPECT_EQ(balance, step.balance) << step.amount;
    }
    EXPECT_TRUE(logged("ACCOUNTS: addCoins: Amount cannot be negative => -1"));
    EXPECT_TRUE(logged("ACCOUNTS: subtractCoins: Amount cannot be negative => -5"));
}

// An empty value is refused just like an empty key, while removing a key that is not there counts
// as success. The codes are gathered in call order, so a missing or doubled reply shifts the list
// and fails too.
TEST_F(AccountManagerOfflineTest, DataOperationsRefuseEmptyArgumentsAndNeverLogTheValue) {
    manager().LoginOfflineMode(AccountType::DEVICE);
    std::vector<ReturnCode> codes;
    auto cb = [&](ReturnCode c) { codes.push_back(c); };
    manager().addData("k", "", cb);
    manager().addData("", "secret-value", cb);
    manager().removeData("", cb);
    manager().removeData("absent", cb);
    manager().addData("k", "v", cb);
    manager().removeData("k", cb);
    EXPECT_EQ(codes, (std::vector<ReturnCode>{ReturnCode::BAD_ARGUMENTS, ReturnCode::BAD_ARGUMENTS,
                                              ReturnCode::BAD_ARGUMENTS, ReturnCode::OK, ReturnCode::OK,
                                              ReturnCode::OK}));
    // The value was passed with an empty key, so this covers the refusal's own log line as well.
    for (const auto& line : allLines()) EXPECT_EQ(line.find("secret-value"), std::string::npos) << line;
}

TEST_F(AccountManagerOfflineTest, ABatchLandsInOneWriteOrNotAtAll) {
    manager().LoginOfflineMode(AccountType::DEVICE);
    manager().addData("gmdatawords", "[\"CAT\"]");
    const std::string before = stored(AccountManager::LocalPlayer().Id());

    ReturnCode refused = ReturnCode::OK;
    // The valid entry stands ahead of the bad one on purpose: a manager that applied entries as it
    // went would leave gmdatalvl behind. The whole batch has to be checked before anything
    // changes.
    manager().updateData({{"gmdatalvl", std::string("3")}, {"", std::string("x")}},
                         [&](ReturnCode c) { refused = c; });
    EXPECT_EQ(refused, ReturnCode::BAD_ARGUMENTS);
    EXPECT_EQ(stored(AccountManager::LocalPlayer().Id()), before) << "a refused batch changes nothing";
    EXPECT_FALSE(AccountManager::LocalPlayer().Data().contains("gmdatalvl"));

    ReturnCode ok = ReturnCode::ERROR;
    // An entry without a value removes its key, so one batch can set and remove.
    manager().updateData({{"gmdatalvl", std::string("3")}, {"gmdatawords", std::nullopt}},
                         [&](ReturnCode c) { ok = c; });
    EXPECT_EQ(ok, ReturnCode::OK);
    MutablePlayer reread;
    // Parsed from the stored text and not taken from LocalPlayer(), to prove that the batch
    // reached the store and not just memory.
    ASSERT_TRUE(reread.fromJSON(stored(AccountManager::LocalPlayer().Id())));
    EXPECT_EQ(*reread.Data().find("gmdatalvl"), "3");
    EXPECT_FALSE(reread.Data().contains("gmdatawords"));

    manager().addData({{"a", "1"}, {"b", "2"}});
    ASSERT_TRUE(reread.fromJSON(stored(AccountManager::LocalPlayer().Id())));
    // gmdatalvl, a and b; gmdatawords went with the batch before.
    EXPECT_EQ(reread.Data().size(), 3u);
}

TEST_F(AccountManagerOfflineTest, CoinsWithDataChangesLandTogetherOrNotAtAll) {
    manager().LoginOfflineMode(AccountType::DEVICE);
    manager().addCoins(500);
    const std::string before = stored(AccountManager::LocalPlayer().Id());
    struct Refused {
        bool add;
        std::int64_t amount;
        std::vector<AccountManager::DataChange> changes;
    };
    // One case for each ground of refusal: an empty key beside a valid removal, an empty value,
    // and a negative amount with valid changes. An empty string is not the same as no value: the
    // first is refused, the second removes the key.
    for (const Refused& r : {Refused{true, 50, {{"gmdatachrwd", std::nullopt}, {"", std::string("x")}}},
                             Refused{false, 120, {{"gmdatahntcells", std::string()}}},
                             Refused{false, -120, {{"gmdatahntcells", std::string("{\"CAT\":1}")}}}}) {
        // Starts as OK so that a refusal which is never reported fails the test.
        ReturnCode code = ReturnCode::OK;
        std::int64_t balance = 0;
        auto cb = [&](ReturnCode c, std::int64_t b) {
            code = c;
            balance = b;
        };
        if (r.add)
            manager().addCoins(r.amount, r.changes, cb);
        else
            manager().subtractCoins(r.amount, r.changes, cb);
        EXPECT_EQ(code, ReturnCode::BAD_ARGUMENTS) << r.amount;
        EXPECT_EQ(balance, 500) << "the balance is reported as it stays";
    }
    // Comparing the whole stored text covers coins and data at once, so neither half of a refused
    // call may have landed.
    EXPECT_EQ(stored(AccountManager::LocalPlayer().Id()), before) << "a refused call changes nothing";

    ReturnCode code = ReturnCode::ERROR;
    std::int64_t balance = 0;
    manager().subtractCoins(120, {{"gmdatahntcells", std::string("{\"CAT\":1}")}},
                            [&](ReturnCode c, std::int64_t b) {
                                code = c;
                                balance = b;
                            });
    EXPECT_EQ(code, ReturnCode::OK);
    EXPECT_EQ(balance, 380);
    // The first call pays 75 and sets an entry, the second pays 75 and removes it, each in one
    // step with its coins. Both pass an empty callback, so the result is checked through the store
    // alone.
    manager().addCoins(75, {{"gmdatachrwd", std::string("{\"chapter\":1,\"coins\":75}")}}, {});
    manager().addCoins(75, {{"gmdatachrwd", std::nullopt}}, {});
    MutablePlayer reread;
    ASSERT_TRUE(reread.fromJSON(stored(AccountManager::LocalPlayer().Id())));
    // 500 - 120 = 380, then 75 twice.
    EXPECT_EQ(reread.Coins(), 530);
    EXPECT_EQ(*reread.Data().find("gmdatahntcells"), "{\"CAT\":1}");
    EXPECT_FALSE(reread.Data().contains("gmdatachrwd"));
}

}  // namespace
}  // namespace accounts_test
