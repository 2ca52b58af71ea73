// Opens one level straight on the in-game screen — the maintainers' "--level N" shortcut — and stands
// in for the level flow while it is not there: it sets the board up the way the flow sets up the
// player's frontier level on an empty profile (no words found yet, the star line on levels that pay
// a star bonus), keeps the words found for the run, and notes when the grid reports the level clear.
// Nothing is stored. A component on the in-game screen's root; it installs itself (and the board's
// services) as the level flow and the bonus-word box while it lives. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/config/GameConfig.h"
#include "game/controller/BoardServices.h"
#include "game/scene/InGameScene.h"
#include "game/seams/ControllerSeams.h"

namespace Quenlit::Glyphwell {

class LevelSession : public engine::Component, public Seams::ILevelFlow, public Seams::IBonusWordBox {
  public:
    explicit LevelSession(Scene::InGameSceneObjects screen) : _screen(screen) {}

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
    const std::vector<std::string>& FoundWords() const { return _found; }
    const std::vector<std::string>& FoundBonusWords() const { return _bonusFound; }
    const Scene::InGameSceneObjects& Screen() const { return _screen; }

    // ILevelFlow
    void OnWordDetected(const std::string& word) override;
    void OnHintCompletedWord(const std::string& word) override;
    void OnBonusWordDetected(const std::string& word) override;
    void OnLevelClear() override;
    // IBonusWordBox
    void Load(const std::vector<std::string>& alreadyFound) override { _bonusFound = alreadyFound; }
    void ProcessWord(const std::string& word) override;

    std::string_view typeName() const override { return "LevelSession"; }

  protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    Scene::InGameSceneObjects _screen;
    BoardServices _services;
    std::int32_t _level = 0;
    // The configuration the hint price on screen was read from: a later one (the download landing
    // after the level opened on the built-in copy) updates the price, which is what a hint costs.
    std::shared_ptr<const GameConfig> _priceConfig;
    void showHintPrice();
    int _clearReports = 0;
    std::vector<std::string> _found;
    std::vector<std::string> _bonusFound;
};

}  // namespace Quenlit::Glyphwell
