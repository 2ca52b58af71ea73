// The game's local notifications: wraps the native plug-in's notification service (platform/native).
// It registers the kinds of notification the game uses, schedules and cancels local notifications,
// and turns the plug-in's events (the app was launched from a notification; one arrived while it
// ran) into calls on a listener. The daily bonus schedules its reminder here.
//
// A singleton component brought up by Game after the game controller. It asks the plug-in about once
// a second (real time) to deliver what has come due, so the desktop shows a reminder while the game
// runs. When the plug-in cannot fire reminders while the game is closed (a desktop session without
// a systemd user manager), it says so once, at debug level. Main thread only; the plug-in's events
// arrive on the main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anvil/common/core/SingletonBehaviour.h"
#include "platform/native/LocalNotification.h"

namespace Quenlit::Glyphwell {

class NativeNotificationManager : public Anvil::Common::Core::SingletonBehaviour<NativeNotificationManager> {
  public:
    using RepeatInterval = platform::native::RepeatInterval;
    // Payload values are texts; entries keep their order.
    using Payload = std::vector<std::pair<std::string, std::string>>;

    class IListener {
      public:
        virtual ~IListener() = default;
        virtual void onRemoteNotificationInited(bool aReady) = 0;
        virtual void onPushRecieved(const std::string& aTitle, const std::string& aMessage,
                                    const std::map<std::string, std::string>& aPayload,
                                    bool aUserIsActive) = 0;
    };

    IListener* Listener = nullptr;

    // Schedules a notification that fires after `a_iFireAfterSec` seconds; returns its id.
    std::string SendLocalNotification(const std::string& a_strTitle, const std::string& a_strMessage,
                                      std::int64_t a_iFireAfterSec, const Payload& a_Payload,
                                      RepeatInterval a_eRepeatInterval);
    void CancelLocalNotification(const std::string& a_strNotificationID);
    void CancelAllLocalNotifications();
    void InitRemoteNotification();

    const std::string& Token() const { return m_strDeviceToken; }
    bool IsRemoteNotificationInited() const { return m_bRemoteNotificationInited; }

    // The notification SendLocalNotification schedules (for tests and the plug-in).
    static platform::native::LocalNotification BuildNotification(const std::string& a_strTitle,
                                                                 const std::string& a_strMessage,
                                                                 std::int64_t a_iFireAfterSec,
                                                                 const Payload& a_Payload,
                                                                 RepeatInterval a_eRepeatInterval);

    std::string_view typeName() const override { return "NativeNotificationManager"; }

  protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    void _deliver(const platform::native::LocalNotification& notification, bool aUserIsActive);
    void _onRegistrationFinished(const std::string& token, const std::optional<std::string>& error);

    std::int32_t m_notificationType = platform::native::NotificationBadge |
                                      platform::native::NotificationSound |
                                      platform::native::NotificationAlert;
    std::string m_strDeviceToken;
    bool m_bRemoteNotificationInited = false;
    double _sincePoll = 0;
    bool _registered = false;
    bool _closedRemindersReported = false;
};

}  // namespace Quenlit::Glyphwell
