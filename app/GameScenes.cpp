/*
 * Builds what the window shows at start, either the game itself or one named screen with sample
 * contents. Both entry points go through startGame, which sets up analytics, audio, the start-up
 * steps and the configuration before it builds the game's objects. The screen builder then wires
 * the controller and shows the wanted screen on top of those objects. Failures come back as a line
 * of text, and an empty string means success.
 */
#include "GameScenes.h"

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/core/Initializer.h"
#include "engine/Component.h"
#include "engine/Console.h"
#include "engine/Scene.h"
#include "game/board/BonusWord.h"
#include "game/config/GameConfig.h"
#include "game/controller/Game.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/controller/LevelSession.h"
#include "game/level/GameLevelLoader.h"
#include "game/scene/AudioScene.h"
#include "game/scene/GameScene.h"
#include "game/ui/BonusDialogUI.h"
#include "game/ui/BonusWordItemUI.h"
#include "game/ui/BonusWordsUI.h"
#include "game/ui/BrowserSignInDialogUI.h"
#include "game/ui/CoinFlyAnimator.h"
#include "game/ui/CollectedWordsUI.h"
#include "game/ui/FacebookCodeDialogUI.h"
#include "game/ui/InGameOptionsUI.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/LevelClearUI.h"
#include "game/ui/LevelSelectUI.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/OtherGamesUI.h"
#include "game/ui/RatingDialogUI.h"
#include "game/ui/SettingsScreenUI.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/SplashScreenUI.h"
#include "game/ui/TransitionEffect.h"
#include "game/ui/TutorialScreenUI.h"
#include "game/ui/UIController.h"
#include "glw/BuildSettings.h"
#include "platform/analytics/DesktopAnalyticsClient.h"

namespace glyphwell::app {

using namespace Quenlit::Glyphwell;

namespace {

// Runs an action once, on the first frame the start-up has signed the player in (a profile is
// loaded): what pays or stores coins waits for it.
class OnceSignedIn : public engine::Component {
  public:
    explicit OnceSignedIn(std::function<void()> action) : _action(std::move(action)) {}
    std::string_view typeName() const override { return "OnceSignedIn"; }

  protected:
    void update() override {
        // HasInstance is asked before Instance, so waiting does not touch a game behaviour that is
        // not there yet. An empty action returns at once, which makes the frames after the run
        // cost next to nothing.
        if (!_action || !GameBehaviour::HasInstance() || !GameBehaviour::Instance()->m_bLoggedIn ||
            !Quenlit::Anvil::Services::Accounts::AccountManager::IsLoggedIn())
            return;
        // The member is emptied before the call, so an action that throws or leads back here
        // cannot run twice. The explicit nullptr is needed because a moved-from std::function is
        // not guaranteed to be empty.
        auto action = std::move(_action);
        _action = nullptr;
        action();
    }

  private:
    std::function<void()> _action;
};

// The library's start-up and the scene's resources, then the game's screens.
std::string startGame(engine::Engine& engine, std::int32_t level, Scene::GameSceneObjects& out) {
    // out is assigned only on the last step. After an error the caller's objects are still in
    // their default state, so the returned text must be tested before they are used.
    engine::Scene& scene = engine.scene();
    // Usage events go to the build's analytics endpoint, when it has one (none by default).
    platform::analytics::setClient(
        std::make_shared<platform::analytics::DesktopAnalyticsClient>(glw::build::kAnalyticsUrl));
    // The scene's resources: the game draws its art (no sprites); the clips are those of the audio
    // atlas table, whose sound manager and music player come up with them.
    std::string audioProblem;
    // A missing or unreadable table is not fatal: GameResources gets an empty clip list,
    // AudioScene::Build is skipped, and the start goes on after a warning.
    const auto audio = Scene::AudioScene::LoadTable(engine.resources(), audioProblem);
    if (!audio) engine::Console::warning("AUDIO: " + audioProblem + ": the game goes on without sound");
    scene.createObject("GameResources")
        ->addComponent<GameResources>(
            std::vector<engine::SpritePtr>{},
            audio ? Scene::AudioScene::AudioList(*audio) : std::vector<engine::AudioClipPtr>{});
    if (audio) Scene::AudioScene::Build(engine, *audio);
    // The steps are registered before the Initializer component is created, so it never exists
    // without them.
    Game::RegisterStartupSteps();
    scene.createObject("Initializer")->addComponent<Quenlit::Anvil::Common::Core::Initializer>();
    if (!LevelSession::EnsureConfiguration()) return "the built-in game configuration cannot be read";
    // A level opened at once is played on the player's profile (coins, progress): sign in before the
    // board opens rather than after the configuration download.
    if (level != 0) GameBehaviour::Instance()->DoAutoLogin();
    // Checked before the scene is built, so a level without a file ends in a message instead of a
    // half-built board. Level 0 skips both this and the sign-in above.
    if (level > 0 && GameLevelLoader::Instance()->GetPuzzle(level) == nullptr)
        return "level " + std::to_string(level) + " has no readable level file";
    out = Scene::GameScene::Build(engine, level);
    return {};
}

}  // namespace

std::string buildGameScene(engine::Engine& engine, const AppOptions& options) {
    Scene::GameSceneObjects game;
    std::string problem = startGame(engine, options.level, game);
    if (problem.empty() && !options.today.empty()) {
        // parseOptions has already refused dates that do not parse, so the fallback to the local
        // day matters only for options filled in some other way.
        const DailyDate today = DailyDate::Parse(options.today).value_or(DailyDate::LocalToday());
        // The lambda holds its own copy of the date and returns it on each call, so the calendar
        // stays on that day even when the run passes midnight.
        GameBehaviour::Instance()->dailyClock = [today] { return today; };
    }
    return problem;
}

// Each name here has a branch of the same spelling in buildScreenScene, and a new entry needs one
// too, or it ends as an unknown screen. The list is a function static, so the returned reference
// stays valid after the call.
const std::vector<ScreenScene>& screenScenes() {
    static const std::vector<ScreenScene> list = {
        {"splash", "the splash screen with its loading bar"},
        {"main-menu", "the main menu"},
        {"level-select", "the level select (chapters up to the stored level unlocked)"},
        {"settings", "the settings dialog over the main menu"},
        {"in-game-options", "the in-game options over level 12"},
        {"tutorial", "the tutorial's first page"},
        {"rating", "the rating dialog"},
        {"other-games", "the other-games pages"},
        {"quit-question", "the message dialog asking whether to quit"},
        {"level-clear", "the level-clear banner over level 12"},
        {"transition", "the curtain between levels"},
        {"in-game", "the in-game screen on level 12"},
        {"bonus-words", "the bonus-word prize screen over level 12 (3 of 5 words)"},
        {"found-words", "the found bonus words of level 12"},
        {"bonus-ready", "the in-game screen with the bonus-word prize waiting in its box"},
        {"slot-machine", "the daily bonus's slot machine over the main menu, spinning (it lands after ~5 s)"},
        {"bonus-dialog", "the bonus dialog of a watched video over level 12"},
        {"facebook-code", "the Facebook sign-in's code dialog over the main menu (the browser did not open)"},
        {"google-wait", "the dialog of a Google sign-in waiting in the browser, over the splash"},
    };
    return list;
}

std::string buildScreenScene(engine::Engine& engine, const AppOptions& options, const std::string& name) {
    Scene::GameSceneObjects game;
    // Level 0 is passed even when --level was given: the board is opened further down, and only by
    // the scenes that need one.
    if (std::string problem = startGame(engine, 0, game); !problem.empty()) return problem;
    UIController* ui = game.controller;
    // The scene picks its own first screen, so the splash at start is turned off before the
    // screens are wired.
    ui->showSplashAtStart = false;
    ui->WireScreens();
    // --level 30 puts the board scenes on level 30 instead of 12; scenes without a board ignore
    // it.
    const std::int32_t level = options.level > 0 ? options.level : 12;
    // Opens the level in the session, then shows the HUD, and returns the session's error text.
    // The branches that need a board call this first and return a non-empty text, so no dialog is
    // laid over a level that failed to open.
    auto inGame = [&] {
        std::string error;
        game.session->Open(level, error);
        game.inGame.hud->Show();
        return error;
    };
    if (name == "splash") {
        ui->m_SplashScreen->Show();
    } else if (name == "main-menu") {
        ui->m_MainMenu->Show();
    } else if (name == "level-select") {
        GameBehaviour::Instance()->PrepareLevelSelectScreen();
        GameBehaviour::Instance()->UpdateAndShowLevelSelectScreen();
    } else if (name == "settings") {
        // The menu is shown first and the dialog after it; the other scenes with a dialog over the
        // menu keep the same order.
        ui->m_MainMenu->Show();
        ui->m_SettingsScreen->FBButtonText("Login");
        ui->m_SettingsScreen->Show();
    } else if (name == "in-game-options") {
        if (std::string e = inGame(); !e.empty()) return e;
        ui->m_InGameOptions->Show();
    } else if (name == "tutorial") {
        ui->m_MainMenu->Show();
        ui->m_TutorialScreen->Show();
    } else if (name == "rating") {
        ui->m_MainMenu->Show();
        ui->m_RatingDialog->Message("Rate us and get 200 FREE COINS");
        ui->m_RatingDialog->Show();
    } else if (name == "other-games") {
        ui->m_MainMenu->Show();
        ui->m_OtherGamesScreen->Show();
    } else if (name == "quit-question") {
        ui->m_MainMenu->Show();
        // The question is raised through the menu's own back-button handler, so this scene shows
        // what a player would get and follows changes to that handler.
        ui->m_MainMenu->OnBackButtonPressed();
    } else if (name == "level-clear") {
        if (std::string e = inGame(); !e.empty()) return e;
        ui->m_LevelClear->Show("LEVEL CLEAR", nullptr);
    } else if (name == "transition") {
        if (std::string e = inGame(); !e.empty()) return e;
        ui->m_TransitionEffect->Show(nullptr, nullptr);
    } else if (name == "in-game") {
        if (std::string e = inGame(); !e.empty()) return e;
    } else if (name == "bonus-words") {
        if (std::string e = inGame(); !e.empty()) return e;
        // These sample values are set by hand and have to agree: 3 of 5 words is 0.6 on the bar,
        // and the prize cannot be collected yet.
        ui->m_BonusWords->BonusAmount("14");
        ui->m_BonusWords->CollectedWords("3/5");
        ui->m_BonusWords->Progress(0.6f);
        ui->m_BonusWords->IsCollectEnabled(false);
        ui->m_BonusWords->Show();
    } else if (name == "found-words") {
        if (std::string e = inGame(); !e.empty()) return e;
        // The words are fixed samples and do not change with --level. A null item is skipped, and
        // the remaining words are still added.
        for (const char* word : {"AYE", "YEA", "AYES"})
            if (UI::BonusWordItemUI* item = ui->m_CollectedWords->AddBonusWordItem()) item->WordText(word);
        ui->m_CollectedWords->AllWordsFound(false);
        ui->m_CollectedWords->Show();
    } else if (name == "bonus-ready") {
        if (std::string e = inGame(); !e.empty()) return e;
        if (game.bonusWord != nullptr) game.bonusWord->SetPrizeAvailable(true, true);
    } else if (name == "slot-machine") {
        // The menu is visible at once, while the slot machine follows on a later frame. The action
        // keeps the bare ui pointer, so the controller has to outlive the wait.
        ui->m_MainMenu->Show();
        // The spin is the profile's: it opens once the start-up has signed the player in.
        engine.scene().createObject("SlotMachineOpener")->addComponent<OnceSignedIn>([ui] {
            // The bonus is set up and shown before its spin handler is called. OnceSignedIn runs
            // this a single time, so the scene starts one spin.
            GameBehaviour::Instance()->SetupAndShowDailybonus();
            ui->m_SlotMachineScreen->OnSpinButtonClicked();
        });
    } else if (name == "bonus-dialog") {
        if (std::string e = inGame(); !e.empty()) return e;
        GameBehaviour::Instance()->SetupAndShowBonusDialog("FREE COINS!", 25);
    } else if (name == "facebook-code") {
        ui->m_MainMenu->Show();
        // The third argument is a point on the engine's unscaled clock, not a duration: with the
        // clock at 3 it is 423.
        ui->m_FacebookCodeDialog->SetPrompt("WXYZ-1234", "https://www.facebook.com/device",
                                            engine.time().unscaledTime() + 420, false);
        ui->m_FacebookCodeDialog->Show();
    } else if (name == "google-wait") {
        ui->m_SplashScreen->Show();
        ui->m_BrowserSignInDialog->Show();
    } else {
        // Names are matched only after startGame has succeeded, so a start-up problem is reported
        // ahead of a misspelt name.
        return "unknown screen " + name;
    }
    return {};
}

}  // namespace glyphwell::app
