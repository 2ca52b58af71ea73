// One frame of the puzzle board while the player drags across a 7-letter wheel (level 1252: eleven
// grid words in three columns): pointer handling, selection and deselection, the smoothed line, the
// tiles' tweens, the preview and the timers, drawn through the headless renderer. The board alone,
// without the rest of the in-game screen; the goal for the whole screen is under 100 microseconds
// of logic and engine update a frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "anvil/common/core/ProcessState.h"
#include "engine/Engine.h"
#include "game/board/BoardSeams.h"
#include "game/level/LevelFile.h"
#include "tests/game/board/TestBoardScene.h"

namespace {

Quenlit::Glyphwell::LevelPuzzle readLevel(int level) {
    std::string name = std::to_string(level);
    name.insert(0, 4 - std::min<std::size_t>(4, name.size()), '0');
    std::ifstream in(std::string(GLW_ASSETS_DIR) + "/levels/level-" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto puzzle = Quenlit::Glyphwell::ParseLevelText(text.str(), error);
    if (!puzzle) throw std::runtime_error("level " + std::to_string(level) + ": " + error);
    return *puzzle;
}

// The finger's round: down the wheel letter by letter, back over the last two (each undoing one),
// and on again, without lifting, several frames per letter as a hand moves.
std::vector<engine::Vector2> dragPath(const Quenlit::Glyphwell::UI::InputBoardUI& wheel) {
    std::vector<engine::Vector2> slots;
    for (const auto& p : wheel.m_letterPositions) slots.push_back(p.xy());
    std::vector<int> order;
    for (int s = 0; s < static_cast<int>(slots.size()); ++s) order.push_back(s);
    const int n = static_cast<int>(slots.size());
    order.push_back(n - 2);
    order.push_back(n - 3);
    order.push_back(n - 2);
    order.push_back(n - 1);
    std::vector<engine::Vector2> path;
    constexpr int kFramesPerLeg = 6;
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        const engine::Vector2 a = slots[static_cast<std::size_t>(order[i])],
                              b = slots[static_cast<std::size_t>(order[i + 1])];
        for (int k = 0; k < kFramesPerLeg; ++k)
            path.push_back(engine::Vector2::lerp(a, b, float(k) / kFramesPerLeg));
    }
    return path;
}

void BM_BoardFrameDuringDrag(benchmark::State& state) {
    const auto level = readLevel(1252);
    {
        engine::Engine e;
        boardtest::TestBoardScene board(e.scene());
        e.step(1.0 / 60);
        board.wheel->Load(level.answersMain, level.answersBonus, {}, {}, level.lettersUsed, 1, 3, 25);
        for (int i = 0; i < 30; ++i) e.step(1.0 / 60);
        const std::vector<engine::Vector2> path = dragPath(*board.wheel);

        // One full round of the drag to settle buffers, then measure frames of further rounds. The
        // press is never released, so the round repeats with the selection growing and shrinking.
        e.input().queuePointerDown(path.front());
        std::size_t at = 0;
        for (std::size_t i = 0; i < path.size(); ++i) {
            e.input().queuePointerMove(path[at]);
            at = (at + 1) % path.size();
            e.step(1.0 / 60);
        }
        for (auto _ : state) {
            e.input().queuePointerMove(path[at]);
            at = (at + 1) % path.size();
            e.step(1.0 / 60);
        }
        state.counters["letters"] = double(board.wheel->m_iLetters);
        state.counters["lines"] = double(board.grid->lines.size());
        state.counters["objects"] = double(e.scene().objectCount());
        state.counters["selected"] = double(board.drawer->currentIndexes.size());
    }
    Quenlit::Anvil::Common::Core::resetProcessState();
}
BENCHMARK(BM_BoardFrameDuringDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
