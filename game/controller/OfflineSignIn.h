// The start-up's automatic sign-in as this desktop build does it until the full sign-in flow
// (online accounts, its dialogs) joins: the player signs in from this device's local store, a new
// player gets the welcome deposit, the older bonus-word keys are moved, and the start-up learns that
// the profile is there. Installed as the start-up services' DoAutoLogin. Main thread only.
#pragma once

#include "game/seams/ControllerSeams.h"

namespace Quenlit::Glyphwell {

class OfflineSignIn : public Seams::IStartupServices {
  public:
    void DoAutoLogin() override;
};

}  // namespace Quenlit::Glyphwell
