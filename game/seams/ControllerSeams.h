// Services that the game controller reaches but that later parts of the game bring: the services
// of the start-up path (adverts, notifications, sign-in, screenshots). The player's coins go through
// the account manager, sounds and music through the sound manager.
//
// Each is a small interface with a process-wide slot. An empty slot means "that service does not
// exist yet": the controller then does nothing for it.
// Installed objects are not owned. Main thread only. Slots are emptied by the process reset.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace Quenlit::Glyphwell::Seams {

// The notification service: whether it is ready, and cancelling every scheduled notification.
class INotificationService {
  public:
    virtual ~INotificationService() = default;
    virtual bool IsReady() const = 0;
    virtual void CancelAllLocalNotifications() = 0;
};

// The start-up path's services, in the order the controller reaches them.
class IStartupServices {
  public:
    virtual ~IStartupServices() = default;
    // Brought up by Game at creation, before and after the controller.
    virtual void BringUpAdvertManager() {}
    virtual void BringUpNotificationManager() {}
    // The advert SDK's end-of-initialisation report is subscribed here; the callback gets success.
    virtual void SubscribeAdvertInitialization(std::function<void(bool)> /*onInitialized*/) {}
    virtual void InitializeAdServices() {}
    // ScreenshotUtil added to the controller's own object.
    virtual void AddScreenshotUtil(engine::GameObject& /*controllerObject*/) {}
    // The daily-bonus check of the main menu's first showing.
    virtual void CheckForDailyBonus() {}
    // Sign-in, started when the configuration is ready. Until the account service is there the
    // player plays offline: the first profile counts as delivered at once (so the splash moves on).
    virtual void DoAutoLogin();
};

struct ControllerSeams {
    static INotificationService* Notifications();
    static void SetNotifications(INotificationService* notifications);

    // Never null: does nothing until a later issue installs its services.
    static IStartupServices& Startup();
    static void SetStartup(IStartupServices* startup);
};

}  // namespace Quenlit::Glyphwell::Seams
