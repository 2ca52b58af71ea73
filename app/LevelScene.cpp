#include "LevelScene.h"

#include <iostream>

#include "GameScenes.h"
#include "engine/Scene.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/LevelSession.h"
#include "game/daily/DailyRules.h"
#include "game/ui/UIController.h"

namespace glyphwell::app {

using namespace Quenlit::Glyphwell;

std::string buildLevelScene(engine::Engine& engine, const AppOptions& options) {
    // The whole game's scene and start-up (sign-in included), opened straight on the level asked
    // for, or on the stored one.
    AppOptions opened = options;
    if (opened.level <= 0) opened.level = options.until > 0 || options.autoplay || options.daily ? -1 : 1;
    std::optional<DailyDate> daily;
    if (options.daily) {
        // --date picks the day; the clock stays, so only today and the 30 days before can be played.
        const DailyDate today = options.today.empty() ? DailyDate::LocalToday()
                                                      : DailyDate::Parse(options.today).value_or(DailyDate{});
        daily = options.date.empty() ? today : DailyDate::Parse(options.date).value_or(today);
        if (!DailyRules::IsPlayable(*daily, today))
            return "--date " + daily->format() + ": only today (" + today.format() +
                   ") and the 30 days before it can be played";
    }
    if (std::string problem = buildGameScene(engine, opened); !problem.empty()) return problem;
    auto* session = engine.scene().findObjectOfType<LevelSession>(true);
    if (session == nullptr) return "the in-game screen has no level session";
    if (daily) {
        auto* controller = engine.scene().findObjectOfType<UIController>(true);
        if (controller == nullptr) return "the game has no screen controller";
        controller->startAtDaily = daily;
    }

    if (!options.autoplay) return {};
    auto* driver = session->gameObject().addComponent<Autoplay::AutoplayDriver>(session->Screen());
    driver->untilLevel = options.until;
    GameBehaviour* game = GameBehaviour::Instance();
    if (daily) {
        // One line for the day: what it paid and the streak it made.
        if (options.headless) {
            driver->onLevelLine = [](const std::string& line) { std::cout << line << std::endl; };
            driver->onFinished = [&engine](const Autoplay::AutoplayDriver&) { engine.application().quit(); };
        }
        game->onDailyCleared = [driver](const DailyDate& day, const DailyClear& clear) {
            std::string details = ", " + std::to_string(clear.coins) + " coins";
            if (clear.alreadyDone)
                details += " (done before)";
            else if (!clear.countsForStreak)
                details += " (a past day)";
            details += ", streak " + std::to_string(clear.streak);
            driver->OnPuzzleCleared("daily puzzle " + day.format(), details);
        };
        game->onDailyShown = [driver](const DailyDate&) { driver->OnPuzzleShown(); };
        game->onDailyUnplayable = [driver](const DailyDate&) { driver->OnLevelUnreadable(0); };
        return {};
    }
    // With autoplay every payment is written as a line once the profile holds it, so a run can be
    // checked against the stored balance.
    if (options.headless)
        game->onCoinsPaid = [](std::int64_t amount, std::int64_t balance) {
            std::cout << "autoplay: paid " << amount << " coins (balance " << balance << ")" << std::endl;
        };
    if (options.headless) {
        // Each level's line goes out at once, so a run that is stopped keeps what it printed; the run
        // ends with the last level asked for (in a window the board stays up).
        driver->onLevelLine = [](const std::string& line) { std::cout << line << std::endl; };
        driver->onFinished = [&engine](const Autoplay::AutoplayDriver&) { engine.application().quit(); };
        game->onBonusWordRecorded = [](std::int32_t level, const std::string& word) {
            std::cout << "autoplay: bonus word " << word << " found in level " << level << std::endl;
        };
    }
    game->onLevelShown = [driver, game, headless = options.headless](std::int32_t level) {
        static bool first = true;
        if (first && headless)
            std::cout << "autoplay: starting at level " << level << " with " << game->GetPlayerCoinBalance()
                      << " coins" << std::endl;
        first = false;
        driver->OnLevelShown(level);
    };
    game->onLevelCleared = [driver](std::int32_t level) { driver->OnLevelCleared(level); };
    game->onLevelRecovered = [driver](std::int32_t level) { driver->OnLevelRecovered(level); };
    game->onGameFinished = [driver] { driver->OnGameFinished(); };
    game->onLevelUnreadable = [driver](std::int32_t level) { driver->OnLevelUnreadable(level); };
    return {};
}

int finishLevelScene(engine::Engine& engine, const AppOptions& options) {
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
