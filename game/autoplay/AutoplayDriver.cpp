#include "game/autoplay/AutoplayDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/board/BonusWord.h"
#include "game/board/ComplimentUI.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineDrawer.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/controller/GameBehaviour.h"
#include "game/level/GameLevelLoader.h"
#include "game/ui/BonusDialogUI.h"
#include "game/ui/BonusWordsUI.h"
#include "game/ui/CollectedWordsUI.h"
#include "game/ui/LevelClearUI.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/RatingDialogUI.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/TutorialScreenUI.h"
#include "game/ui/UIController.h"

namespace Quenlit::Glyphwell::Autoplay {

namespace {

// Projects p onto the line through a and b, then clamps to the ends. With a (0,0), b (2,0) and p
// (3,1), t is 1.5, clamped to 1, so the distance is measured to b: about 1.41. When a and b
// coincide, t stays 0, which avoids a division by zero and measures to a.
float distanceToSegment(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
    const engine::Vector2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).length();
}

bool samePoint(engine::Vector2 a, engine::Vector2 b) {
    return (a - b).length() < 0.01f;
}

// Leaves out a and ends on b, so joined segments don't repeat their shared point. A length of 10
// with step 4 gives three points, at one third, two thirds and the end. A step below 1 counts as
// 1, and even a zero length gives one point.
void appendSegment(std::vector<engine::Vector2>& out, engine::Vector2 a, engine::Vector2 b, float step) {
    const float len = (b - a).length();
    const int n = std::max(1, static_cast<int>(std::ceil(len / std::max(step, 1.0f))));
    for (int k = 1; k <= n; ++k)
        out.push_back(engine::Vector2::lerp(a, b, static_cast<float>(k) / static_cast<float>(n)));
}

}  // namespace

// The path starts on the first letter and passes through every later one in order. No letters give
// an empty path, which update() takes as no drag.
std::vector<engine::Vector2> AutoplayDriver::PathThrough(const std::vector<engine::Vector2>& slotCentres,
                                                         const std::vector<engine::Vector2>& allSlots,
                                                         engine::Vector2 centre, float clearance,
                                                         float step) {
    std::vector<engine::Vector2> out;
    if (slotCentres.empty()) return out;
    out.push_back(slotCentres.front());
    for (std::size_t i = 1; i < slotCentres.size(); ++i) {
        const engine::Vector2 a = slotCentres[i - 1], b = slotCentres[i];
        // Stays infinite when the wheel has no letters besides the two ends, so the straight way
        // is then taken.
        float nearest = std::numeric_limits<float>::infinity();
        for (engine::Vector2 s : allSlots)
            if (!samePoint(s, a) && !samePoint(s, b)) nearest = std::min(nearest, distanceToSegment(s, a, b));
        if (nearest < clearance) {
            // The straight way brushes another letter: a person's finger swings in by the middle.
            appendSegment(out, a, centre, step);
            appendSegment(out, centre, b, step);
        } else {
            appendSegment(out, a, b, step);
        }
    }
    return out;
}

std::string AutoplayDriver::Summary() const {
    // The error comes first because _lastLine may still hold the line of a level cleared earlier
    // in the run.
    if (!_error.empty()) return "autoplay: level " + std::to_string(_level) + " not cleared: " + _error;
    if (!_lastLine.empty()) return _lastLine;
    return "autoplay: level " + std::to_string(_level) + " still playing";
}

void AutoplayDriver::emit(std::string line) {
    // Kept before the callback runs, so Summary() has the line even when nobody listens.
    _lastLine = std::move(line);
    if (onLevelLine) onLevelLine(_lastLine);
}

void AutoplayDriver::finish(std::string error) {
    // The first ending wins. The flag is set before onFinished is called, so a callback that leads
    // back here changes nothing. An empty error means the run succeeded.
    if (_finished) return;
    _finished = true;
    _error = std::move(error);
    _path.clear();
    if (onFinished) onFinished(*this);
}

void AutoplayDriver::OnLevelShown(std::int32_t level) {
    if (_finished) return;
    // A run stopped after the target level was stored but before it ended resumes past the target:
    // nothing is left to play.
    if (untilLevel > 0 && level > untilLevel) {
        finish({});
        return;
    }
    _level = level;
    _playing = true;
    // Frames and seconds start again with each level, so timeLimit applies to a level and not to
    // the whole run.
    _frames = 0;
    _seconds = 0;
    _awaitingLevel = false;
    _bonusTried = 0;
    _currentWord.clear();
    _tries = 0;
    _path.clear();
    _idleSince = -1;
}

void AutoplayDriver::OnPuzzleShown() {
    OnLevelShown(0);
}

void AutoplayDriver::OnPuzzleCleared(const std::string& what, const std::string& details) {
    if (_finished) return;
    ++_levelsCleared;
    _awaitingLevel = true;
    _path.clear();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", _seconds);
    emit("autoplay: " + what + " cleared in " + std::to_string(_frames) + " frames (" + seconds +
         " simulated seconds)" + details);
    finish({});
}

void AutoplayDriver::OnLevelCleared(std::int32_t level) {
    if (_finished) return;
    ++_levelsCleared;
    // Stops update() from planning words on the cleared board until OnLevelShown resets it.
    _awaitingLevel = true;
    // The last level of the game played at the frontier: the run ends once its banner has led back
    // to the main menu.
    const bool last = level == GameLevelLoader::Instance()->LastLevel() && GameBehaviour::HasInstance() &&
                      GameBehaviour::Instance()->GetPlayerLevel() == level;
    if (last) _gameFinished = true;
    _path.clear();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", _seconds);
    emit("autoplay: level " + std::to_string(level) + " cleared in " + std::to_string(_frames) + " frames (" +
         seconds + " simulated seconds)");
    // With untilLevel 0 the run ends at the first clear; with 5, clearing level 3 plays on and
    // clearing level 5 ends it. The line is emitted before this, so listeners get it ahead of
    // onFinished.
    if (!last && (untilLevel <= 0 || level >= untilLevel)) finish({});
}

void AutoplayDriver::OnLevelRecovered(std::int32_t level) {
    if (_finished) return;
    ++_levelsCleared;
    emit("autoplay: level " + std::to_string(level) + " cleared (recovered)");
    if (level == GameLevelLoader::Instance()->LastLevel()) {
        // The end of the game runs over the full board: the run ends at the main menu after it.
        _gameFinished = true;
        _awaitingLevel = true;
        _path.clear();
        return;
    }
    if (untilLevel <= 0 || level >= untilLevel) finish({});
}

void AutoplayDriver::OnLevelUnreadable(std::int32_t level) {
    if (_finished) return;
    _level = level;
    finish("its level file could not be read");
}

void AutoplayDriver::OnGameFinished() {
    // Does not end the run itself: update() still has to see the main menu.
    _gameFinished = true;
    _awaitingLevel = true;
}

bool AutoplayDriver::boardIdle() const {
    // A part the screen lacks is skipped here and below, so it never holds the play up.
    if (_screen.lineDrawer != nullptr && !_screen.lineDrawer->AcceptsInput()) return false;
    if (_screen.complimentUI != nullptr &&
        (_screen.complimentUI->IsShown() || _screen.complimentUI->QueuedCount() > 0))
        return false;
    if (UI::BonusWord* box = UI::BonusWord::Instance(); box != nullptr && box->IsFlying()) return false;
    if (_screen.grid != nullptr)
        for (const UI::LineWord* line : _screen.grid->lines)
            if (line->IsFilling()) return false;
    return true;
}

// Returns false without queueing anything when the button is missing, hidden or disabled, so
// callers can count or wait on real presses. An object without a Button component is still pressed
// at its centre.
bool AutoplayDriver::press(engine::GameObject* button) {
    if (button == nullptr || !button->activeInHierarchy()) return false;
    auto* b = button->getComponent<engine::ui::Button>();
    if (b != nullptr && !b->interactable()) return false;
    const engine::Vector2 at = button->transform().worldRect().center();
    engine::Input& input = engine().input();
    input.queuePointerDown(at);
    input.queuePointerUp(at);
    // The screens answer on the next frames; give them time before looking again.
    _pressCooldown = 20;
    return true;
}

// What the game raises over the board, answered as a player would. True while something is up.
bool AutoplayDriver::answerOverlays() {
    engine::Scene& scene = engine().scene();
    // The dialogs are found once: they live as long as the scene.
    if (!_dialogsFound) {
        _dialogsFound = true;
        _prize = scene.findObjectOfType<UI::BonusWordsUI>(true);
        _words = scene.findObjectOfType<UI::CollectedWordsUI>(true);
        _slots = scene.findObjectOfType<UI::SlotMachineScreen>(true);
    }
    // The word list first: it opens over the prize screen.
    if (auto* words = _words; words != nullptr && words->IsShown()) {
        if (words->m_CloseButton != nullptr) press(&words->m_CloseButton->gameObject());
        return true;
    }
    if (auto* prize = _prize; prize != nullptr && prize->IsShown()) {
        if (prize->IsCollectEnabled() && prize->m_CollectButton != nullptr) {
            if (press(&prize->m_CollectButton->gameObject())) ++_prizesCollected;
        } else if (prize->m_CloseButton != nullptr) {
            press(&prize->m_CloseButton->gameObject());
        }
        return true;
    }
    // The slot machine (under the bonus-word dialogs when both are up).
    if (auto* slots = _slots; slots != nullptr && slots->IsShown()) {
        // Spin, then collect once the reels rest (the collect button is pressable only then).
        if (slots->m_spinButton != nullptr && slots->m_spinButton->gameObject().activeInHierarchy())
            press(&slots->m_spinButton->gameObject());
        else
            press(slots->CollectButton());
        return true;
    }
    // Other dialogs that come up over the board (the rating offer, the tutorial, the bonus dialog):
    // the back key.
    if (UIController* ui = UIController::Instance(); ui != nullptr) {
        const bool rating = ui->RatingDialog() != nullptr && ui->RatingDialog()->IsShown();
        const bool tutorial = ui->TutorialScreen() != nullptr && ui->TutorialScreen()->IsShown();
        // The bonus dialog collects on the back key, as on its button.
        const bool bonus = ui->m_BonusDialog != nullptr && ui->m_BonusDialog->IsShown();
        if (rating || tutorial || bonus) {
            engine().input().queueBackKey();
            _pressCooldown = 20;
            return true;
        }
    }
    return false;
}

// Returns false before touching _path, so the caller can try another word after a failure.
bool AutoplayDriver::planWord(const std::string& word) {
    std::vector<int> used;
    std::vector<engine::Vector2> centres;
    for (char letter : word) {
        const int slot = _screen.wheel->SlotOfLetter(letter, used);
        if (slot < 0 || static_cast<std::size_t>(slot) >= _screen.wheel->m_letterPositions.size())
            return false;
        // Passed to the next lookup so that a letter occurring twice in the word need not land on
        // the same slot.
        used.push_back(slot);
        centres.push_back(_screen.wheel->m_letterPositions[static_cast<std::size_t>(slot)].xy());
    }
    std::vector<engine::Vector2> all;
    for (const engine::Vector3& p : _screen.wheel->m_letterPositions) all.push_back(p.xy());
    const engine::Vector2 centre = _screen.wheel->m_CenterAnchor != nullptr
                                       ? _screen.wheel->m_CenterAnchor->transform().position()
                                       : _screen.wheel->transform().position();
    const float radius = _screen.lineDrawer != nullptr ? _screen.lineDrawer->RADIUS : 0.35f;
    // The clearance is a quarter wider than the radius: 0.35 gives about 0.44.
    _path = PathThrough(centres, all, centre, radius * 1.25f, dragStepPerFrame);
    _pathIndex = 0;
    return true;
}

void AutoplayDriver::planNextWord() {
    if (_screen.grid == nullptr || _screen.wheel == nullptr) {
        finish("the in-game screen has no grid or wheel");
        return;
    }
    // A bonus word of the level first, when one is still to be found.
    UI::BonusWord* box = UI::BonusWord::Instance();
    if (box != nullptr && _bonusTried < bonusWordsPerLevel && _screen.grid != nullptr) {
        // Each look for a bonus word uses up one try, even if none can be formed, so the search
        // cannot keep the grid words waiting. If nothing fits, the same call goes on to the grid.
        ++_bonusTried;
        for (const std::string& word : _screen.grid->validWords) {
            if (std::find(box->extraWords.begin(), box->extraWords.end(), word) != box->extraWords.end())
                continue;
            if (planWord(word)) {
                ++_bonusWordsFound;
                return;
            }
        }
    }
    const UI::LineWord* next = nullptr;
    for (const UI::LineWord* line : _screen.grid->lines)
        if (!line->IsShown()) {
            next = line;
            break;
        }
    if (next == nullptr) return;  // every line filled: the clear report is on its way

    const std::string& word = next->Answer();
    // The same word again means its last drag did not fill the line. With triesPerWord 3, the
    // first three visits drag it and the fourth ends the run.
    if (word == _currentWord) {
        if (++_tries > triesPerWord) {
            finish("the grid did not take " + word + " after " + std::to_string(triesPerWord) + " drags");
            return;
        }
    } else {
        _currentWord = word;
        _tries = 1;
    }
    if (!planWord(word)) finish(word + " cannot be formed on the wheel " + _screen.wheel->panWord);
}

void AutoplayDriver::update() {
    if (_finished) return;
    ++_frames;
    _seconds += engine().time().deltaTime();
    // Checked ahead of cooldown, drags and dialogs, so a screen that never goes away still ends
    // the run.
    if (_seconds > timeLimit) {
        finish("no clear within " + std::to_string(static_cast<int>(timeLimit)) + " simulated seconds");
        return;
    }
    if (_pressCooldown > 0) {
        --_pressCooldown;
        return;
    }

    engine::Input& input = engine().input();
    // Comes before the dialogs, so a drag that has begun runs on to its pointer-up. Five points
    // with holdFrames 2 take eight frames: one down, two held, four moves and one up.
    if (!_path.empty()) {
        // One pointer event a frame, queued for the next frame's input phase.
        if (_pathIndex == 0) {
            input.queuePointerDown(_path.front());
            _pathIndex = 1;
            _hold = holdFrames;
        } else if (_hold > 0) {
            --_hold;
        } else if (_pathIndex < _path.size()) {
            input.queuePointerMove(_path[_pathIndex++]);
        } else {
            input.queuePointerUp(_path.back());
            _path.clear();
            _idleSince = -1;
        }
        return;
    }

    if (answerOverlays()) return;
    if (_gameFinished) {
        // The last level: the banner says so, then the main menu comes; the run ends there.
        UIController* ui = UIController::Instance();
        if (!_congratulated && ui != nullptr && ui->LevelClearPanel() != nullptr &&
            ui->LevelClearPanel()->IsShown() && ui->LevelClearPanel()->m_LabelText != nullptr) {
            _congratulated = true;
            emit("autoplay: " + ui->LevelClearPanel()->m_LabelText->text());
        }
        // With no controller or main menu to wait for, the run ends at once instead of running
        // into the time limit.
        if (ui == nullptr || ui->MainMenu() == nullptr || ui->MainMenu()->IsShown()) finish({});
        return;
    }
    if (_awaitingLevel || !_playing) return;
    if (!boardIdle()) {
        _idleSince = -1;
        return;
    }
    // The prize waits in the box: open it (the prize screen is answered above).
    if (UI::BonusWord* box = UI::BonusWord::Instance(); box != nullptr && box->PrizeAvailable()) {
        // A refused press falls through to the next word.
        if (press(&box->gameObject())) return;
    }
    const double now = engine().time().time();
    // A negative value means no pause is being timed; any activity on the board sets it back, so
    // the pause counts unbroken rest.
    if (_idleSince < 0) _idleSince = now;
    // The tiny addition absorbs rounding in summed frame times, which could otherwise cost an
    // extra frame.
    if (now - _idleSince + 1e-9 < pauseBetweenWords) return;
    planNextWord();
}

}  // namespace Quenlit::Glyphwell::Autoplay
