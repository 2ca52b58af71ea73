// Plays the level on the in-game screen like a person: for each grid word still empty it presses on
// the slot of the word's first letter, drags through the slots of the others and lifts the finger,
// through the engine's pointer input, so the line drawer, the preview and the grid's answer check
// see a real drag. Between words it waits until the board is idle (letters landed, compliment
// banner gone). It finishes when the level reports itself cleared, or fails with a reason: a word
// that cannot be formed on the wheel, a word the grid does not take, or no clear within the time
// limit. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Quenlit::Glyphwell {
class LevelSession;
}

namespace Quenlit::Glyphwell::Autoplay {

class AutoplayDriver : public engine::Component {
  public:
    explicit AutoplayDriver(LevelSession* session) : _session(session) {}

    // Tuning: how far the finger moves per frame (canvas units), how long it rests on the first
    // letter before dragging, the pause between words, and how many tries a word gets.
    float dragStepPerFrame = 45;
    int holdFrames = 3;
    double pauseBetweenWords = 0.25;
    int triesPerWord = 2;
    // Simulated seconds without a clear after which the run counts as failed.
    double timeLimit = 600;

    // Runs once when the run ends (cleared or failed).
    std::function<void(const AutoplayDriver&)> onFinished;

    bool Finished() const { return _finished; }
    bool Succeeded() const { return _finished && _error.empty(); }
    const std::string& Error() const { return _error; }
    // Frames and simulated seconds from the driver's first frame to the clear report.
    std::int64_t Frames() const { return _frames; }
    double SimulatedSeconds() const { return _seconds; }
    // Whether the finger is down (a word being dragged).
    bool Dragging() const { return !_path.empty(); }
    // The one summary line of a finished run.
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
    void planNextWord();
    void finish(std::string error);

    LevelSession* _session;
    std::vector<engine::Vector2> _path;  // pointer positions still to send
    std::size_t _pathIndex = 0;
    int _hold = 0;
    std::string _currentWord;
    int _tries = 0;
    double _idleSince = -1;
    bool _finished = false;
    std::string _error;
    std::int64_t _frames = 0;
    double _seconds = 0;
};

}  // namespace Quenlit::Glyphwell::Autoplay
