/*
 * Moves a content object within a viewport by changing its anchored position, on drags, wheel
 * clicks or calls from code. range() measures how far the content may still move from where it is
 * now; clamping, the normalized positions and canScroll() all derive from it. A drag moves the
 * content at once, while the wheel only records a target. lateUpdate() then eases towards that
 * target, samples the drag speed, or glides on with the velocity left after release.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

GameObject& ScrollView::viewportObject() const {
    return viewport_ && !viewport_->isDestroyed() ? *viewport_ : gameObject();
}

void ScrollView::range(Vector2& lo, Vector2& hi) const {
    lo = hi = {};
    if (!content_ || content_->isDestroyed()) return;
    const RectTransform& ct = content_->transform();
    Rect vr = viewportObject().transform().rect();
    // The content's rectangle in the viewport's space (content is a child of the viewport).
    Rect cb = ct.localMatrixIn(vr).applyRect(ct.rectIn(vr));
    if (cb.height > vr.height) {
        lo.y = vr.yMax() - cb.yMax();
        hi.y = vr.yMin() - cb.yMin();
    } else {
        lo.y = hi.y = vr.yMax() - cb.yMax();  // short content stays at the top
    }
    if (cb.width > vr.width) {
        lo.x = vr.xMax() - cb.xMax();
        hi.x = vr.xMin() - cb.xMin();
    } else {
        lo.x = hi.x = vr.xMin() - cb.xMin();  // narrow content stays at the left
    }
}

// Turns the requested position into a move, limits that, and adds it back, because range() is
// relative. Where the content fits, lo equals hi and any request ends at the same aligned
// position.
Vector2 ScrollView::clampOffset(Vector2 anchored) const {
    if (!content_) return anchored;
    Vector2 cur = content_->transform().anchoredPosition();
    Vector2 lo, hi;
    range(lo, hi);
    Vector2 d = anchored - cur;
    d.x = std::clamp(d.x, lo.x, hi.x);
    d.y = std::clamp(d.y, lo.y, hi.y);
    return cur + d;
}

void ScrollView::moveContentTo(Vector2 anchored) {
    if (!content_ || content_->isDestroyed()) return;
    RectTransform& ct = content_->transform();
    Vector2 cur = ct.anchoredPosition();
    if (!horizontal_) anchored.x = cur.x;
    if (!vertical_) anchored.y = cur.y;
    Vector2 next = clampOffset(anchored);
    // Listeners hear only of real movement, so pushing against an end stays silent.
    if (next == cur) return;
    ct.setAnchoredPosition(next);
    onValueChanged.invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollView::scrollBy(Vector2 delta) {
    if (content_) moveContentTo(content_->transform().anchoredPosition() + delta);
}

float ScrollView::verticalNormalizedPosition() const {
    Vector2 lo, hi;
    range(lo, hi);
    if (hi.y - lo.y <= 1e-4f) return 1;
    return clamp01(hi.y / (hi.y - lo.y));
}

void ScrollView::setVerticalNormalizedPosition(float v) {
    if (!content_) return;
    Vector2 lo, hi;
    range(lo, hi);
    // Moving by d lowers hi.y by d, so this solves (hi.y - d) / (hi.y - lo.y) = v. With limits -50
    // and 150 and v = 0.5, d is 50, leaving 100 of 200. The position is set directly, without
    // onValueChanged.
    float d = hi.y - clamp01(v) * (hi.y - lo.y);
    RectTransform& ct = content_->transform();
    ct.setAnchoredPosition(ct.anchoredPosition() + Vector2{0, d});
    velocity_.y = 0;
    // A wheel target left active would pull the content away again in lateUpdate().
    wheeling_ = false;
}

// hi.x is the room left to move right: zero at the left edge, the whole excess width at the right
// end.
float ScrollView::horizontalNormalizedPosition() const {
    Vector2 lo, hi;
    range(lo, hi);
    if (hi.x - lo.x <= 1e-4f) return 0;
    return clamp01(hi.x / (hi.x - lo.x));
}

void ScrollView::setHorizontalNormalizedPosition(float v) {
    if (!content_) return;
    Vector2 lo, hi;
    range(lo, hi);
    float d = hi.x - clamp01(v) * (hi.x - lo.x);
    RectTransform& ct = content_->transform();
    ct.setAnchoredPosition(ct.anchoredPosition() + Vector2{d, 0});
    velocity_.x = 0;
    wheeling_ = false;
}

void ScrollView::onPointerDown(PointerEventData&) {
    velocity_ = {};
    wheeling_ = false;
}

bool ScrollView::canScroll() const {
    Vector2 lo, hi;
    range(lo, hi);
    return (vertical_ && hi.y - lo.y > 0.5f) || (horizontal_ && hi.x - lo.x > 0.5f);
}

bool ScrollView::acceptsDrag(const PointerEventData&) const {
    return content_ && !content_->isDestroyed() && CanvasGroup::allowsInteraction(gameObject()) &&
           canScroll();
}

bool ScrollView::onScroll(PointerEventData& e) {
    if (!content_ || content_->isDestroyed() || !CanvasGroup::allowsInteraction(gameObject())) return false;
    // A click up the page shows what is above: the content moves down (canvas y is up).
    Vector2 move{horizontal_ ? -e.scrollDelta.x * sensitivity_ : 0,
                 vertical_ ? -e.scrollDelta.y * sensitivity_ : 0};
    if (move == Vector2{}) return false;
    // Clicks during a glide add up from the pending target: two quick ones at 120 units aim 240
    // away, not 120 from wherever the easing has got to.
    const Vector2 from = wheeling_ ? wheelTarget_ : content_->transform().anchoredPosition();
    const Vector2 to = clampOffset(from + move);
    // At the end of the range: the list around this one may still go that way.
    if ((to - from).length() < 0.01f) return false;
    wheelTarget_ = to;
    wheeling_ = true;
    velocity_ = {};
    return true;
}

void ScrollView::onBeginDrag(PointerEventData& e) {
    if (!content_ || !CanvasGroup::allowsInteraction(gameObject())) return;
    dragging_ = true;
    velocity_ = {};
    wheeling_ = false;
    // From where the finger went down, so the content stays under it once the drag threshold is passed.
    dragStartPointer_ = viewportObject().transform().inverseTransformPoint(e.pressPosition);
    dragStartContent_ = lastContent_ = content_->transform().anchoredPosition();
}

void ScrollView::onDrag(PointerEventData& e) {
    if (!dragging_ || !content_) return;
    Vector2 p = viewportObject().transform().inverseTransformPoint(e.position);
    // Measured from the drag's start, not the last event, so a pointer 30 units past the end must
    // come back 30 before the content follows.
    moveContentTo(dragStartContent_ + (p - dragStartPointer_));
}

void ScrollView::onEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollView::lateUpdate() {
    if (!content_ || content_->isDestroyed()) return;
    double dt = engine().time().unscaledDeltaTime();
    // Also guards the division by dt below.
    if (dt <= 0) return;
    Vector2 now = content_->transform().anchoredPosition();
    if (wheeling_ && !dragging_) {
        // Eased towards the wheel's target: most of the way in a tenth of a second, then exact.
        const Vector2 left = wheelTarget_ - now;
        // The easing only ever covers a fraction of the distance, so the last half unit is jumped.
        if (left.length() < 0.5f) {
            moveContentTo(wheelTarget_);
            wheeling_ = false;
        } else {
            // The exponential makes the pace independent of frame rate: a 16 ms frame covers about
            // 33% of what is left.
            moveContentTo(now + left * (1.0f - std::exp(-float(dt) / 0.04f)));
        }
        lastContent_ = content_->transform().anchoredPosition();
        return;
    }
    if (dragging_) {
        // Smoothed drag speed, what the content glides on with after release.
        Vector2 v = (now - lastContent_) / float(dt);
        // Holding still before release drains the velocity, so the content then barely glides.
        velocity_ = Vector2::lerp(velocity_, v, std::min(1.0f, float(dt) * 10.0f));
    } else if (inertia_ && velocity_.sqrLength() > 1.0f) {
        // At 0.135, a speed of 1000 falls to 135 after one second, however many frames that takes.
        velocity_ *= std::pow(deceleration_, float(dt));
        Vector2 before = now;
        moveContentTo(now + velocity_ * float(dt));
        now = content_->transform().anchoredPosition();
        // Hitting an end stops the glide on that axis.
        Vector2 moved = now - before, want = velocity_ * float(dt);
        if (std::fabs(moved.x) + 1e-3f < std::fabs(want.x)) velocity_.x = 0;
        if (std::fabs(moved.y) + 1e-3f < std::fabs(want.y)) velocity_.y = 0;
        if (velocity_.sqrLength() < 1.0f) velocity_ = {};
    } else {
        velocity_ = {};
    }
    lastContent_ = now;
}

void ScrollView::remapReferences(const CloneMap& map) {
    content_ = map.map(content_);
    viewport_ = map.map(viewport_);
}

}  // namespace engine::ui
