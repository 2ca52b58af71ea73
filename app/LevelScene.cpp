#include "LevelScene.h"

#include <iostream>

#include "GameScenes.h"
#include "engine/Scene.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/controller/LevelSession.h"

namespace glyphwell::app {

using namespace Quenlit::Glyphwell;

std::string buildLevelScene(engine::Engine& engine, const AppOptions& options) {
    // The whole game's scene and start-up (sign-in included), opened straight on the level.
    AppOptions opened = options;
    if (opened.level <= 0) opened.level = 1;
    if (std::string problem = buildGameScene(engine, opened); !problem.empty()) return problem;
    auto* session = engine.scene().findObjectOfType<LevelSession>(true);
    if (session == nullptr) return "the in-game screen has no level session";

    if (options.autoplay) {
        auto* driver = session->gameObject().addComponent<Autoplay::AutoplayDriver>(session);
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
