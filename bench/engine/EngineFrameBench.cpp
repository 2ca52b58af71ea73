// One frame of a busy scene: 500 active objects (panels, labels, icons, a behaviour each on a
// fifth of them) with 100 tweens running, drawn through a renderer that counts the calls. The goal is under
// 100 microseconds a frame, so the engine stays well under 1% of a 60 Hz frame. The counter
// "allocs/frame" shows whether the steady state allocates.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Engine.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
std::atomic<long> g_allocs{0};
}

// Counting replacements of the global allocator (GCC takes the pairing of malloc and these for a
// mismatch; it is the standard way to replace them).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Spinner : engine::Component {
    float speed = 30;
    void update() override {
        auto& t = transform();
        t.setLocalRotation(t.localRotation() + speed * float(engine().time().deltaTime()));
    }
};

// Builds a board-like scene: 50 rows of 10 items, each row a panel with children.
void buildScene(engine::Engine& e, int objects, int tweens) {
    using namespace engine;
    Scene& s = e.scene();
    GameObject* root = s.createObject("Canvas");
    root->transform().stretch();
    int made = 1, tweened = 0;
    GameObject* row = nullptr;
    for (int i = 0; made < objects; ++i) {
        if (i % 10 == 0) {
            row = s.createObject("Row", root);
            row->transform().setRect({0.5f, 1}, {0.5f, 1}, {0, -40.0f * float(i / 10)}, {1000, 36});
            row->addComponent<ui::Image>(Color(0.1f, 0.1f, 0.2f))->setCornerRadius(8);
            ++made;
            continue;
        }
        GameObject* item = s.createObject("Item", row);
        item->transform().setRect({0, 0.5f}, {0.5f, 0.5f}, {50.0f + 100.0f * float(i % 10), 0}, {90, 32});
        if (i % 3 == 0)
            item->addComponent<ui::Text>("WORD", 24);
        else
            item->addComponent<ui::Image>(Color(0.9f, 0.7f, 0.2f))->setShape(ui::Image::Shape::Ellipse);
        if (i % 5 == 0) item->addComponent<Spinner>();
        if (tweened < tweens) {
            auto t = scaleTo(item->transform(), 1.2f, 0.5 + 0.01 * tweened);
            t->setLoops(-1, LoopType::Yoyo).setEase(Ease::InOutSine);
            ++tweened;
        }
        ++made;
    }
}

void BM_EngineFrame(benchmark::State& state) {
    engine::CountingRenderer renderer;  // the headless renderer would skip the draw walk
    engine::Engine e;
    e.setRenderer(&renderer);
    buildScene(e, 500, 100);
    for (int i = 0; i < 120; ++i) e.step(1.0 / 60);  // settle: starts run, buffers reach their size
    long before = g_allocs.load();
    for (auto _ : state) e.step(1.0 / 60);
    long allocs = g_allocs.load() - before;
    state.counters["objects"] = double(e.scene().objectCount());
    state.counters["tweens"] = double(e.tweens().playingCount());
    state.counters["allocs/frame"] = benchmark::Counter(double(allocs) / double(state.iterations()));
    state.counters["draws/frame"] =
        benchmark::Counter(double(renderer.calls()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
