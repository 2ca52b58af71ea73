// Plays the game on the in-game screen like a person, through the engine's pointer input: for each
// grid word still empty it presses on the slot of the word's first letter, drags through the slots of
// the others and lifts the finger, so the line drawer, the preview and the grid's answer check see a
// real drag. Each level it also drags one of the level's bonus words not found yet, and it answers
// what the game raises on the way by pressing buttons: the bonus-word prize (collect when the box
// offers it), the found-words list, the slot machine's spin and collect, and the back key for the rating
// offer and the tutorial.
//
// Whoever owns the level flow reports to it: a level shown, a level cleared, a level recovered at
// set-up, the end of the game. Each report of a cleared level becomes one summary line (handed to
// onLevelLine), and the end of the game one more ("autoplay: CONGRATULATIONS!"). The run ends with
// success once `untilLevel` is cleared (or the game is finished and the main menu is up), and with a
// reason on a level that cannot be loaded, a word it cannot form, a word the grid does not take, or
// no clear within the time limit. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/scene/InGameScene.h"

namespace Quenlit::Glyphwell::UI {
class BonusWordsUI;
class CollectedWordsUI;
class SlotMachineScreen;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell::Autoplay {

class AutoplayDriver : public engine::Component {
  public:
    explicit AutoplayDriver(Scene::InGameSceneObjects screen) : _screen(screen) {}

    // Tuning: how far the finger moves per frame (canvas units), how long it rests on the first
    // letter before dragging, the pause between words, and how many tries a word gets.
    float dragStepPerFrame = 45;
    int holdFrames = 3;
    double pauseBetweenWords = 0.25;
    int triesPerWord = 2;
    // Simulated seconds on one level without a clear after which the run counts as failed.
    double timeLimit = 600;
    // The run ends when this level has been cleared (0: after the first level cleared).
    std::int32_t untilLevel = 0;
    // Bonus words to look for on each level before its grid words.
    int bonusWordsPerLevel = 1;

    // Runs once when the run ends (cleared or failed).
    std::function<void(const AutoplayDriver&)> onFinished;
    // Each summary line, as it happens.
    std::function<void(const std::string&)> onLevelLine;

    // Reports of the level flow.
    void OnLevelShown(std::int32_t level);
    void OnLevelCleared(std::int32_t level);
    // A level found complete at set-up; the last level's leads to the end of the game, which the
    // run waits for.
    void OnLevelRecovered(std::int32_t level);
    void OnGameFinished();
    // The level could not be set up (no readable file): the run fails with that reason.
    void OnLevelUnreadable(std::int32_t level);
    // A puzzle that is not one of the levels (the daily puzzle, named by `what`) shown, and cleared:
    // its one line ("autoplay: <what> cleared in F frames (S simulated seconds)<details>") ends the run.
    void OnPuzzleShown();
    void OnPuzzleCleared(const std::string& what, const std::string& details);

    bool Finished() const { return _finished; }
    bool Succeeded() const { return _finished && _error.empty(); }
    const std::string& Error() const { return _error; }
    // The level being played (0 before the first report).
    std::int32_t Level() const { return _level; }
    std::int32_t LevelsCleared() const { return _levelsCleared; }
    std::int32_t BonusWordsFound() const { return _bonusWordsFound; }
    std::int32_t PrizesCollected() const { return _prizesCollected; }
    // Frames and simulated seconds of the level being played (or the last one cleared), from its
    // report of being shown to its clear.
    std::int64_t Frames() const { return _frames; }
    double SimulatedSeconds() const { return _seconds; }
    // Whether the finger is down (a word being dragged).
    bool Dragging() const { return !_path.empty(); }
    // The summary line of the last level cleared, or of the failure.
    std::string Summary() const;

    std::string_view typeName() const override { return "AutoplayDriver"; }

    // The finger's path for a word through the given slot centres (world space): straight from
    // slot to slot, going round by the wheel's centre where the straight way would pass within
    // `clearance` of another slot. Every point is at most `step` from the one before. (For tests.)
    static std::vector<engine::Vector2> PathThrough(const std::vector<engine::Vector2>& slotCentres,
                                                    const std::vector<engine::Vector2>& allSlots,
                                                    engine::Vector2 centre, float clearance, float step);

  protected:
    void update() override;

  private:
    bool boardIdle() const;
    bool answerOverlays();
    bool press(engine::GameObject* button);
    bool planWord(const std::string& word);
    void planNextWord();
    void finish(std::string error);
    void emit(std::string line);

    Scene::InGameSceneObjects _screen;
    std::vector<engine::Vector2> _path;  // pointer positions still to send
    std::size_t _pathIndex = 0;
    int _hold = 0;
    std::string _currentWord;
    int _tries = 0;
    double _idleSince = -1;
    bool _finished = false;
    bool _gameFinished = false;
    bool _congratulated = false;
    bool _playing = false;        // a level has been reported shown
    bool _awaitingLevel = false;  // cleared; the next level is not on the board yet
    std::string _error;
    std::string _lastLine;
    std::int32_t _level = 0;
    std::int32_t _levelsCleared = 0;
    std::int32_t _bonusWordsFound = 0;
    std::int32_t _prizesCollected = 0;
    int _bonusTried = 0;
    int _pressCooldown = 0;
    bool _dialogsFound = false;
    UI::BonusWordsUI* _prize = nullptr;
    UI::CollectedWordsUI* _words = nullptr;
    UI::SlotMachineScreen* _slots = nullptr;
    std::int64_t _frames = 0;
    double _seconds = 0;
};

}  // namespace Quenlit::Glyphwell::Autoplay
