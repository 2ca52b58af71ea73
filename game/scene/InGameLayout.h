// The in-game screen in a window wider than tall: instead of a phone column with the window's
// sides left to the sky, the grid takes the left part of the window and the wheel (with its
// preview, buttons and the compliment banner) the right, each moved and scaled as a whole from
// where the portrait layout has it. A portrait window gets the portrait layout back. It follows
// the window live: the layout is redone whenever the window's shape changes.
//
// The figures are InGameLandscapeLook's (part of the screen's look); the builder lists the
// objects of each zone. Objects are moved in canvas space, scaled when marked so (buttons keep
// their size: their press feedback owns their scale). Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Quenlit::Glyphwell::Scene {

struct InGameLandscapeLook {
    // Where the portrait layout's two zones are (canvas): the grid's above the split, the wheel's
    // below, across the canvas's width; the top bar's band above both is left as it is.
    float portraitSplit = 1045;
    float portraitTop = 1750;
    // The landscape window: room kept at its top for the top bar, its margins, the gap between the
    // zones, the grid's share of the width, and the largest enlargement of either zone.
    float topReserve = 190;
    float bottomMargin = 20;
    float sideMargin = 60;
    float gutter = 40;
    float gridShare = 0.56f;
    float maxScale = 1.5f;
    float edgeInset = 40;  // the top bar's ends stay this far in from the window's edges
};

class InGameLayout : public engine::Component {
  public:
    // Grid and Wheel: the two halves. WindowLeft and WindowRight: the top bar's ends, which move
    // out to the window's left and right edges and keep their size.
    enum class Zone { Grid, Wheel, WindowLeft, WindowRight };

    InGameLandscapeLook look;
    // Runs after every new layout with the zones' scales (1 in portrait): the builder rescales what
    // is measured in world units (the wheel's touch radius, the drawn line) and refits the grid
    // panel.
    std::function<void(float gridScale, float wheelScale)> onRelayout;

    // Lists an object of a zone as it stands now (its portrait place).
    void Add(engine::GameObject* object, Zone zone, bool scaled);

    bool IsLandscape() const { return _landscape; }
    float ZoneScale(Zone zone) const { return zone == Zone::Grid ? _gridScale : _wheelScale; }

    std::string_view typeName() const override { return "InGameLayout"; }

  protected:
    void start() override { Relayout(); }
    void lateUpdate() override;

  public:
    // Lays the screen out for the window as it is now.
    void Relayout();

  private:
    struct Item {
        engine::RectTransform* rt;
        Zone zone;
        bool scaled;
        engine::Vector2 homePosition;
        engine::Vector3 homeScale;
        engine::Vector2 homeCentre;  // world centre of its rectangle
        engine::Vector2 homePivot;   // world position of its pivot
    };
    std::vector<Item> _items;
    bool _landscape = false;
    bool _laidOut = false;
    engine::Rect _window{};
    float _gridScale = 1, _wheelScale = 1;
};

}  // namespace Quenlit::Glyphwell::Scene
