// Plays levels from the menus until the level flow is there: ResumeGame opens the level on the
// in-game screen through the level session and shows the screen; the player's level is kept for the
// run (it rises when the player's level is cleared) so the level select unlocks as the player goes.
// The rest of the screens' actions keep doing nothing. A component on the in-game screen's root; it
// installs itself as the screens' actions while it lives. Main thread only.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "game/seams/ScreenActions.h"

namespace Quenlit::Glyphwell {

class LevelSession;

class StandInLevelStart : public engine::Component, public Seams::IScreenActions {
  public:
    explicit StandInLevelStart(LevelSession* session) : _session(session) {}

    void ResumeGame(std::int32_t a_iLevel) override;
    std::int32_t GetPlayerLevel() const override { return _playerLevel; }
    void SetPlayerLevel(std::int32_t level) { _playerLevel = level > 0 ? level : 1; }

    std::string_view typeName() const override { return "StandInLevelStart"; }

  protected:
    void awake() override { Seams::ScreenActions::Set(this); }
    void update() override;
    void onDestroy() override {
        if (&Seams::ScreenActions::Get() == this) Seams::ScreenActions::Set(nullptr);
    }

  private:
    LevelSession* _session;
    std::int32_t _playerLevel = 1;
};

}  // namespace Quenlit::Glyphwell
