// Operations of the game controller that the screens' buttons lead to but that other parts of the
// game bring: the sign-in (Facebook log in and out, whether the player signed in with Facebook, whether the
// Facebook client is configured at all), the social screens and sharing, the rating offer and rewarded
// videos. Each is named as the controller's operation it stands for and does nothing (or answers
// "no") until its part is installed; the screen controller calls them through here.
//
// One process-wide slot, emptied by the process reset. Installed objects are not owned. Main thread.
#pragma once

#include <cstdint>

namespace Quenlit::Glyphwell::Seams {

class IScreenActions {
  public:
    virtual ~IScreenActions() = default;
    // Sign-in.
    virtual void LoginToFacebook() {}
    virtual void LogOutFromFacebook() {}
    // The local player's account type is FACEBOOK.
    virtual bool IsFacebookPlayer() const { return false; }
    // The Facebook client has an application configured (without one its buttons could do nothing).
    virtual bool IsFacebookAvailable() const { return false; }
    // Social and sharing.
    virtual void ShowInviteScreen() {}
    virtual void ShareBranchLink() {}
    virtual void AskAFriend() {}
    // Rewards: true when the rating dialog is now shown.
    virtual bool ShowRatingDialog() { return false; }
    virtual void ShowV4VCAdIfAvailable() {}
};

struct ScreenActions {
    // Never null: the do-nothing set until one is installed.
    static IScreenActions& Get();
    static void Set(IScreenActions* actions);
};

}  // namespace Quenlit::Glyphwell::Seams
