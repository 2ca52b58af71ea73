/*
 * Works out rectangles and matrices from anchors, pivot, size delta and anchored position afresh
 * on each call; nothing is cached. The variants ending in In do the arithmetic from a given parent
 * rectangle, while the plain ones first look it up, recursing through the ancestors to the canvas.
 * The setters for local position, world position and size solve backwards from the parent's layout
 * at the time of the call, so a later change there can move or resize the object again.
 */
#include "engine/RectTransform.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

Rect RectTransform::parentRect() const {
    // The parent's rect() asks for its own parent's rectangle in turn, so the cost grows with
    // depth. The fixed size serves a root while no engine is running.
    if (GameObject* p = owner_->parent()) return p->transform().rect();
    if (Engine* e = Engine::current()) return e->canvas().rect();
    return {0, 0, 1080, 1920};
}

Rect RectTransform::rect() const {
    return rectIn(parentRect());
}

Rect RectTransform::rectIn(const Rect& p) const {
    // A parent 200 wide with anchors at 0.25 and 0.75 and a size delta of 20 gives 200 * 0.5 + 20
    // = 120. With equal anchors the parent's term vanishes and the size delta is the size.
    Vector2 size{p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::localPosition() const {
    return localPositionIn(parentRect());
}

Vector2 RectTransform::localPositionIn(const Rect& p) const {
    Vector2 amin{p.x + p.width * anchorMin_.x, p.y + p.height * anchorMin_.y};
    Vector2 amax{p.x + p.width * anchorMax_.x, p.y + p.height * anchorMax_.y};
    // The reference point slides between the anchors with the pivot.
    Vector2 ref{lerp(amin.x, amax.x, pivot_.x), lerp(amin.y, amax.y, pivot_.y)};
    return ref + anchoredPosition_;
}

void RectTransform::setLocalPosition(Vector2 p) {
    // The anchored position is a plain addend in localPosition(), so adding the difference reaches
    // p whatever the anchors and pivot.
    anchoredPosition_ += p - localPosition();
}

void RectTransform::setPivotKeepingPosition(Vector2 v) {
    Vector2 size = rect().size();
    Vector2 delta = Vector2::scale(v - pivot_, size);
    // The pivot moves inside the (scaled, rotated) rectangle; move the anchored position with it.
    Affine2D m = Affine2D::trs({0, 0}, localRotation_, {localScale_.x, localScale_.y});
    Vector2 shift = m.applyVector(delta);
    // Measured on both sides of the pivot change because, with anchors apart, the reference point
    // itself slides with the pivot.
    Vector2 before = localPosition();
    pivot_ = v;
    Vector2 after = localPosition();
    anchoredPosition_ += (before + shift) - after;
}

void RectTransform::setRect(Vector2 anchor, Vector2 pivot, Vector2 anchoredPosition, Vector2 size) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = size;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // In a parent 100 wide, left 10 and right 20 give a delta of -30, so a width of 70. With pivot
    // 0.5 the anchored x is -5, which puts the pivot at 45 and the edges at 10 and 80.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // With the pivot at p the reference point is the pivot-weighted mix of both edges' offsets.
    anchoredPosition_ = {lerp(left, -right, pivot_.x), lerp(bottom, -top, pivot_.y)};
}

void RectTransform::setSize(Vector2 size) {
    Rect p = parentRect();
    sizeDelta_ = {size.x - p.width * (anchorMax_.x - anchorMin_.x),
                  size.y - p.height * (anchorMax_.y - anchorMin_.y)};
}

Affine2D RectTransform::localMatrix() const {
    return localMatrixIn(parentRect());
}

Affine2D RectTransform::localMatrixIn(const Rect& p) const {
    return Affine2D::trs(localPositionIn(p), localRotation_, {localScale_.x, localScale_.y});
}

Affine2D RectTransform::localToWorldMatrix() const {
    // Walk down from the root once, carrying each parent's rectangle.
    GameObject* chain[64];
    int n = 0;
    for (GameObject* o = owner_; o && n < 64; o = o->parent()) chain[n++] = o;
    Rect r = chain[n - 1]->transform().parentRect();
    Affine2D m;
    for (int i = n - 1; i >= 0; --i) {
        const RectTransform& t = chain[i]->transform();
        // The matrix comes first because it needs the parent's rectangle; r then becomes this
        // object's own rectangle for the next child down.
        m = m * t.localMatrixIn(r);
        r = t.rectIn(r);
    }
    return m;
}

void RectTransform::setPosition(Vector2 p) {
    GameObject* parent = owner_->parent();
    // A root's parent space is canvas space, so its world point needs no conversion.
    Vector2 local = parent ? parent->transform().inverseTransformPoint(p) : p;
    setLocalPosition(local);
}

Vector2 RectTransform::lossyScale() const {
    Vector2 s{localScale_.x, localScale_.y};
    for (GameObject* p = owner_->parent(); p; p = p->parent())
        s = Vector2::scale(s, {p->transform().localScale_.x, p->transform().localScale_.y});
    return s;
}

}  // namespace engine
