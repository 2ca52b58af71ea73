// The game's only gateway to Facebook: starts the SDK, signs the player in with read permissions,
// exposes the session's access token, reads the profile, friends and invitable friends from the
// Graph API, and opens the app-request, link-share and feed dialogs. Results come back through the
// callbacks the caller gives (any may be empty), with ReturnCode values. Raw replies are logged
// only after cleaning and never with the access token. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anvil/accounts/ReturnCode.h"
#include "anvil/common/core/SingletonBehaviour.h"
#include "platform/facebook/FacebookSdk.h"

namespace Quenlit::Anvil::Services::Accounts {

class FacebookManager : public Common::Core::SingletonBehaviour<FacebookManager> {
  public:
    struct User {
        std::string Id;
        std::string BizToken;
        std::string NameFirst;
        std::string NameLast;
        std::string Gender;
        std::string Avatar;
        std::vector<User> Friends;
        std::vector<User> InvitableFriends;

        // Indented JSON of the record, for the log.
        std::string toJSON() const;
    };

    enum class ErrorCode : std::int32_t { FAILED = -1, USER_CANCEL = -2, BAD_PARAMS = -2 };

    using CallbackLogin = std::function<void(ReturnCode)>;
    using CallbackError = std::function<void(ReturnCode, const std::string& message)>;
    using CallbackProfile = std::function<void()>;
    using CallbackFriends = std::function<void()>;
    using CallbackInvitableFriendsFetched = std::function<void(const std::vector<User>&)>;
    using CallbackInvitableFriends = std::function<void()>;
    using CallbackAppRequest = std::function<void()>;
    using CallbackShareLink = std::function<void(const platform::facebook::DialogResult&)>;
    using CallbackFeedShare = std::function<void(const platform::facebook::DialogResult&)>;

    static constexpr std::string_view kGraphAPIVersion = "v2.10";
    static constexpr std::array<std::string_view, 2> kRequiredPermissions = {"public_profile",
                                                                             "user_friends"};
    static constexpr int PROFILE_PIC_WIDTH = 200;
    static constexpr int PROFILE_PIC_HEIGHT = 200;
    // The game's Facebook app id (a build setting; empty when Facebook is not configured).
    static std::string kAppID();

    void initialize() override;

    bool IsReady() const;
    bool IsLoggedIn() const;
    std::string Token() const;
    User& CurrentUser() { return _user; }
    const User& CurrentUser() const { return _user; }

    void login(const std::vector<std::string>& additionalPermissions, CallbackLogin onComplete,
               CallbackError onError);
    void logout();
    // A sign-in that waits for the player elsewhere (the desktop's device login) shows its prompt
    // through the presenter; CancelLogin ends that wait (the sign-in then fails with USER_CANCELLED)
    // and OpenLoginPage opens its page again (false when the browser could not be opened).
    void SetLoginPromptPresenter(platform::facebook::FacebookSdk::LoginPromptPresenter presenter);
    void CancelLogin();
    bool OpenLoginPage();
    void getProfile(CallbackProfile onComplete, CallbackError onError);
    void getFriends(CallbackFriends onComplete, CallbackError onError);
    void geInvitableFriends(CallbackInvitableFriends onComplete, CallbackInvitableFriendsFetched onFetched,
                            CallbackError onError, int friendsPerPage);
    std::string getProfilePictureURLByFBID(std::string_view userId, int width, int height) const;

    void AppRequest(const std::string& message, const std::vector<std::string>& to,
                    const std::vector<std::string>& filters, const std::vector<std::string>& excludeIds,
                    std::optional<int> maxRecipients, const std::string& data, const std::string& title,
                    CallbackAppRequest onComplete, CallbackError onError);
    void ShareLink(const std::string& link, const std::string& title, const std::string& description,
                   const std::string& picture, CallbackShareLink onComplete, CallbackError onError);
    void FeedShare(const std::string& toId, const std::string& link, const std::string& linkName,
                   const std::string& caption, const std::string& description, const std::string& picture,
                   const std::string& mediaSource, CallbackFeedShare onComplete, CallbackError onError);

    bool InvitableFriendsFetching() const { return m_bInvitibleFriendsFetching; }

    // The cleaning of raw Graph texts for the log: Unicode escapes decoded, "\/" made "/".
    static std::string cleanRawText(std::string_view raw);

  private:
    void _onInvitablePage(const platform::facebook::GraphResult* result);

    User _user;
    bool m_bInvitibleFriendsFetching = false;
    CallbackInvitableFriends m_InvitableCompleteCallback;
    CallbackInvitableFriendsFetched m_InvitableFetchCallback;
    CallbackError m_InvitableErrorCallback;
    int m_iFriendsPerPage = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

  protected:
    void onDestroy() override;
};

}  // namespace Quenlit::Anvil::Services::Accounts
