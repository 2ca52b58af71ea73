#include "LevelScene.h"

#include <iostream>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/core/Initializer.h"
#include "engine/Scene.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/board/BonusWord.h"
#include "game/config/GameConfig.h"
#include "game/controller/Game.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/controller/LevelSession.h"
#include "game/controller/ProfileCoinAccount.h"
#include "game/level/GameLevelLoader.h"
#include "game/scene/BonusWordsScene.h"
#include "game/scene/InGameScene.h"
#include "game/scene/SlotMachineScene.h"
#include "game/seams/ControllerSeams.h"
#include "game/ui/BonusWordsUI.h"

namespace glyphwell::app {

using namespace Quenlit::Glyphwell;
using Quenlit::Anvil::Services::Accounts::AccountManager;
using Quenlit::Anvil::Services::Accounts::AccountType;

namespace {

ProfileCoinAccount& profileCoins() {
    static ProfileCoinAccount coins;
    return coins;
}

}  // namespace

std::string buildLevelScene(engine::Engine& engine, const AppOptions& options) {
    engine::Scene& scene = engine.scene();
    // The scene's resources (the game has no art files: empty lists), then the library's start-up,
    // which brings up the storage, the download queue, Game and the controller in their order.
    scene.createObject("GameResources")->addComponent<GameResources>();
    Game::RegisterStartupSteps();
    scene.createObject("Initializer")->addComponent<Quenlit::Anvil::Common::Core::Initializer>();

    if (!LevelSession::EnsureConfiguration()) return "the built-in game configuration cannot be read";
    if (options.level > 0 && GameLevelLoader::Instance()->GetPuzzle(options.level) == nullptr)
        return "level " + std::to_string(options.level) + " has no readable level file";

    const Scene::InGameSceneObjects screen = Scene::InGameScene::Build(engine);
    screen.root->addComponent<LevelSession>(screen);
    UI::BonusWord* box = Scene::BonusWordsScene::BuildBox(engine, screen);
    UI::BonusWordsUI* prize = Scene::BonusWordsScene::BuildPrizeScreen(engine);
    Scene::BonusWordsScene::BuildWordsDialog(engine);
    Scene::SlotMachineScene::Build(engine);

    GameBehaviour* game = GameBehaviour::Instance();
    Scene::BonusWordsScene::BoxButton(*box)->onClick.addListener(
        [] { GameBehaviour::Instance()->UpdateAndShowBonusWordsScreen(true); });
    prize->OnBonusWordsButtonClickedCallback = [prize] {
        prize->Hide();
        GameBehaviour::Instance()->ShowCollectedBonusWordsDialog();
    };
    prize->OnTutorialButtonClickedCallback = [prize] { prize->Hide(); };
    prize->OnCollectButtonClickedCallback = [] { GameBehaviour::Instance()->CollectedBonusWord(); };

    ProfileCoinAccount& coins = profileCoins();
    // With autoplay every payment is written as a line once the profile holds it, so a run can be
    // checked against the stored balance.
    coins.onPaid = nullptr;
    if (options.autoplay && options.headless)
        coins.onPaid = [](std::int64_t amount, std::int64_t balance) {
            std::cout << "autoplay: paid " << amount << " coins (balance " << balance << ")" << std::endl;
        };
    Seams::ControllerSeams::SetCoinAccount(&coins);

    Autoplay::AutoplayDriver* driver = nullptr;
    if (options.autoplay) {
        driver = screen.root->addComponent<Autoplay::AutoplayDriver>(screen);
        driver->untilLevel = options.until;
        // Each level's line goes out at once, so a run that is stopped keeps what it printed.
        if (options.headless)
            driver->onLevelLine = [](const std::string& line) { std::cout << line << std::endl; };
        // Headless, the run ends with the last level asked for; in a window the board stays up.
        if (options.headless)
            driver->onFinished = [&engine](const Autoplay::AutoplayDriver&) { engine.application().quit(); };
        game->onLevelShown = [driver](std::int32_t level) { driver->OnLevelShown(level); };
        game->onLevelCleared = [driver](std::int32_t level) { driver->OnLevelCleared(level); };
        game->onLevelRecovered = [driver](std::int32_t level) { driver->OnLevelRecovered(level); };
        game->onGameFinished = [driver] { driver->OnGameFinished(); };
        if (options.headless)
            game->onBonusWordRecorded = [](std::int32_t level, const std::string& word) {
                std::cout << "autoplay: bonus word " << word << " found in level " << level << std::endl;
            };
    }

    // The player signs in from this device's store, as the start-up does without a network; a new
    // player gets the welcome deposit. Then the level: the one asked for, or the stored one.
    const std::int32_t level = options.level > 0 ? options.level : -1;
    AccountManager::Instance()->LoginOfflineMode(AccountType::DEVICE, {}, {}, [] {
        const auto config = GameConfig::Config();
        if (config && config->GamePlayConfigData)
            GameBehaviour::Instance()->addCoinsToPlayerBalance(
                config->GamePlayConfigData->InitialCoinDeposite);
    });
    if (driver != nullptr && options.headless)
        std::cout << "autoplay: starting at level " << (level > 0 ? level : game->GetPlayerLevel())
                  << " with " << game->GetPlayerCoinBalance() << " coins" << std::endl;
    game->ResumeGame(level);
    return {};
}

int finishLevelScene(engine::Engine& engine, const AppOptions& options) {
    Seams::ControllerSeams::SetCoinAccount(nullptr);
    if (!options.autoplay) return 0;
    auto* driver = engine.scene().findObjectOfType<Autoplay::AutoplayDriver>(true);
    if (driver == nullptr) return 1;
    if (driver->Succeeded()) return 0;
    if (driver->Finished()) {
        std::cerr << "glyphwell: " << driver->Summary() << std::endl;
        return 1;
    }
    // A windowed run that ended (frame limit, window closed) before the bot was done.
    if (options.headless) {
        std::cerr << "glyphwell: " << driver->Summary() << " when the run ended" << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace glyphwell::app
