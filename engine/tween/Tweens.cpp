/*
 * Implements movement along a curve, timelines of tweens and callbacks, and the functions that
 * make and start common tweens. A path turns its control points into a table of cumulative lengths
 * when its start is captured, and each step looks up the eased fraction there to move at even
 * speed. A sequence takes tweens away from the manager, stretches its own duration to cover them
 * and, at each step, sets every child from one shared playhead. The makers end in startTween,
 * which lists the tween with the current engine.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace engine {

// Path ---------------------------------------------------------------------------------------------

PathTween::PathTween(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
                     std::vector<Vector2> points, double duration, bool startFromCurrent)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      given_(std::move(points)),
      startFromCurrent_(startFromCurrent) {
    // Progress is a fraction of the path's length, so only a linear ease gives constant speed.
    setEase(Ease::Linear);
}

namespace {
// More samples make the speed more even at the cost of a longer table.
constexpr int kSamplesPerSegment = 16;
}

// Rebuilds path_ from given_ each time, so a repeated capture does not pile up start points. Entry
// k of the table is the length from the start to sample k: three points make two segments and 33
// entries.
void PathTween::captureStart() {
    path_.clear();
    if (startFromCurrent_ && getter_) path_.push_back(getter_());
    path_.insert(path_.end(), given_.begin(), given_.end());
    arcTable_.clear();
    if (path_.size() < 2) return;
    std::size_t segments = path_.size() - 1;
    arcTable_.reserve(segments * kSamplesPerSegment + 1);
    arcTable_.push_back(0);
    Vector2 prev = path_[0];
    for (std::size_t s = 0; s < segments; ++s)
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            Vector2 p = curvePoint(s, float(k) / kSamplesPerSegment);
            arcTable_.push_back(arcTable_.back() + Vector2::distance(prev, p));
            prev = p;
        }
}

// Gives path_[i] at s = 0 and path_[i + 1] at s = 1, so neighbouring segments join. The caller
// must keep i + 1 inside the path.
Vector2 PathTween::curvePoint(std::size_t i, float s) const {
    // Uniform Catmull-Rom; the missing outer points are mirrored so the ends have natural tangents.
    const std::size_t n = path_.size();
    Vector2 p1 = path_[i], p2 = path_[i + 1];
    Vector2 p0 = i > 0 ? path_[i - 1] : p1 * 2.0f - p2;
    Vector2 p3 = i + 2 < n ? path_[i + 2] : p2 * 2.0f - p1;
    float s2 = s * s, s3 = s2 * s;
    return (p1 * 2.0f + (p2 - p0) * s + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * s2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * s3) *
           0.5f;
}

Vector2 PathTween::pointAt(float u) const {
    if (path_.empty()) return {};
    if (path_.size() == 1 || arcTable_.empty()) return path_.back();
    if (u <= 0) return path_.front();
    if (u >= 1) return path_.back();
    float total = arcTable_.back();
    // All sampled points coincide, so there is no length to divide up.
    if (total <= 0) return path_.back();
    float want = u * total;
    // Finds the table interval that holds the wanted length, then interpolates inside it, taking
    // the curve as straight between two samples.
    auto it = std::lower_bound(arcTable_.begin(), arcTable_.end(), want);
    std::size_t k = std::size_t(it - arcTable_.begin());
    if (k == 0) return path_.front();
    float a = arcTable_[k - 1], b = arcTable_[k];
    float f = b > a ? (want - a) / (b - a) : 0;
    float sample = float(k - 1) + f;  // in samples from the start
    // Sample 20.5 falls in segment 1 at s = 4.5 / 16 = 0.28. The very last sample would name a
    // segment past the end, so it is held in the last one with s = 1.
    std::size_t seg = std::min<std::size_t>(std::size_t(sample / kSamplesPerSegment), path_.size() - 2);
    float s = (sample - float(seg * kSamplesPerSegment)) / kSamplesPerSegment;
    return curvePoint(seg, std::clamp(s, 0.0f, 1.0f));
}

// An ease that overshoots below 0 or above 1 stops at the path's ends, as pointAt does not
// extrapolate.
void PathTween::apply(float, float eased) {
    if (setter_ && !path_.empty()) setter_(pointAt(eased));
}

// Sequence -----------------------------------------------------------------------------------------

Sequence::Sequence() : Tween(0) {
    setEase(Ease::Linear);
}

Sequence::~Sequence() = default;

// Setting parent_ makes the manager skip the tween and drop it after its next pass; from then on
// the item list keeps it alive.
void Sequence::adopt(const TweenPtr& tween) {
    tween->parent_ = this;
    tween->playing_ = false;
}

namespace {
// A tween that loops for ever would make the sequence endless, so it counts as its delay plus one
// loop: delay 0.5 and duration 2 give 2.5.
double finiteLength(const Tween& t) {
    double full = t.fullDuration();
    return std::isfinite(full) ? full : t.delay() + t.duration();
}
}  // namespace

// Null, the sequence itself, a tween already in a sequence and an inactive one are ignored.
// Otherwise the sequence grows only if the tween ends later: length 0.5 inserted at 0.1 stretches
// a duration of 0.2 to 0.6.
Sequence& Sequence::insert(double time, TweenPtr tween) {
    if (!tween || tween.get() == this || tween->parent_ || !tween->isActive()) return *this;
    if (time < 0) time = 0;
    adopt(tween);
    // Must be worked out before the pointer is moved into the item below.
    double end = time + finiteLength(*tween);
    items_.push_back({time, std::move(tween), {}});
    lastStart_ = time;
    if (end > duration()) setDuration(end);
    return *this;
}

Sequence& Sequence::append(TweenPtr tween) {
    return insert(duration(), std::move(tween));
}

// Intervals and callbacks do not change lastStart_, so this still lines up with the last tween, or
// with time 0 if there is none.
Sequence& Sequence::join(TweenPtr tween) {
    return insert(lastStart_, std::move(tween));
}

// No item is stored; the longer duration alone moves the place where the next append goes.
Sequence& Sequence::appendInterval(double seconds) {
    if (seconds > 0) setDuration(duration() + seconds);
    return *this;
}

Sequence& Sequence::appendCallback(Callback cb) {
    return insertCallback(duration(), std::move(cb));
}

Sequence& Sequence::insertCallback(double time, Callback cb) {
    if (time < 0) time = 0;
    items_.push_back({time, nullptr, std::move(cb)});
    if (time > duration()) setDuration(time);
    return *this;
}

// One child on the object is enough, so killTarget then kills the whole sequence, including
// children on other objects.
bool Sequence::targets(const GameObject* object) const {
    if (Tween::targets(object)) return true;
    for (auto& it : items_)
        if (it.tween && it.tween->targets(object)) return true;
    return false;
}

// The children have left the manager, so the kill has to be passed on to them here.
void Sequence::onKilled() {
    for (auto& it : items_)
        if (it.tween) it.tween->kill();
}

void Sequence::apply(float, float eased) {
    double now = double(eased) * duration();
    // The first step counts as forward wherever the playhead lands.
    bool forward = !appliedOnce_ || now >= position_;
    double before = position_;
    bool first = !appliedOnce_;
    position_ = now;
    appliedOnce_ = true;
    auto visit = [&](Item& it) {
        if (it.callback) {
            // Callbacks fire when the playhead passes them going forward.
            bool crossed = forward && (first ? it.start <= now : (it.start > before && it.start <= now));
            if (crossed) it.callback();
            return;
        }
        Tween& t = *it.tween;
        if (t.killed_) return;
        if (now < it.start && !t.started_) return;  // not reached yet: leave its values alone
        // A child already passed is held at its full length, and a started one is put back to 0
        // when the playhead goes before it. Starting at 1 with length 0.5, it gets 0.5 at time 2.
        t.setElapsed(std::clamp(now - it.start, 0.0, finiteLength(t)), true);
    };
    // Going back, later items are undone first so earlier ones have the last word.
    if (forward)
        for (std::size_t i = 0; i < items_.size(); ++i) visit(items_[i]);
    else
        for (std::size_t i = items_.size(); i-- > 0;) visit(items_[i]);
    // Back at the start: the next forward pass fires the callbacks at time 0 again.
    if (!forward && now <= 0) appliedOnce_ = false;
}

// Makers -------------------------------------------------------------------------------------------

std::shared_ptr<ValueTween<float>> tweenTo(std::function<float()> getter,
                                           std::function<void(const float&)> setter, float end,
                                           double duration) {
    return startTween(
        std::make_shared<ValueTween<float>>(std::move(getter), std::move(setter), end, duration));
}

// There is no getter, so setFrom must supply the start, or the tween would begin from zero.
std::shared_ptr<ValueTween<float>> tweenValue(float from, float to, double duration,
                                              std::function<void(float)> onValue) {
    auto t = std::make_shared<ValueTween<float>>(
        nullptr,
        [fn = std::move(onValue)](const float& v) {
            // Calling an empty std::function throws, so a missing onValue is skipped.
            if (fn) fn(v);
        },
        to, duration);
    t->setFrom(from);
    return startTween(t);
}

std::shared_ptr<ValueTween<Vector2>> tweenValue(Vector2 from, Vector2 to, double duration,
                                                std::function<void(Vector2)> onValue) {
    auto t = std::make_shared<ValueTween<Vector2>>(
        nullptr,
        [fn = std::move(onValue)](const Vector2& v) {
            if (fn) fn(v);
        },
        to, duration);
    t->setFrom(from);
    return startTween(t);
}

std::shared_ptr<ValueTween<Color>> tweenValue(Color from, Color to, double duration,
                                              std::function<void(Color)> onValue) {
    auto t = std::make_shared<ValueTween<Color>>(
        nullptr,
        [fn = std::move(onValue)](const Color& v) {
            if (fn) fn(v);
        },
        to, duration);
    t->setFrom(from);
    return startTween(t);
}

// Listed at once with length 0; the duration grows as items are added.
std::shared_ptr<Sequence> makeSequence() {
    return startTween(std::make_shared<Sequence>());
}

// With neither getter nor setter, the value from 0 to 1 goes nowhere and only the elapsed time
// matters.
TweenPtr delayedCall(double seconds, Tween::Callback cb) {
    auto t = std::make_shared<ValueTween<float>>(nullptr, nullptr, 1.0f, seconds);
    t->onComplete(std::move(cb));
    return startTween(std::static_pointer_cast<Tween>(t));
}

}  // namespace engine
