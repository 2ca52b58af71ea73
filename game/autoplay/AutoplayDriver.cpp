#include "game/autoplay/AutoplayDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Engine.h"
#include "game/board/ComplimentUI.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineDrawer.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/controller/LevelSession.h"

namespace Quenlit::Glyphwell::Autoplay {

namespace {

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

void appendSegment(std::vector<engine::Vector2>& out, engine::Vector2 a, engine::Vector2 b, float step) {
    const float len = (b - a).length();
    const int n = std::max(1, static_cast<int>(std::ceil(len / std::max(step, 1.0f))));
    for (int k = 1; k <= n; ++k)
        out.push_back(engine::Vector2::lerp(a, b, static_cast<float>(k) / static_cast<float>(n)));
}

}  // namespace

std::vector<engine::Vector2> AutoplayDriver::PathThrough(const std::vector<engine::Vector2>& slotCentres,
                                                         const std::vector<engine::Vector2>& allSlots,
                                                         engine::Vector2 centre, float clearance,
                                                         float step) {
    std::vector<engine::Vector2> out;
    if (slotCentres.empty()) return out;
    out.push_back(slotCentres.front());
    for (std::size_t i = 1; i < slotCentres.size(); ++i) {
        const engine::Vector2 a = slotCentres[i - 1], b = slotCentres[i];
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
    const int level = _session != nullptr ? _session->Level() : 0;
    if (!_finished) return "autoplay: level " + std::to_string(level) + " still playing";
    if (!_error.empty()) return "autoplay: level " + std::to_string(level) + " not cleared: " + _error;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", _seconds);
    return "autoplay: level " + std::to_string(level) + " cleared in " + std::to_string(_frames) +
           " frames (" + seconds + " simulated seconds)";
}

void AutoplayDriver::finish(std::string error) {
    if (_finished) return;
    _finished = true;
    _error = std::move(error);
    _path.clear();
    if (onFinished) onFinished(*this);
}

bool AutoplayDriver::boardIdle() const {
    const Scene::InGameSceneObjects& screen = _session->Screen();
    if (screen.lineDrawer != nullptr && !screen.lineDrawer->AcceptsInput()) return false;
    if (screen.complimentUI != nullptr &&
        (screen.complimentUI->IsShown() || screen.complimentUI->QueuedCount() > 0))
        return false;
    if (screen.grid != nullptr)
        for (const UI::LineWord* line : screen.grid->lines)
            if (line->IsFilling()) return false;
    return true;
}

void AutoplayDriver::planNextWord() {
    const Scene::InGameSceneObjects& screen = _session->Screen();
    if (screen.grid == nullptr || screen.wheel == nullptr) {
        finish("the in-game screen has no grid or wheel");
        return;
    }
    const UI::LineWord* next = nullptr;
    for (const UI::LineWord* line : screen.grid->lines)
        if (!line->IsShown()) {
            next = line;
            break;
        }
    if (next == nullptr) return;  // every line filled: the clear report is on its way

    const std::string& word = next->Answer();
    if (word == _currentWord) {
        if (++_tries > triesPerWord) {
            finish("the grid did not take " + word + " after " + std::to_string(triesPerWord) + " drags");
            return;
        }
    } else {
        _currentWord = word;
        _tries = 1;
    }

    std::vector<int> used;
    std::vector<engine::Vector2> centres;
    for (char letter : word) {
        const int slot = screen.wheel->SlotOfLetter(letter, used);
        if (slot < 0 || static_cast<std::size_t>(slot) >= screen.wheel->m_letterPositions.size()) {
            finish(word + " cannot be formed on the wheel " + screen.wheel->panWord);
            return;
        }
        used.push_back(slot);
        centres.push_back(screen.wheel->m_letterPositions[static_cast<std::size_t>(slot)].xy());
    }
    std::vector<engine::Vector2> all;
    for (const engine::Vector3& p : screen.wheel->m_letterPositions) all.push_back(p.xy());
    const engine::Vector2 centre = screen.wheel->m_CenterAnchor != nullptr
                                       ? screen.wheel->m_CenterAnchor->transform().position()
                                       : screen.wheel->transform().position();
    const float radius = screen.lineDrawer != nullptr ? screen.lineDrawer->RADIUS : 0.35f;
    _path = PathThrough(centres, all, centre, radius * 1.25f, dragStepPerFrame);
    _pathIndex = 0;
}

void AutoplayDriver::update() {
    if (_finished || _session == nullptr) return;
    ++_frames;
    _seconds += engine().time().deltaTime();
    if (_session->IsCleared()) {
        finish({});
        return;
    }
    if (_seconds > timeLimit) {
        finish("no clear within " + std::to_string(static_cast<int>(timeLimit)) + " simulated seconds");
        return;
    }

    engine::Input& input = engine().input();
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

    if (!boardIdle()) {
        _idleSince = -1;
        return;
    }
    const double now = engine().time().time();
    if (_idleSince < 0) _idleSince = now;
    if (now - _idleSince + 1e-9 < pauseBetweenWords) return;
    planNextWord();
}

}  // namespace Quenlit::Glyphwell::Autoplay
