/*
 * Places children along one axis in two passes. The first sums padding, gaps and scaled sizes, and
 * can resize the object to that total; the second moves a cursor from the leading edge and shifts
 * each child to it. Inactive and destroyed children take no space.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/GameObject.h"

namespace engine::ui {

namespace {
std::vector<GameObject*> laidOut(GameObject& o) {
    std::vector<GameObject*> out;
    for (GameObject* ch : o.children())
        if (ch->activeSelf() && !ch->isDestroyed()) out.push_back(ch);
    return out;
}
}  // namespace

void VerticalLayout::applyLayout() {
    RectTransform& self = transform();
    auto kids = laidOut(gameObject());
    Rect r = self.rect();
    // Measure first, so fitting the content does not shift what was placed.
    float total = padding.top + padding.bottom;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        RectTransform& t = kids[i]->transform();
        // Spacing goes only between children: three of height 20 with spacing 5 and no padding
        // total 70.
        total += t.rectIn(r).height * t.localScale().y + (i ? spacing : 0);
    }
    if (fitContent) {
        self.setSize({r.width, total});
        r = self.rect();
    }
    float y = r.yMax() - padding.top;
    for (GameObject* ch : kids) {
        RectTransform& t = ch->transform();
        if (expandChildren) {
            t.setAnchors({0, t.anchorMin().y}, {1, t.anchorMax().y});
            Vector2 sd = t.sizeDelta();
            // With anchors spanning the parent, the size delta adds to its width: 200 with 10
            // padding on each side gives 180.
            t.setSizeDelta({-(padding.left + padding.right), sd.y});
        }
        Rect cr = t.rectIn(r);
        float h = cr.height * t.localScale().y;
        Vector2 lp = t.localPositionIn(r);
        // The cursor runs down from the top: at y 100, a child 40 high with pivot 0.5 gets its
        // pivot at 80.
        lp.y = y - (1.0f - t.pivot().y) * h;
        if (expandChildren) lp.x = r.xMin() + padding.left + t.pivot().x * cr.width * t.localScale().x;
        // Shifting by the difference between wanted and current position avoids working out the
        // anchor offset.
        t.setAnchoredPosition(t.anchoredPosition() + (lp - t.localPositionIn(r)));
        y -= h + spacing;
    }
}

void HorizontalLayout::applyLayout() {
    RectTransform& self = transform();
    auto kids = laidOut(gameObject());
    Rect r = self.rect();
    float total = padding.left + padding.right;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        RectTransform& t = kids[i]->transform();
        total += t.rectIn(r).width * t.localScale().x + (i ? spacing : 0);
    }
    if (fitContent) {
        self.setSize({total, r.height});
        r = self.rect();
    }
    float x = r.xMin() + padding.left;
    for (GameObject* ch : kids) {
        RectTransform& t = ch->transform();
        if (expandChildren) {
            t.setAnchors({t.anchorMin().x, 0}, {t.anchorMax().x, 1});
            Vector2 sd = t.sizeDelta();
            t.setSizeDelta({sd.x, -(padding.top + padding.bottom)});
        }
        Rect cr = t.rectIn(r);
        float w = cr.width * t.localScale().x;
        Vector2 lp = t.localPositionIn(r);
        // The cursor runs rightwards: at x 10, a child 40 wide with pivot 0.5 gets its pivot at
        // 30.
        lp.x = x + t.pivot().x * w;
        if (expandChildren) lp.y = r.yMin() + padding.bottom + t.pivot().y * cr.height * t.localScale().y;
        t.setAnchoredPosition(t.anchoredPosition() + (lp - t.localPositionIn(r)));
        x += w + spacing;
    }
}

}  // namespace engine::ui
