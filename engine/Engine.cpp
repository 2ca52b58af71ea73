#include "engine/Engine.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/DataFolder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

// One faulty component must not take the whole game down: its exception is reported on the
// console, naming the component and its object, and the loop goes on with the next one.
template <class F>
void guarded(const char* hook, const Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        Console::error(std::string("ENGINE: ") + std::string(c ? c->typeName() : "posted work") + " on " +
                       (c ? c->gameObject().path() : std::string("main thread")) + " threw in " + hook +
                       ": " + ex.what());
    } catch (...) {
        Console::error(std::string("ENGINE: ") + std::string(c ? c->typeName() : "posted work") + " on " +
                       (c ? c->gameObject().path() : std::string("main thread")) + " threw in " + hook);
    }
}
}  // namespace

Engine::Engine(EngineConfig config)
    : canvas_(config.referenceResolution, config.screenSize), coroutines_(time_), previous_(g_current) {
    g_current = this;
    if (!config.assetsDir.empty()) resources_.setRoot(config.assetsDir);
    scene_ = std::make_unique<Scene>(*this, config.sceneName);
    events_ = std::make_unique<ui::EventSystem>(*scene_);
    focus_ = std::make_unique<ui::FocusNavigator>(*this);
    if (!config.dataDir.empty()) setDataFolder(config.dataDir);
}

Engine::~Engine() {
    // Tear the scene down while this engine is still "current", so onDestroy hooks that look it up
    // find the right one.
    Engine* saved = g_current;
    g_current = this;
    coroutines_.stopAll();
    scene_->clear();
    tweens_.killAll();
    events_.reset();
    scene_.reset();
    focus_.reset();
    g_current = saved == this ? previous_ : saved;
}

Engine* Engine::current() {
    return g_current;
}

Engine& Engine::instance() {
    if (!g_current) {
        Console::error("ENGINE: no engine exists");
        std::abort();
    }
    return *g_current;
}

bool Engine::setDataFolder(const std::filesystem::path& folder, std::string* problem) {
    const auto refuse = [problem](std::string why) {
        if (problem)
            *problem = std::move(why);
        else
            Console::error("ENGINE: " + why);
        return false;
    };
    std::string error;
    if (!ensureFolder(folder, &error))
        return refuse("data folder " + folder.string() + " cannot be created: " + error);
    application_.setPersistentDataPath(folder);
    if (preferences_.open(folder / "preferences.json")) return true;
    if (preferences_.unreadable()) return refuse(preferences_.openProblem());
    // A damaged preferences file does not keep the game from starting: it is kept aside and the
    // store starts empty, as the console line says. When it cannot be moved, saving says so.
    preferences_.setAsideDamaged();
    return true;
}

void Engine::post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
    // Under the lock, so the hook cannot be cleared while it runs.
    if (wakeHook_) wakeHook_();
}

void Engine::setWakeHook(std::function<void()> hook) {
    std::lock_guard lock(postedMutex_);
    wakeHook_ = std::move(hook);
}

void Engine::runPosted() {
    {
        std::lock_guard lock(postedMutex_);
        running_.swap(posted_);
    }
    // Work posted by this work runs next frame; running_ keeps its capacity between frames.
    for (auto& fn : running_) guarded("post", nullptr, fn);
    running_.clear();
}

void Engine::runPendingStarts() {
    // start() may enable more components; loop until none is waiting.
    for (int guard = 0; guard < 16 && !startQueue_.empty(); ++guard) {
        std::vector<Component*> batch;
        batch.swap(startQueue_);
        for (Component* c : batch) {
            if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            guarded("start", c, [c] { c->start(); });
        }
    }
}

void Engine::callEach(int which, void (Component::*hook)(), const char* name) {
    // Only enabled components that override the hook are listed, in creation order; one enabled by
    // a hook joins at the next phase, one disabled by a hook is skipped at once.
    if (scene_->hookListsStale_) scene_->rebuildHookLists();
    auto& list = scene_->hookLists_[which];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->started_ && c->isActiveAndEnabled()) guarded(name, c, [c, hook] { (c->*hook)(); });
    }
}

void Engine::step(double realDt, bool drawFrame) {
    if (!(realDt > 0)) realDt = 0;
    Engine* saved = g_current;
    g_current = this;

    // 1. clocks
    double dt = std::min(realDt, time_.maximumDeltaTime_);
    ++time_.frameCount_;
    time_.realtime_ += realDt;
    time_.unscaledDeltaTime_ = dt;
    time_.unscaledTime_ += dt;
    time_.deltaTime_ = dt * time_.timeScale_;
    time_.time_ += time_.deltaTime_;

    // 2. work handed over from other threads
    phase_ = Phase::Posted;
    runPosted();

    // 3. input
    phase_ = Phase::Input;
    const std::vector<Input::Event>& events = input_.beginFrame();
    events_->process(events);
    focus_->process(events, input_);

    // 4. fixed steps
    phase_ = Phase::FixedUpdate;
    time_.fixedAccumulator_ += dt;
    int steps = 0;
    // A small tolerance, so 0.02 s frames give exactly one step each despite rounding.
    while (time_.fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime_ && steps < time_.maxFixedSteps_) {
        time_.fixedAccumulator_ -= time_.fixedDeltaTime_;
        ++steps;
        ++time_.fixedStepCount_;
        time_.fixedTime_ += time_.fixedDeltaTime_;
        time_.inFixedStep_ = true;
        runPendingStarts();
        callEach(0, &Component::fixedUpdate, "fixedUpdate");
        time_.inFixedStep_ = false;
        coroutines_.resumeFixedWaits();
    }
    // Time beyond the cap is dropped rather than carried into a spiral of catch-up frames.
    if (time_.fixedAccumulator_ >= time_.fixedDeltaTime_)
        time_.fixedAccumulator_ = std::fmod(time_.fixedAccumulator_, time_.fixedDeltaTime_);
    if (time_.fixedAccumulator_ < 0) time_.fixedAccumulator_ = 0;

    // 5. update
    phase_ = Phase::Update;
    runPendingStarts();
    callEach(1, &Component::update, "update");

    // 6. coroutines
    phase_ = Phase::Coroutines;
    coroutines_.resumeFrameWaits();

    // 7. tweens
    phase_ = Phase::Tweens;
    tweens_.update(time_.deltaTime_, time_.unscaledDeltaTime_);

    // 8. audio
    phase_ = Phase::Audio;
    for (std::size_t i = 0; i < audioSources_.size(); ++i) audioSources_[i]->advance(dt);

    // 9. late update
    phase_ = Phase::LateUpdate;
    callEach(2, &Component::lateUpdate, "lateUpdate");

    // 10. draw
    phase_ = Phase::Draw;
    if (drawFrame) {
        draw();
    } else {
        updateLayout();
        frameDrawn_ = false;
    }

    // 11. end of frame
    phase_ = Phase::EndOfFrame;
    callEach(3, &Component::onEndOfFrame, "onEndOfFrame");
    coroutines_.resumeEndOfFrame();

    // 12. destruction
    phase_ = Phase::Destroy;
    scene_->flushDestroyed();
    phase_ = Phase::Idle;
    g_current = saved ? saved : this;
}

void Engine::updateLayout() {
    // Deepest groups first, so a content that fits its children is sized before its parent lays it out.
    std::vector<std::pair<int, ui::LayoutGroup*>> groups;
    for (Component* c : scene_->layoutComponents_) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* g = static_cast<ui::LayoutGroup*>(c)) {
            int depth = 0;
            for (GameObject* o = g->gameObject().parent(); o; o = o->parent()) ++depth;
            groups.emplace_back(depth, g);
        }
    }
    if (groups.empty()) return;
    std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [depth, g] : groups) g->applyLayout();
}

void Engine::setDrawOnlyChanges(bool on) {
    drawOnlyChanges_ = on;
    frameStale_ = true;
}

void Engine::draw() {
    updateLayout();
    frameDrawn_ = false;
    if (!renderer_->keepsFrames()) return;
    if (drawOnlyChanges_) {
        // The walk is cheap next to drawing: a still screen costs one walk a frame, no pixels.
        walk(digest_);
        const std::uint64_t digest = digest_.value();
        if (digest == drawnDigest_ && !frameStale_ && !renderer_->redrawImproves()) return;
        digest_.keep();
        drawnDigest_ = digest;
    }
    walk(*renderer_);
    frameStale_ = false;
    frameDrawn_ = true;
    ++framesDrawn_;
}

void Engine::walk(Renderer& renderer) {
    renderer.beginFrame(canvas_);
    Rect canvasRect = canvas_.rect();
    for (std::size_t i = 0; i < scene_->roots_.size(); ++i) {
        GameObject* r = scene_->roots_[i];
        drawObject(renderer, *r, Affine2D::identity(), 1.0f, canvasRect);
    }
    renderer.endFrame();
}

void Engine::drawObject(Renderer& renderer, GameObject& o, const Affine2D& parent, float opacity,
                        const Rect& parentRect) {
    if (!o.activeInHierarchy_ || o.destroyQueued_) return;
    const RectTransform& t = o.transform_;
    Affine2D m = parent * t.localMatrixIn(parentRect);
    Rect rect = t.rectIn(parentRect);
    bool clip = false;
    for (auto& cp : o.components_) {
        Component* c = cp.get();
        if ((c->kinds_ & kKindCanvasGroup) && c->enabled_ && !c->destroyQueued_)
            opacity *= static_cast<ui::CanvasGroup*>(c)->alpha();
    }
    if (opacity <= 0.0f) return;  // nothing below can show
    for (auto& cp : o.components_) {
        Component* c = cp.get();
        if (!c->kinds_ || !c->enabled_ || c->destroyQueued_) continue;
        if (c->kinds_ & kKindGraphic) static_cast<ui::Graphic*>(c)->draw(renderer, m, rect, opacity);
        if (c->kinds_ & kKindRectMask) clip = true;
    }
    if (o.children_.empty()) return;
    if (clip) renderer.pushClip(m.applyRect(rect));
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        drawObject(renderer, *o.children_[i], m, opacity, rect);
    if (clip) renderer.popClip();
}

void Engine::loadScene(std::string name) {
    scene_->destroyAllExceptPersistent();
    scene_->setName(std::move(name));
}

void Engine::notifyApplicationPause(bool paused) {
    application_.paused_ = paused;
    auto& list = scene_->components_;
    for (std::size_t i = 0, n = list.size(); i < n; ++i)
        if (Component* c = list[i];
            c && c->awoken_ && !c->destroyQueued_ && c->gameObject().activeInHierarchy())
            c->onApplicationPause(paused);
}

void Engine::notifyApplicationQuit() {
    application_.quitting_ = true;
    auto& list = scene_->components_;
    for (std::size_t i = 0, n = list.size(); i < n; ++i)
        if (Component* c = list[i];
            c && c->awoken_ && !c->destroyQueued_ && c->gameObject().activeInHierarchy())
            c->onApplicationQuit();
    if (preferences_.dirty()) preferences_.save();
}

void Engine::registerAudioSource(AudioSource* s) {
    if (std::find(audioSources_.begin(), audioSources_.end(), s) == audioSources_.end())
        audioSources_.push_back(s);
}

void Engine::unregisterAudioSource(AudioSource* s) {
    std::erase(audioSources_, s);
}

}  // namespace engine
