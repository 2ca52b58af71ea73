/*
 * Schedules local notifications through the native plug-in and passes the plug-in's events on to
 * one listener. Waking installs the event handlers and registers the notification kinds; from then
 * on, update polls the plug-in, and the handlers find the live instance and hand each notification
 * to _deliver. Outgoing notifications are put together in BuildNotification, whose title and
 * message fields are the ones _deliver reads back on arrival. The listener has to be set before an
 * event comes, because events are not kept for later.
 */
#include "game/services/NativeNotificationManager.h"

#include <chrono>

#include "anvil/common/logger/Log.h"
#include "engine/Engine.h"
#include "platform/native/NativePlugin.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;
using platform::native::LocalNotification;

namespace {

// How often the plug-in is asked to deliver what has come due (seconds of real time).
constexpr double kPollSeconds = 1.0;

// Wall-clock seconds since the Unix epoch, with fractions cut off. Engine time would not do here,
// since a fire date has to be a calendar moment.
std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void NativeNotificationManager::awake() {
    SingletonBehaviour::awake();
    // The base awake can leave this object destroyed. Returning here keeps _registered false, so
    // that object's onDestroy leaves the plug-in's handlers alone.
    if (gameObject().isDestroyed()) return;
    Log::Debug("NativeNotificationManager :: Started");

    platform::native::NativePlugin::NotificationHandlers handlers;
    // The handlers capture nothing and look the instance up at each call, so an event that comes
    // when there is no instance is dropped instead of reaching a dead object.
    handlers.didFinishRegisterForRemoteNotification = [](const std::string& token,
                                                         const std::optional<std::string>& error) {
        if (HasInstance()) Instance()->_onRegistrationFinished(token, error);
    };
    handlers.didLaunchWithRemoteNotification = [](const LocalNotification& n) {
        Log::Debug("NativeNotificationManager :: Application did launch with remote notification.");
        // The last argument tells the listener whether the player was already in the game: false
        // for a launch from a notification, true for one received while running.
        if (HasInstance()) Instance()->_deliver(n, false);
    };
    handlers.didReceiveRemoteNotification = [](const LocalNotification& n) {
        Log::Debug("NativeNotificationManager :: Application received remote notification.");
        if (HasInstance()) Instance()->_deliver(n, true);
    };
    handlers.didLaunchWithLocalNotification = [](const LocalNotification& n) {
        Log::Debug("NativeNotificationManager :: Application did launch with local notification.");
        if (HasInstance()) Instance()->_deliver(n, false);
    };
    handlers.didReceiveLocalNotification = [](const LocalNotification& n) {
        Log::Debug("NativeNotificationManager :: Application received local notification.");
        if (HasInstance()) Instance()->_deliver(n, true);
    };
    handlers.didFailToShowNotification = [](const LocalNotification&, const std::string& error) {
        Log::Warning("NativeNotificationManager :: The desktop could not show the notification: {0}", error);
    };
    auto& plugin = platform::native::nativePlugin();
    // Handlers go in before the registration, so anything it reports finds them in place.
    plugin.setNotificationHandlers(std::move(handlers));
    plugin.registerNotificationTypes(m_notificationType);
    _registered = true;
}

void NativeNotificationManager::onDestroy() {
    // Only the instance that installed the handlers clears them.
    if (_registered) platform::native::nativePlugin().setNotificationHandlers({});
    SingletonBehaviour::onDestroy();
}

void NativeNotificationManager::update() {
    // Unscaled time keeps the polls coming when game time is slowed or paused.
    _sincePoll += engine().time().unscaledDeltaTime();
    if (_sincePoll < kPollSeconds) return;
    // The overshoot is dropped, so polls are at least a second apart, not exactly one: with frames
    // of 0.4 s the sum reaches 1.2, polls, and the next poll comes at 2.4 s.
    _sincePoll = 0;
    auto& plugin = platform::native::nativePlugin();
    plugin.pollNotifications();
    if (!_closedRemindersReported) {
        std::string why;
        const auto closed = plugin.closedReminders(&why);
        // Unknown means no answer yet, so the question is asked again at the next poll. The first
        // definite answer ends the asking, and only Unavailable is logged.
        if (closed != platform::native::NativePlugin::ClosedReminders::Unknown) {
            _closedRemindersReported = true;
            if (closed == platform::native::NativePlugin::ClosedReminders::Unavailable)
                Log::Debug("NativeNotificationManager :: Reminders come only while the game runs: {0}", why);
        }
    }
}

LocalNotification NativeNotificationManager::BuildNotification(const std::string& a_strTitle,
                                                               const std::string& a_strMessage,
                                                               std::int64_t a_iFireAfterSec,
                                                               const Payload& a_Payload,
                                                               RepeatInterval a_eRepeatInterval) {
    LocalNotification n;
    n.userInfo = a_Payload;
    n.ios.hasAction = true;
    n.ios.alertAction = "";
    n.android.contentTitle = a_strTitle;
    n.android.tickerText = "";
    n.android.largeIcon = "";
    n.alertBody = a_strMessage;
    // The delay becomes an absolute time: 60 seconds asked at 1000 gives 1060. A zero or negative
    // delay is not adjusted and gives a date that is already due.
    n.fireDate = unixNow() + a_iFireAfterSec;
    n.repeatInterval = a_eRepeatInterval;
    n.soundName = "";
    return n;
}

std::string NativeNotificationManager::SendLocalNotification(const std::string& a_strTitle,
                                                             const std::string& a_strMessage,
                                                             std::int64_t a_iFireAfterSec,
                                                             const Payload& a_Payload,
                                                             RepeatInterval a_eRepeatInterval) {
    return platform::native::nativePlugin().scheduleLocalNotification(
        BuildNotification(a_strTitle, a_strMessage, a_iFireAfterSec, a_Payload, a_eRepeatInterval));
}

void NativeNotificationManager::CancelLocalNotification(const std::string& a_strNotificationID) {
    platform::native::nativePlugin().cancelLocalNotification(a_strNotificationID);
}

void NativeNotificationManager::CancelAllLocalNotifications() {
    platform::native::nativePlugin().cancelAllLocalNotifications();
}

void NativeNotificationManager::InitRemoteNotification() {
    platform::native::nativePlugin().registerForRemoteNotifications();
}

void NativeNotificationManager::_deliver(const LocalNotification& notification, bool aUserIsActive) {
    Log::Debug("NativeNotificationManager::FetchNotificationResult");
    // The map holds one entry per key, sorted by key, so the payload's own order ends here. The
    // three keys written next replace payload entries of the same name.
    std::map<std::string, std::string> payload(notification.userInfo.begin(), notification.userInfo.end());
    payload["LocalID"] = notification.id;
    payload["TickerText"] = notification.android.tickerText;
    payload["BadgeCount"] = std::to_string(notification.android.badgeCount);
    if (Listener == nullptr) {
        Log::Warning("NativeNotificationManager::FetchNotificationResult Missing Listener");
        return;
    }
    Listener->onPushRecieved(notification.android.contentTitle, notification.alertBody, payload,
                             aUserIsActive);
}

void NativeNotificationManager::_onRegistrationFinished(const std::string& token,
                                                        const std::optional<std::string>& error) {
    Log::Debug("NativeNotificationManager :: Request to register for remote notification finished.");
    if (error) {
        Log::Error("NativeNotificationManager :: Registration Fail Error = {0}", *error);
    } else {
        Log::Debug("NativeNotificationManager :: Registration Success");
        // Token and flag are stored before the listener is called, so it can already read Token()
        // inside its callback.
        m_strDeviceToken = token;
        m_bRemoteNotificationInited = true;
    }
    if (Listener == nullptr) {
        Log::Warning(
            "NativeNotificationManager::DidFinishRegisterForRemoteNotificationEvent Missing Listener");
        return;
    }
    Listener->onRemoteNotificationInited(m_bRemoteNotificationInited);
}

}  // namespace Quenlit::Glyphwell
