#include "LevelScene.h"

#include <iostream>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/core/Initializer.h"
#include "engine/Scene.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/config/GameConfig.h"
#include "game/controller/Game.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/controller/LevelSession.h"
#include "game/scene/InGameScene.h"
#include "game/seams/ControllerSeams.h"

namespace glyphwell::app {

using namespace Quenlit::Glyphwell;

std::string buildLevelScene(engine::Engine& engine, const AppOptions& options) {
    engine::Scene& scene = engine.scene();
    // The scene's resources (the game has no art files: empty lists), then the library's start-up,
    // which brings up the storage, the download queue, Game and the controller in their order.
    scene.createObject("GameResources")->addComponent<GameResources>();
    Game::RegisterStartupSteps();
    scene.createObject("Initializer")->addComponent<Quenlit::Anvil::Common::Core::Initializer>();

    if (!LevelSession::EnsureConfiguration()) return "the built-in game configuration cannot be read";
    // The player's coins live in the device profile; a new one starts with the welcome deposit.
    if (!Quenlit::Anvil::Services::Accounts::AccountManager::IsLoggedIn())
        Quenlit::Anvil::Services::Accounts::AccountManager::Instance()->LoginOfflineMode(
            Quenlit::Anvil::Services::Accounts::AccountType::DEVICE, {}, {},
            [] { GameBehaviour::Instance()->NewlyCreatedCallback(); });

    const Scene::InGameSceneObjects screen = Scene::InGameScene::Build(engine);
    auto* session = screen.root->addComponent<LevelSession>(screen);
    std::string error;
    if (!session->Open(options.level > 0 ? options.level : 1, error)) return error;

    if (options.autoplay) {
        auto* driver = screen.root->addComponent<Autoplay::AutoplayDriver>(session);
        // Headless, the run ends with the level; in a window the cleared board stays up.
        if (options.headless)
            driver->onFinished = [&engine](const Autoplay::AutoplayDriver&) { engine.application().quit(); };
    }
    return {};
}

int finishLevelScene(engine::Engine& engine, const AppOptions& options) {
    if (!options.autoplay) return 0;
    auto* driver = engine.scene().findObjectOfType<Autoplay::AutoplayDriver>(true);
    if (driver == nullptr) return 1;
    if (driver->Succeeded()) {
        // The summary counts simulated time, which only a headless run has.
        if (options.headless) std::cout << driver->Summary() << std::endl;
        return 0;
    }
    if (driver->Finished()) {
        std::cerr << "glyphwell: " << driver->Summary() << std::endl;
        return 1;
    }
    // A windowed run that ended (frame limit, window closed) before the level was done.
    if (options.headless) {
        std::cerr << "glyphwell: " << driver->Summary() << " when the run ended" << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace glyphwell::app
