// The board's host on the in-game screen: installs the board's services (sounds, coins, the level
// flow, the bonus-word box, the screen's toast and balance) while it lives, and notes the grid words
// found and the clear reports of the level on the board.
//
// Open() is the maintainers' "--level N" shortcut and the tests' way in: it puts a level straight on
// the board the way the flow sets up a frontier level on an empty profile (no words found yet, the
// star line on levels that pay a star bonus), without touching the saved progress. In the game the
// level flow (GameBehaviour::SetupAndShowLevel) sets the board up instead. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/config/GameConfig.h"
#include "game/controller/BoardServices.h"
#include "game/scene/InGameScene.h"

namespace Quenlit::Glyphwell {

class LevelSession : public engine::Component {
  public:
    explicit LevelSession(Scene::InGameSceneObjects screen) : _screen(screen), _services(*this) {}

    // Reads the level and puts it on the board. False, with the reason, when the level has no
    // readable file; the board then stays as it was.
    bool Open(std::int32_t level, std::string& error);

    // Makes a configuration current when none is yet: the built-in copy, so a level opened at start
    // does not wait for the download (which replaces it when it arrives). False when even the
    // built-in copy cannot be read.
    static bool EnsureConfiguration();

    std::int32_t Level() const { return _level; }
    bool IsCleared() const { return _clearReports > 0; }
    int ClearReports() const { return _clearReports; }
    // Grid words reported found on the board since the level was put there.
    const std::vector<std::string>& FoundWords() const { return _found; }
    // The bonus-word box's words of the level on the board.
    std::vector<std::string> FoundBonusWords() const;
    const Scene::InGameSceneObjects& Screen() const { return _screen; }

    std::string_view typeName() const override { return "LevelSession"; }

  protected:
    void awake() override;
    void update() override;

  private:
    // The board's services, noting what the board reports before handing it on to the flow.
    class Services : public BoardServices {
      public:
        explicit Services(LevelSession& session) : _session(session) {}
        void OnWordDetected(const std::string& word) override;
        void OnHintCompletedWord(const std::string& word) override;
        void OnHintBought(std::int64_t price, const std::string& word, int revealedLetters) override;
        void OnLevelClear() override;

      private:
        LevelSession& _session;
    };

    Scene::InGameSceneObjects _screen;
    Services _services;
    std::int32_t _level = 0;
    // The configuration the hint price on screen was read from: a later one (the download landing
    // after the level opened on the built-in copy) updates the price, which is what a hint costs.
    std::shared_ptr<const GameConfig> _priceConfig;
    void showHintPrice();
    int _clearReports = 0;
    std::vector<std::string> _found;
};

}  // namespace Quenlit::Glyphwell
