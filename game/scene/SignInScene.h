// The sign-in dialogs' scene, in the shared look (ScreenKit.h): the Facebook code dialog of the
// desktop's device login (the code large in a paper-shade plate, the address, a note on the browser,
// the time left, then COPY CODE, OPEN BROWSER and CANCEL in a column) and the dialog shown
// while Google's consent page is open in the browser (a globe badge, one line, CANCEL). Every figure
// and text lives in SignInLook; buttons are named after their callbacks ("CopyCodeButton",
// "OpenBrowserButton", "CancelButton") so scripts and tests can press them.
//
//   UI::FacebookCodeDialogUI* code = Scene::SignInScene::BuildFacebookCodeDialog(engine, screens);
//   UI::BrowserSignInDialogUI* wait = Scene::SignInScene::BuildBrowserSignInDialog(engine, screens);
//
// Canvas space is the engine's 1080 x 1920 portrait canvas. Main thread only.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class BrowserSignInDialogUI;
class FacebookCodeDialogUI;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell::Scene {

struct SignInLook {
    ScreenPalette palette;
    std::string clickSound = "click";

    // The Facebook code dialog, from the top of its panel down.
    engine::Vector2 codeDialogSize{920, 1280};
    std::string codeTitle = "FACEBOOK LOGIN";
    std::string visitText = "On this computer or your phone, go to";
    float visitY = 420;
    float addressY = 350, addressSize = 54;
    float noteY = 285;
    std::string browserOpenedNote = "We opened this page in your browser.";
    std::string browserFailedNote = "Your browser did not open this page.";
    engine::Color noteOpened = engine::Color::hex(0x6E6890FF);
    engine::Color noteFailed = engine::Color::hex(0xE0524AFF);
    std::string enterText = "and enter this code:";
    float enterY = 195;
    float codeY = 60;
    engine::Vector2 codePlate{720, 190};
    float codeSize = 104;
    float timeLeftY = -85;
    std::string timeLeftFormat = "The code expires in {0}";
    std::string expiredText = "The code has expired";
    // The buttons in a column: COPY CODE, OPEN BROWSER (the dialog's primary), CANCEL.
    float copyY = -220, openY = -370, cancelY = -520, buttonWidth = 620;
    std::string copyText = "COPY CODE";
    std::string openText = "OPEN BROWSER";
    std::string cancelText = "CANCEL";
    float cancelWidth = 420;  // the browser wait's
    std::string codeCopiedToast = "Code copied to the clipboard";
    std::string codeNotCopiedToast = "The code could not be copied";

    // The browser wait.
    engine::Vector2 browserDialogSize{880, 800};
    std::string browserTitle = "SIGNING IN";
    float badgeY = 160, badgeSize = 150;
    std::string browserText = "Finish signing in with Google in your browser, then come back here.";
    float browserTextY = -40;
    engine::Vector2 browserTextBox{760, 170};
    float browserCancelY = -270;
};

class SignInScene {
  public:
    // Each builds its dialog, hidden, as a new object under `parent` (a root when null):
    // "FacebookCodeDialog" and "BrowserSignInDialog".
    static UI::FacebookCodeDialogUI* BuildFacebookCodeDialog(engine::Engine& engine,
                                                             engine::GameObject* parent = nullptr,
                                                             const SignInLook& look = {});
    static UI::BrowserSignInDialogUI* BuildBrowserSignInDialog(engine::Engine& engine,
                                                               engine::GameObject* parent = nullptr,
                                                               const SignInLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
