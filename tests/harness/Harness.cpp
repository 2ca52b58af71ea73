/*
 * Runs a real engine against a recording renderer and a data folder, and turns short test calls
 * into queued input and stepped frames. start() builds an engine, connects the renderer and runs
 * the scene builder; quit() notifies the engine and destroys it; restart() chains the two around
 * the process reset, so the folder outlives each engine. Pointer and back-key calls queue one
 * input event and then step a frame, so that the engine sees it. Lookups by path go to the current
 * scene and give null, no value or false once the engine is gone.
 */
#include "tests/harness/Harness.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/ui/Text.h"

namespace glwtest {

namespace {
std::atomic<unsigned> g_tempCounter{0};
}

TempDir::TempDir(std::string_view prefix) {
    auto base = std::filesystem::temp_directory_path();
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto p = base / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
                         std::to_string(g_tempCounter++) + "-" + std::to_string(rd() % 100000));
        std::error_code ec;
        // create_directory returns false without an error when the folder already exists, so a
        // name in use leads to another try with a new counter and random number; a folder is used
        // only if this call made it.
        if (std::filesystem::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("TempDir: cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a file that cannot be deleted from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        temp_ = std::make_unique<TempDir>("glw-data");
        dataDir_ = temp_->path();
    } else {
        dataDir_ = options_.dataDir;
    }
    start();
}

Harness::~Harness() {
    // Tear down without the quit notification: a test that wants it calls quit().
    engine_.reset();
}

void Harness::start() {
    engine::EngineConfig cfg;
    cfg.screenSize = options_.screenSize;
    cfg.assetsDir = options_.assetsDir;
    cfg.dataDir = dataDir_;
    engine_ = std::make_unique<engine::Engine>(cfg);
    engine_->setRenderer(&renderer_);
    if (options_.sceneBuilder) options_.sceneBuilder(*engine_);
}

void Harness::quit() {
    if (!engine_) return;
    engine_->notifyApplicationQuit();
    engine_.reset();
}

void Harness::restart() {
    quit();
    if (options_.processReset) options_.processReset();
    start();
}

void Harness::step(int frames) {
    step(frames, options_.frameLength);
}

void Harness::step(int frames, double frameLength) {
    for (int i = 0; i < frames && engine_; ++i) engine_->step(frameLength);
}

void Harness::advance(double seconds) {
    if (!engine_) return;
    double start = engine_->time().realtimeSinceStartup();
    // The 1e-9 absorbs rounding: 30 frames of 1/60 s may add up to just under 0.5, and without it
    // advance(0.5) could step a 31st.
    while (engine_->time().realtimeSinceStartup() - start + 1e-9 < seconds)
        engine_->step(options_.frameLength);
}

bool Harness::stepUntil(const std::function<bool()>& pred, double maxSeconds) {
    if (!engine_) return pred();
    double start = engine_->time().realtimeSinceStartup();
    // The predicate is tested before the first frame, so one that already holds costs no time, and
    // again after the last frame before the time limit can end the wait.
    while (!pred()) {
        if (engine_->time().realtimeSinceStartup() - start >= maxSeconds) return false;
        engine_->step(options_.frameLength);
    }
    return true;
}

void Harness::press(engine::Vector2 p) {
    pointer_ = p;
    engine_->input().queuePointerDown(p);
    step();
}

void Harness::moveTo(engine::Vector2 p) {
    pointer_ = p;
    engine_->input().queuePointerMove(p);
    step();
}

void Harness::release() {
    release(pointer_);
}

void Harness::release(engine::Vector2 p) {
    pointer_ = p;
    engine_->input().queuePointerUp(p);
    step();
}

void Harness::tap(engine::Vector2 p) {
    press(p);
    release(p);
}

void Harness::drag(const std::vector<engine::Vector2>& points, int framesPerPoint) {
    if (points.empty()) return;
    press(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Intermediate moves, so drag thresholds and per-frame tracking see a continuous path.
        engine::Vector2 a = points[i - 1], b = points[i];
        int n = std::max(1, framesPerPoint);
        // Starts at k = 1 because the pointer is already at a. With two frames from (0,0) to
        // (10,0) it moves to (5,0) and then (10,0); the last step has fraction 1 and lands on b.
        for (int k = 1; k <= n; ++k) moveTo(engine::Vector2::lerp(a, b, float(k) / float(n)));
    }
    release(points.back());
}

bool Harness::tap(std::string_view path) {
    auto c = centerOf(path);
    engine::GameObject* o = find(path);
    if (!c || !o || !o->activeInHierarchy()) return false;
    tap(*c);
    return true;
}

void Harness::back() {
    engine_->input().queueBackKey();
    step();
}

engine::GameObject* Harness::find(std::string_view path) const {
    return engine_ ? engine_->scene().find(path) : nullptr;
}

std::optional<std::string> Harness::text(std::string_view path) const {
    engine::GameObject* o = find(path);
    if (!o) return std::nullopt;
    auto* t = o->getComponentInChildren<engine::ui::Text>(true);
    if (!t) return std::nullopt;
    return t->text();
}

bool Harness::isActive(std::string_view path) const {
    engine::GameObject* o = find(path);
    return o && o->activeInHierarchy();
}

std::optional<engine::Vector2> Harness::centerOf(std::string_view path) const {
    engine::GameObject* o = find(path);
    if (!o) return std::nullopt;
    return o->transform().transformPoint(o->transform().rect().center());
}

std::string Harness::dump() const {
    std::ostringstream out;
    std::function<void(const engine::GameObject&, int)> walk = [&](const engine::GameObject& g, int depth) {
        // A destroyed object is left out with everything below it; an inactive one is printed with
        // a mark.
        if (g.isDestroyed()) return;
        out << std::string(std::size_t(depth) * 2, ' ') << g.name() << (g.activeSelf() ? "" : " (inactive)")
            << "\n";
        for (auto* ch : g.children()) walk(*ch, depth + 1);
    };
    if (engine_)
        for (auto* r : engine_->scene().roots()) walk(*r, 0);
    return out.str();
}

}  // namespace glwtest
