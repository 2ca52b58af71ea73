// A scroll view: drags move `content` inside `viewport` (this object unless set; give the
// viewport a RectMask to clip and a graphic to catch touches). Vertical scrolling by default;
// either axis can be switched off. Content is kept inside the viewport (clamped); after a drag
// it glides on with decelerating velocity (inertia). The mouse wheel and a touchpad scroll it too,
// scrollSensitivity canvas units a click, eased over a few frames.
//
// Nested in another scroll view, it takes a drag only while it has something to scroll, and a
// wheel only while it can still move that way: the outer one takes the rest.
//
// normalizedPosition: 0 = bottom (left), 1 = top (right) of the scrollable range; when content
// is not larger than the viewport the position reads 1 vertically, 0 horizontally.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class ScrollView : public Cloneable<ScrollView>,
                   public DragHandler,
                   public PointerDownHandler,
                   public ScrollHandler {
  public:
    Event<Vector2> onValueChanged;

    GameObject* content() const { return content_; }
    void setContent(GameObject* c) { content_ = c; }
    GameObject* viewport() const { return viewport_; }
    void setViewport(GameObject* v) { viewport_ = v; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool inertia() const { return inertia_; }
    void setInertia(bool on) { inertia_ = on; }
    // Fraction of the velocity kept after one second (0.135 is a brisk stop).
    float decelerationRate() const { return deceleration_; }
    void setDecelerationRate(float r) { deceleration_ = clamp01(r); }
    Vector2 velocity() const { return velocity_; }
    void stopMovement() {
        velocity_ = {};
        wheeling_ = false;
    }
    bool isDragging() const { return dragging_; }

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float v);
    // Scrolls by `delta` canvas units (content movement), clamped to the range.
    void scrollBy(Vector2 delta);
    // Canvas units the content moves for one wheel click.
    float scrollSensitivity() const { return sensitivity_; }
    void setScrollSensitivity(float units) { sensitivity_ = units > 0 ? units : 0; }
    // Whether the content can move at all along an enabled axis (it is larger than the viewport).
    bool canScroll() const;

    void onPointerDown(PointerEventData& e) override;
    bool acceptsDrag(const PointerEventData& e) const override;
    bool onScroll(PointerEventData& e) override;
    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;
    void remapReferences(const CloneMap& map) override;
    std::string_view typeName() const override { return "ScrollView"; }

  protected:
    void lateUpdate() override;

  private:
    GameObject& viewportObject() const;
    // Content offset range (in viewport space) along each axis: min and max anchored offsets.
    void range(Vector2& lo, Vector2& hi) const;
    Vector2 clampOffset(Vector2 anchored) const;
    void moveContentTo(Vector2 anchored);
    GameObject* content_ = nullptr;
    GameObject* viewport_ = nullptr;
    bool vertical_ = true, horizontal_ = false, inertia_ = true;
    float deceleration_ = 0.135f;
    float sensitivity_ = 120;
    // Where the wheel is taking the content (anchored position), while it glides there.
    Vector2 wheelTarget_;
    bool wheeling_ = false;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 dragStartPointer_, dragStartContent_, lastContent_;
};

}  // namespace engine::ui
