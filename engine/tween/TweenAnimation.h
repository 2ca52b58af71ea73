// A tween set up on a scene object as scene data (what it animates, from/to, duration, easing),
// which code then restarts, completes or plays backwards. The tween is made the first time it is
// needed (start, or the first control call) and is kept for reuse (no auto kill).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/tween/Tweens.h"

namespace engine {

class TweenAnimation : public Cloneable<TweenAnimation> {
  public:
    enum class Property {
        AnchoredPosition,  // x, y
        LocalScale,        // x, y, z
        Rotation,          // x (degrees)
        Size,              // sizeDelta x, y
        Color,             // r, g, b, a of the object's first Graphic
        Alpha,             // x: alpha of the object's first Graphic
        CanvasGroupAlpha,  // x: alpha of the object's CanvasGroup
    };
    struct Value {
        float x = 0, y = 0, z = 0, w = 0;
    };

    TweenAnimation() = default;
    TweenAnimation(const TweenAnimation& o);
    ~TweenAnimation() override;

    // Scene data (set before the tween is made; changing them later rebuilds it at the next play).
    Property property = Property::LocalScale;
    Value to{1, 1, 1, 1};
    Value from{0, 0, 0, 0};
    bool useFrom = false;  // false: start from the value the property has when the tween is made
    double duration = 1;
    double delay = 0;
    Easing ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;  // play on start
    bool unscaledTime = false;
    GameObject* targetObject = nullptr;  // null: this object
    std::string id;

    Event<> onStartEvent, onCompleteEvent, onRewindEvent;

    void play();
    void pause();
    void restart();
    void complete();
    void rewind();
    void playForward();
    void playBackwards();
    bool isPlaying() const { return tween_ && tween_->isPlaying(); }
    bool isComplete() const { return tween_ && tween_->isComplete(); }
    // Builds the tween now if needed (paused at the beginning unless autoPlay started it).
    TweenPtr tween();
    // Drops the tween; the next control call makes a new one from the current scene data.
    void rebuild();

    void remapReferences(const CloneMap& map) override;
    std::string_view typeName() const override { return "TweenAnimation"; }

  protected:
    void start() override;
    void onDestroy() override;

  private:
    TweenPtr make();
    GameObject& target() const;
    TweenPtr tween_;
};

}  // namespace engine
