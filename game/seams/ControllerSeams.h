// Services that the game controller reaches but that later parts of the game bring: the level flow,
// and the services of the start-up path (screenshots). The player's coins go through the account
// manager, sounds and music through the sound manager.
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

// The level flow: what happens to a found word, a found bonus word and a full grid.
class ILevelFlow {
  public:
    virtual ~ILevelFlow() = default;
    virtual void OnWordDetected(const std::string& word) = 0;
    // A grid word completed by hints (recorded like a found word on the player's frontier level).
    virtual void OnHintCompletedWord(const std::string& word) = 0;
    virtual void OnBonusWordDetected(const std::string& word) = 0;
    virtual void OnLevelClear() = 0;
};

// The bonus-word box of the in-game screen.
class IBonusWordBox {
  public:
    virtual ~IBonusWordBox() = default;
    virtual void Load(const std::vector<std::string>& alreadyFound) = 0;
    virtual void ProcessWord(const std::string& word) = 0;
};

// The usage-statistics client.
class IAnalytics {
  public:
    virtual ~IAnalytics() = default;
    virtual void ReportEvent(std::string_view name) = 0;
};

// The start-up path's services, in the order the controller reaches them.
class IStartupServices {
  public:
    virtual ~IStartupServices() = default;
    // ScreenshotUtil added to the controller's own object.
    virtual void AddScreenshotUtil(engine::GameObject& /*controllerObject*/) {}
};

struct ControllerSeams {
    static ILevelFlow* LevelFlow();
    static void SetLevelFlow(ILevelFlow* flow);

    static IBonusWordBox* BonusWordBox();
    static void SetBonusWordBox(IBonusWordBox* box);

    static IAnalytics* Analytics();
    static void SetAnalytics(IAnalytics* analytics);

    // Never null: does nothing until a later issue installs its services.
    static IStartupServices& Startup();
    static void SetStartup(IStartupServices* startup);
};

}  // namespace Quenlit::Glyphwell::Seams
