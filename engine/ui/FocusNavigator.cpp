#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void FocusScope::remapReferences(const CloneMap& map) {
    primary = map.mapAs(primary);
}

namespace {

// Keeps the ring around the focus late in every frame (after the tweens have moved the widgets).
class FocusRingFollower : public Component {
  public:
    explicit FocusRingFollower(FocusNavigator& navigator) : navigator_(navigator) {}
    std::string_view typeName() const override { return "FocusRingFollower"; }

  protected:
    void lateUpdate() override { navigator_.follow(); }

  private:
    FocusNavigator& navigator_;
};

bool pressable(const Selectable& s) {
    if (s.isDestroyed() || !s.isInteractable()) return false;
    return dynamic_cast<const Button*>(&s) != nullptr || dynamic_cast<const Toggle*>(&s) != nullptr;
}

// The product of the opacities of the canvas groups on the object and above it.
float groupAlpha(const GameObject& o) {
    float a = 1;
    for (const GameObject* p = &o; p != nullptr; p = p->parent())
        if (auto* g = p->getComponent<CanvasGroup>(); g != nullptr && g->enabled()) a *= g->alpha();
    return a;
}

// The scroll view whose viewport is `mask` (the mask's own object, or its parent's list).
ScrollView* listOf(const GameObject& mask) {
    if (auto* sv = mask.getComponent<ScrollView>(); sv != nullptr && sv->enabled()) return sv;
    if (const GameObject* p = mask.parent())
        if (auto* sv = p->getComponent<ScrollView>();
            sv != nullptr && sv->enabled() && sv->viewport() == &mask)
            return sv;
    return nullptr;
}

enum class Reach { No, InView, InList };

// How long the ring waits for a screen's primary made after the screen came up (a list's entry).
constexpr double kPrimaryWaitSeconds = 2;

// Whether a press could reach the widget now: at its centre, or, for an entry scrolled out of its
// list, at the nearest point of the list's view (which must then be the list's).
Reach reach(const Selectable& s, const EventSystem& events) {
    if (!pressable(s)) return Reach::No;
    const GameObject& o = s.gameObject();
    if (!o.activeInHierarchy() || groupAlpha(o) < 0.05f) return Reach::No;
    Vector2 p = o.transform().worldRect().center();
    const GameObject* list = nullptr;
    for (const GameObject* a = o.parent(); a != nullptr; a = a->parent()) {
        if (a->getComponent<RectMask>() == nullptr || a->transform().containsWorldPoint(p)) continue;
        const ScrollView* sv = listOf(*a);
        if (sv == nullptr) return Reach::No;  // clipped for good
        const Rect view = a->transform().worldRect();
        const bool outY = p.y < view.yMin() || p.y > view.yMax();
        const bool outX = p.x < view.xMin() || p.x > view.xMax();
        if ((outY && !sv->vertical()) || (outX && !sv->horizontal())) return Reach::No;
        p.x = std::clamp(p.x, view.xMin() + 1, std::max(view.xMin() + 1, view.xMax() - 1));
        p.y = std::clamp(p.y, view.yMin() + 1, std::max(view.yMin() + 1, view.yMax() - 1));
        list = &sv->gameObject();
    }
    const Graphic* hit = events.raycast(p);
    if (hit == nullptr) return Reach::No;
    const GameObject& h = hit->gameObject();
    if (list != nullptr) return &h == list || h.isDescendantOf(list) ? Reach::InList : Reach::No;
    // Its own graphic, a label on it, or the plate it sits on when it catches nothing itself.
    return &h == &o || h.isDescendantOf(&o) || o.isDescendantOf(&h) ? Reach::InView : Reach::No;
}

struct Found {
    Selectable* widget;
    int order;  // drawing order: later is on top
};

void collect(GameObject& o, const EventSystem& events, std::vector<Found>& out, int& order) {
    if (!o.activeInHierarchy() || o.isDestroyed()) return;
    ++order;
    for (const auto& c : o.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s != nullptr && reach(*s, events) != Reach::No)
            out.push_back({s, order});
    for (GameObject* child : o.children()) collect(*child, events, out, order);
}

// Rows from the top down (a widget whose centre lies within half the height of the row's first
// one shares its row), left to right within a row.
void sortReadingOrder(std::vector<Selectable*>& list) {
    std::vector<std::pair<Rect, Selectable*>> items;
    items.reserve(list.size());
    for (Selectable* s : list) items.emplace_back(s->gameObject().transform().worldRect(), s);
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first.center().y > b.first.center().y; });
    std::size_t begin = 0;
    while (begin < items.size()) {
        const Rect& first = items[begin].first;
        std::size_t end = begin + 1;
        while (end < items.size()) {
            const Rect& r = items[end].first;
            const float tolerance = 0.5f * std::min(first.height, r.height);
            if (first.center().y - r.center().y > tolerance) break;
            ++end;
        }
        std::stable_sort(
            items.begin() + std::ptrdiff_t(begin), items.begin() + std::ptrdiff_t(end),
            [](const auto& a, const auto& b) { return a.first.center().x < b.first.center().x; });
        begin = end;
    }
    for (std::size_t i = 0; i < items.size(); ++i) list[i] = items[i].second;
}

// Gap between two intervals (0 when they overlap).
float gap(float aMin, float aMax, float bMin, float bMax) {
    if (bMin > aMax) return bMin - aMax;
    if (aMin > bMax) return aMin - bMax;
    return 0;
}

Rect grow(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

Rect lerpRect(const Rect& a, const Rect& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.width + (b.width - a.width) * t,
            a.height + (b.height - a.height) * t};
}

}  // namespace

std::vector<Selectable*> FocusNavigator::reachable(FocusScope** scopeOut) const {
    std::vector<Found> found;
    int order = 0;
    const EventSystem& events = engine_.eventSystem();
    for (GameObject* root : engine_.scene().roots()) collect(*root, events, found, order);
    if (scopeOut != nullptr) *scopeOut = nullptr;
    if (found.empty()) return {};
    const Found& top = *std::max_element(found.begin(), found.end(),
                                         [](const Found& a, const Found& b) { return a.order < b.order; });
    FocusScope* scope = top.widget->gameObject().getComponentInParent<FocusScope>();
    std::vector<Selectable*> list;
    for (const Found& f : found)
        if (f.widget->gameObject().getComponentInParent<FocusScope>() == scope) list.push_back(f.widget);
    sortReadingOrder(list);
    if (scopeOut != nullptr) *scopeOut = scope;
    return list;
}

bool FocusNavigator::canFocus(const Selectable& s) const {
    return reach(s, engine_.eventSystem()) != Reach::No;
}

Selectable* FocusNavigator::primaryOf(const std::vector<Selectable*>& list, FocusScope* scope) const {
    if (list.empty()) return nullptr;
    if (scope != nullptr) {
        if (scope->primary != nullptr && std::find(list.begin(), list.end(), scope->primary) != list.end())
            return scope->primary;
        if (!scope->primaryName.empty())
            for (Selectable* s : list)
                if (s->gameObject().name() == scope->primaryName) return s;
    }
    return nullptr;
}

Selectable* FocusNavigator::ensureFocus(const std::vector<Selectable*>& list, FocusScope* scope) {
    const bool kept = focused_ != nullptr && std::find(list.begin(), list.end(), focused_) != list.end();
    if (kept && !(fallback_ && fallbackScope_ == scope)) return focused_;
    if (!kept) {
        // The focus leaves a screen that is still up under the one coming over it: it is kept for
        // when that screen is on top again.
        if (focused_ != nullptr && focused_->gameObject().activeInHierarchy()) {
            FocusScope* under = focused_->gameObject().getComponentInParent<FocusScope>();
            if (under != scope) covered_[under] = focused_;
        }
        // Back on a screen another covered: the focus returns to the widget it was on there (the
        // button that opened the dialog), when that is still there.
        if (const auto back = covered_.find(scope); back != covered_.end()) {
            Selectable* was = back->second;
            covered_.erase(back);
            if (std::find(list.begin(), list.end(), was) != list.end()) {
                fallback_ = false;
                focusOn(was, false);
                return focused_;
            }
        }
    }
    if (Selectable* primary = primaryOf(list, scope)) {
        focusOn(primary, false);
        return focused_;
    }
    if (kept) return focused_;
    focusOn(list.empty() ? nullptr : list.front(), false);
    fallback_ =
        focused_ != nullptr && scope != nullptr && (scope->primary != nullptr || !scope->primaryName.empty());
    fallbackScope_ = scope;
    fallbackUntil_ = engine_.time().unscaledTime() + kPrimaryWaitSeconds;
    return focused_;
}

Selectable* FocusNavigator::nearest(const std::vector<Selectable*>& list, Move move) const {
    if (focused_ == nullptr) return nullptr;
    const Rect from = focused_->gameObject().transform().worldRect();
    const Vector2 fc = from.center();
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : list) {
        if (s == focused_) continue;
        const Rect r = s->gameObject().transform().worldRect();
        const Vector2 c = r.center();
        // That way: the near edge lies past the focused widget's middle (a neighbour in the same
        // row, a few units higher, is not "up").
        float along = 0, across = 0;
        bool ahead = false;
        switch (move) {
            case Move::Up:
                along = c.y - fc.y;
                ahead = r.yMin() > fc.y;
                across = gap(from.xMin(), from.xMax(), r.xMin(), r.xMax());
                break;
            case Move::Down:
                along = fc.y - c.y;
                ahead = r.yMax() < fc.y;
                across = gap(from.xMin(), from.xMax(), r.xMin(), r.xMax());
                break;
            case Move::Left:
                along = fc.x - c.x;
                ahead = r.xMax() < fc.x;
                across = gap(from.yMin(), from.yMax(), r.yMin(), r.yMax());
                break;
            case Move::Right:
                along = c.x - fc.x;
                ahead = r.xMin() > fc.x;
                across = gap(from.yMin(), from.yMax(), r.yMin(), r.yMax());
                break;
            default:
                return nullptr;
        }
        if (!ahead || along <= 1) continue;
        // Straight ahead beats off to the side; among equals, the one whose centre is closest.
        const float score = along + 2 * across + 0.01f * (c - fc).length();
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void FocusNavigator::process(const std::vector<Input::Event>& events, Input& input) {
    for (const Input::Event& e : events)
        if ((e.kind == Input::EventKind::Move || e.kind == Input::EventKind::Down) && shown_) {
            // The mouse (or a finger) is back: the ring goes until the next key, which then only
            // shows where the focus is.
            revealOnly_ = true;
            hideRing();
        }
    if (input.keysDown().empty() && input.padDown().empty()) return;

    const std::vector<char> keys = input.keysDown();
    for (char k : keys) {
        Move move = Move::None;
        switch (k) {
            case Input::KeyTab:
                move = Move::Next;
                break;
            case Input::KeyShiftTab:
                move = Move::Previous;
                break;
            case Input::KeyUp:
                move = Move::Up;
                break;
            case Input::KeyDown:
                move = Move::Down;
                break;
            case Input::KeyLeft:
                move = Move::Left;
                break;
            case Input::KeyRight:
                move = Move::Right;
                break;
            case Input::KeyEnter:
            case Input::KeySpace:
                move = Move::Press;
                break;
            default:
                break;
        }
        const bool tabOrSpace = k == Input::KeyTab || k == Input::KeySpace;
        if (move != Move::None && act(move, false, k == Input::KeyEnter, tabOrSpace)) {
            input.consumeKey(k);
            continue;
        }
        // A key the board plays (a letter, Backspace, Tab, Space): the player is typing, so Enter
        // goes back to trying the word.
        if (shown_) {
            FocusScope* scope = nullptr;
            reachable(&scope);
            if (scope != nullptr && scope->playsKeys) hideRing();
        }
    }
    const std::vector<Input::PadButton> pads = input.padDown();
    for (Input::PadButton b : pads) {
        Move move = Move::None;
        switch (b) {
            case Input::PadButton::Up:
                move = Move::Up;
                break;
            case Input::PadButton::Down:
                move = Move::Down;
                break;
            case Input::PadButton::Left:
                move = Move::Left;
                break;
            case Input::PadButton::Right:
                move = Move::Right;
                break;
            case Input::PadButton::A:
                move = Move::Press;
                break;
            default:
                break;
        }
        if (move != Move::None && act(move, true, false, false)) input.consumePad(b);
    }
}

bool FocusNavigator::act(Move move, bool fromPad, bool enterKey, bool tabOrSpace) {
    FocusScope* scope = nullptr;
    const std::vector<Selectable*> list = reachable(&scope);
    if (list.empty()) return false;
    const bool plays = scope != nullptr && scope->playsKeys;
    if (plays && (fromPad || tabOrSpace || (enterKey && !shown_))) return false;
    Selectable* before = focused_;
    Selectable* f = ensureFocus(list, scope);
    if (f == nullptr) return false;
    // The first key only shows the ring when the player cannot know where the focus is: the pointer
    // hid it there, or a board's focus (on no button in particular). A screen that has just come up
    // has it on its primary, and the key moves on from there.
    const bool reveal = !shown_ && (plays || (revealOnly_ && f == before));
    revealOnly_ = false;
    showRing();
    if (move == Move::Press) {
        press(*f);
        return true;
    }
    if (reveal) return true;
    Selectable* next = nullptr;
    if (move == Move::Next || move == Move::Previous) {
        const auto at = std::find(list.begin(), list.end(), f) - list.begin();
        const auto n = static_cast<std::ptrdiff_t>(list.size());
        next = list[static_cast<std::size_t>((at + (move == Move::Next ? 1 : n - 1)) % n)];
    } else {
        next = nearest(list, move);
    }
    if (next != nullptr) focusOn(next, true);
    return true;
}

void FocusNavigator::setFocus(Selectable* s) {
    focusOn(s, true);
}

void FocusNavigator::focusOn(Selectable* s, bool byKey) {
    if (byKey) fallback_ = false;
    if (s == focused_) return;
    if (shown_ && focused_ != nullptr && ringObject_ != nullptr) {
        // Glide from where the ring is now.
        glideFrom_ = lastRect_;
        glide_ = 0;
        if (glideTween_) glideTween_->kill();
        glideTween_ = tweenValue(0.0f, 1.0f, look_.moveSeconds, [this](float t) { glide_ = t; });
        glideTween_->setEase(Ease::OutQuad).setUnscaledTime(true);
    }
    focused_ = s;
    if (s != nullptr && reach(*s, engine_.eventSystem()) == Reach::InList) scrollIntoView(*s);
}

void FocusNavigator::press(Selectable& s) {
    if (auto* b = dynamic_cast<Button*>(&s))
        b->click();
    else if (auto* t = dynamic_cast<Toggle*>(&s))
        t->click();
}

void FocusNavigator::scrollIntoView(Selectable& s) {
    // The innermost list first, then the lists around it, so an entry of a list inside a list
    // ends up in both views.
    const float margin = 2 * look_.padding + look_.width;
    for (GameObject* a = s.gameObject().parent(); a != nullptr; a = a->parent()) {
        auto* sv = a->getComponent<ScrollView>();
        if (sv == nullptr || !sv->enabled()) continue;
        GameObject* viewport = sv->viewport() != nullptr ? sv->viewport() : a;
        const Rect view = viewport->transform().worldRect();
        const Rect r = grow(s.gameObject().transform().worldRect(), margin);
        const Rect local = viewport->transform().rect();
        const float scaleX = local.width > 0 ? view.width / local.width : 1;
        const float scaleY = local.height > 0 ? view.height / local.height : 1;
        Vector2 delta;
        if (sv->vertical()) {
            if (r.height > view.height || r.yMax() > view.yMax())
                delta.y = view.yMax() - r.yMax();
            else if (r.yMin() < view.yMin())
                delta.y = view.yMin() - r.yMin();
        }
        if (sv->horizontal()) {
            if (r.width > view.width || r.xMin() < view.xMin())
                delta.x = view.xMin() - r.xMin();
            else if (r.xMax() > view.xMax())
                delta.x = view.xMax() - r.xMax();
        }
        if (delta.x == 0 && delta.y == 0) continue;
        sv->stopMovement();
        sv->scrollBy({scaleX > 0 ? delta.x / scaleX : 0, scaleY > 0 ? delta.y / scaleY : 0});
    }
}

void FocusNavigator::showRing() {
    if (ringObject_ == nullptr) {
        Scene& scene = engine_.scene();
        ringObject_ = scene.createObject("FocusRing");
        ringObject_->setDontDestroyOnLoad();
        ringImage_ = ringObject_->addComponent<Image>();
        ringImage_->setRaycastTarget(false);
        ringImage_->setOutlineWidth(look_.width);
        GameObject* halo = scene.createObject("Halo", ringObject_);
        halo->transform().stretch(-look_.halo, -look_.halo, -look_.halo, -look_.halo);
        haloImage_ = halo->addComponent<Image>();
        haloImage_->setRaycastTarget(false);
        follower_ = ringObject_->addComponent<FocusRingFollower>(*this);
    }
    follower_->setEnabled(true);
    if (!shown_) {
        // Appearing: straight at the widget, no glide from where it was last.
        glide_ = 1;
        if (glideTween_) glideTween_->kill();
    }
    shown_ = true;
    placeRing();
}

void FocusNavigator::follow() {
    if (!shown_ || ringImage_ == nullptr) return;
    // Looking for a primary that is not there yet costs a walk of the scene: only for a while.
    const bool waiting = fallback_ && engine_.time().unscaledTime() < fallbackUntil_;
    const bool lost = focused_ == nullptr || reach(*focused_, engine_.eventSystem()) == Reach::No;
    if (lost || waiting) {
        FocusScope* scope = nullptr;
        const std::vector<Selectable*> list = reachable(&scope);
        if (list.empty()) {
            focused_ = nullptr;
        } else {
            ensureFocus(list, scope);
            // A game board coming up starts with its own keys: Enter tries a word there, not the
            // button the focus happens to land on.
            if (lost && scope != nullptr && scope->playsKeys) {
                hideRing();
                return;
            }
        }
    }
    placeRing();
}

void FocusNavigator::placeRing() {
    if (ringObject_ == nullptr || ringImage_ == nullptr) return;
    if (focused_ == nullptr || !shown_) {
        setRingVisible(false);
        return;
    }
    const GameObject& target = focused_->gameObject();
    const Rect widget = target.transform().worldRect();
    const Rect around = grow(widget, look_.padding + look_.width * 0.5f);
    const Rect rect = glide_ < 1 ? lerpRect(glideFrom_, around, glide_) : around;
    lastRect_ = rect;
    ringObject_->transform().setRect({0, 0}, {0.5f, 0.5f}, rect.center(), rect.size());
    // The widget's own shape: a circle for a round button, its corners (widened) for a plate.
    const Image* face = dynamic_cast<const Image*>(focused_->targetGraphic());
    if (face == nullptr) face = target.getComponent<Image>();
    const float minSide = std::min(rect.width, rect.height);
    const bool round = face != nullptr && face->shape() == Image::Shape::Ellipse;
    float radius = 0;
    if (!round) {
        const float scale = widget.height > 0 && target.transform().rect().height > 0
                                ? widget.height / target.transform().rect().height
                                : 1;
        radius = face != nullptr ? face->cornerRadius() * scale + look_.padding : look_.padding;
        radius = std::min(radius, minSide * 0.5f);
    }
    const float alpha = look_.color.a * groupAlpha(target);
    ringImage_->setShape(round ? Image::Shape::Ellipse : Image::Shape::Rectangle);
    ringImage_->setCornerRadius(radius);
    ringImage_->setOutlineWidth(look_.width);
    ringImage_->setColor(look_.color.withAlpha(alpha));
    ringImage_->setEnabled(true);
    if (haloImage_ != nullptr) {
        // The halo hugs the ring from outside, half over it so there is no seam.
        haloImage_->setShape(round ? Image::Shape::Ellipse : Image::Shape::Rectangle);
        haloImage_->setCornerRadius(round ? 0 : radius + look_.halo);
        haloImage_->setOutlineWidth(look_.halo + look_.width * 0.5f);
        haloImage_->setColor(look_.color.withAlpha(alpha * look_.haloAlpha));
        haloImage_->setEnabled(true);
    }
    // Over everything, screens made after it included.
    const auto& roots = engine_.scene().roots();
    if (!roots.empty() && roots.back() != ringObject_) ringObject_->setAsLastSibling();
}

void FocusNavigator::hideRing() {
    shown_ = false;
    setRingVisible(false);
    // Nothing to follow until the next key: the ring's object rests with the rest of the scene.
    if (follower_ != nullptr) follower_->setEnabled(false);
}

void FocusNavigator::setRingVisible(bool visible) {
    if (ringImage_ != nullptr) ringImage_->setEnabled(visible);
    if (haloImage_ != nullptr) haloImage_->setEnabled(visible);
}

void FocusNavigator::forget(const GameObject* object) {
    if (focused_ != nullptr && &focused_->gameObject() == object) focused_ = nullptr;
    std::erase_if(covered_, [object](const auto& entry) {
        return &entry.second->gameObject() == object ||
               (entry.first != nullptr && &entry.first->gameObject() == object);
    });
    if (haloImage_ != nullptr && object == &haloImage_->gameObject()) haloImage_ = nullptr;
    if (object == ringObject_) {
        ringObject_ = nullptr;
        ringImage_ = nullptr;
        haloImage_ = nullptr;
        follower_ = nullptr;
        shown_ = false;
    }
}

}  // namespace engine::ui
