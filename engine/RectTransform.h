// The transform every scene object has: a rectangle placed in its parent's rectangle by anchors,
// an anchored position and a size delta, turned about its pivot, scaled and rotated about the
// screen axis (z). Root objects are placed in the canvas rectangle.
//
// Spaces: "local" is the object's own space (its rect() is centred on the pivot); "parent" is the
// parent's local space; "world" is canvas space (canvas units, origin bottom-left, y up). Pointer
// positions are given in world space.
#pragma once

#include "engine/Math.h"

namespace engine {

class GameObject;

class RectTransform {
  public:
    explicit RectTransform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 pivot() const { return pivot_; }
    Vector3 localScale() const { return localScale_; }
    // Rotation about z in degrees, counter-clockwise.
    float localRotation() const { return localRotation_; }
    // z of the local position: kept for callers that carry depth along; it does not affect drawing.
    float localZ() const { return localZ_; }

    void setAnchorMin(Vector2 v) { anchorMin_ = v; }
    void setAnchorMax(Vector2 v) { anchorMax_ = v; }
    void setAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void setAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    void setSizeDelta(Vector2 v) { sizeDelta_ = v; }
    void setPivot(Vector2 v) { pivot_ = v; }
    // Changes the pivot and moves the anchored position so the rectangle stays where it is.
    void setPivotKeepingPosition(Vector2 v);
    void setLocalScale(Vector3 v) { localScale_ = v; }
    void setLocalScale(float uniform) { localScale_ = {uniform, uniform, uniform}; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    void setLocalZ(float z) { localZ_ = z; }

    // Convenience: anchors at one point (both anchors equal), size and anchored position.
    void setRect(Vector2 anchor, Vector2 pivot, Vector2 anchoredPosition, Vector2 size);
    // Convenience: stretch over the parent with the given insets (left, bottom, right, top).
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // The size in local units, whatever the anchors; keeps the anchored position.
    void setSize(Vector2 size);

    // The parent's rectangle in parent space (the canvas rectangle for a root).
    Rect parentRect() const;
    // The object's rectangle in its own space: (-pivot * size, size).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Position of the pivot in parent space: the parent's local units, origin at the parent's pivot
    // (canvas space for a root).
    Vector2 localPosition() const;
    Vector3 localPosition3() const { return Vector3(localPosition(), localZ_); }
    // Sets the pivot position in parent space by changing the anchored position.
    void setLocalPosition(Vector2 p);
    void setLocalPosition(Vector3 p) {
        setLocalPosition(p.xy());
        localZ_ = p.z;
    }

    // Local -> parent space.
    Affine2D localMatrix() const;
    // The same given the parent's rectangle (saves walking up the tree when it is known).
    Rect rectIn(const Rect& parentRect) const;
    Vector2 localPositionIn(const Rect& parentRect) const;
    Affine2D localMatrixIn(const Rect& parentRect) const;
    // Local -> world (canvas) space.
    Affine2D localToWorldMatrix() const;
    Affine2D worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // Position of the pivot in world space (canvas units, origin bottom-left, y up).
    Vector2 position() const { return localToWorldMatrix().apply({0, 0}); }
    Vector3 position3() const { return Vector3(position(), localZ_); }
    // Moves the object so its pivot is at world point p.
    void setPosition(Vector2 p);
    void setPosition(Vector3 p) {
        setPosition(p.xy());
        localZ_ = p.z;
    }

    Vector2 transformPoint(Vector2 local) const { return localToWorldMatrix().apply(local); }
    Vector2 inverseTransformPoint(Vector2 world) const { return worldToLocalMatrix().apply(world); }
    // World-space bounding box of rect() (exact when not rotated).
    Rect worldRect() const { return localToWorldMatrix().applyRect(rect()); }
    // Whether a world point lies inside the (possibly rotated) rectangle.
    bool containsWorldPoint(Vector2 world) const { return rect().contains(inverseTransformPoint(world)); }
    // Product of the scales up the hierarchy (x, y).
    Vector2 lossyScale() const;

  private:
    friend class Scene;
    GameObject* owner_;
    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};
    Vector3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    float localZ_ = 0;
};

}  // namespace engine
