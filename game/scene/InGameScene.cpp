/*
 * Builds the level screen as a tree of objects under one root and joins its parts with plain
 * pointers and button listeners. The local helpers each make one piece in its starting state,
 * while Build places the pieces in drawing order and wires them once the objects they need exist.
 * Letters picked on the wheel go through the line drawer to the preview and the grid, which also
 * share the compliment banner; keyboard and gamepad feed the same drawer. Cells, lines and letters
 * are inactive templates to be cloned later. The layout component comes last because it records
 * where everything stands, and both its callback and the grid's refit the panel behind the lines.
 */
#include "game/scene/InGameScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FillWindow.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/Line.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "game/board/Cell.h"
#include "game/board/Compliment.h"
#include "game/board/ComplimentUI.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LetterUI.h"
#include "game/board/LineDrawer.h"
#include "game/board/LineWord.h"
#include "game/board/TextPreViewUI.h"
#include "game/board/WheelGamepad.h"
#include "game/board/WheelKeyboard.h"
#include "game/board/WordRegion.h"
#include "game/level/LevelFile.h"
#include "game/scene/InGameLayout.h"
#include "game/scene/ScreenKit.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MessageText.h"
#include "game/ui/SceneUtils.h"

namespace Quenlit::Glyphwell::Scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlignment;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::Text;

// An object placed by its centre at a canvas point of its parent's rectangle (bottom-left origin).
GameObject* at(engine::Scene& scene, GameObject* parent, const std::string& name, Vector2 centre,
               Vector2 size) {
    GameObject* o = scene.createObject(name, parent);
    // The anchor is the parent's bottom-left corner and the pivot the object's own middle, so a
    // later change of size grows it evenly to all sides.
    o->transform().setRect({0, 0}, {0.5f, 0.5f}, centre, size);
    return o;
}

// An object centred in its parent.
GameObject* centred(engine::Scene& scene, GameObject* parent, const std::string& name, Vector2 size,
                    Vector2 offset = {}) {
    GameObject* o = scene.createObject(name, parent);
    o->transform().setRect({0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
    return o;
}

// An object that covers its parent's whole rectangle and follows it when the parent is resized;
// used for layers that share one area.
GameObject* stretched(engine::Scene& scene, GameObject* parent, const std::string& name) {
    GameObject* o = scene.createObject(name, parent);
    o->transform().stretch();
    return o;
}

// Touches are ignored unless asked for, so that decoration lying over a button or the wheel does
// not swallow the press. A radius of 0 gives a plain rectangle, and an outline above 0 draws a
// frame of that width.
Image* rounded(GameObject* o, Color c, float radius, float outline = 0, bool catchesTouches = false) {
    auto* img = o->addComponent<Image>(c);
    img->setCornerRadius(radius);
    img->setOutlineWidth(outline);
    img->setRaycastTarget(catchesTouches);
    return img;
}

// Goes through rounded() for the colour, outline and touch setting, then switches the shape; the
// corner radius of 0 plays no part in an ellipse.
Image* ellipse(GameObject* o, Color c, float outline = 0, bool catchesTouches = false) {
    auto* img = rounded(o, c, 0, outline, catchesTouches);
    img->setShape(Image::Shape::Ellipse);
    return img;
}

Text* label(GameObject* o, const std::string& text, float size, Color c, const char* font = "bold",
            TextAlignment align = TextAlignment::MiddleCenter) {
    auto* t = o->addComponent<Text>(text, size);
    t->setColor(c);
    t->setFont(font);
    t->setAlignment(align);
    return t;
}

void buildBackground(engine::Scene& scene, GameObject* root, const InGameLook& look, Vector2 canvas) {
    GameObject* sky = stretched(scene, root, "Background");
    sky->addComponent<engine::ui::FillWindow>();  // the sky reaches the window's edges
    // The renderer has no gradients: the sky is a stack of thin bands from top to bottom colour.
    const int bands = look.skyBands > 1 ? look.skyBands : 2;
    // The count used here is at least 2, because the blend below divides by one less than it.
    const float h = canvas.y / float(bands);
    for (int i = 0; i < bands; ++i) {
        // Runs from 0 at the top band to 1 at the bottom one, both ends included: with 5 bands it
        // takes 0, 0.25, 0.5, 0.75 and 1.
        const float t = float(i) / float(bands - 1);
        // Bands are placed by their centres from the top down and made one unit taller than their
        // share, so neighbours overlap and no seam shows. On a canvas 1920 high with 4 bands the
        // share is 480, the centres are 1680, 1200, 720 and 240, and each band is 481 high.
        GameObject* band =
            at(scene, sky, "Band", {canvas.x * 0.5f, canvas.y - h * (float(i) + 0.5f)}, {canvas.x, h + 1});
        rounded(band, Color::lerp(look.skyTop, look.skyBottom, t), 0);
    }
    // Soft glows: large faint discs, as light through a window.
    struct Glow {
        Vector2 centre;
        float size;
    };
    for (const Glow& g :
         {Glow{{160, 1500}, 620}, Glow{{960, 1180}, 520}, Glow{{540, 560}, 900}, Glow{{980, 260}, 420}}) {
        // Two faint discs share a centre, the second at 0.6 of the size. The middle is tinted
        // twice and the rim once, which softens the edge: a glow of 620 gets an inner disc of 372.
        ellipse(at(scene, sky, "Glow", g.centre, {g.size, g.size}), look.glow);
        ellipse(at(scene, sky, "Glow", g.centre, {g.size * 0.6f, g.size * 0.6f}), look.glow);
    }
}

// The pattern for one square of the grid. Its layers are created from back to front: backdrop,
// hint tint, star frame, letter, sparkle. Everything is measured at the letter's design size, with
// corner radii as a ratio of it, so the proportions hold when a cell is shown at another scale.
UI::Cell* buildCellTemplate(engine::Scene& scene, GameObject* templates, const InGameLook& look) {
    const float design = UI::Cell::LETTER_DESIGN_SIZE;
    GameObject* o = centred(scene, templates, "Cell", {design, design});
    GameObject* backdrop = stretched(scene, o, "Backdrop");
    Image* backdropImage = rounded(backdrop, look.cellEmpty, design * look.cellCornerRatio);
    GameObject* hint = stretched(scene, o, "Hint");
    auto* hintGroup = hint->addComponent<engine::ui::CanvasGroup>();
    // The tint is present from the start but fully transparent; the cell receives the group, not
    // the image, and fades that.
    hintGroup->setAlpha(0);
    rounded(stretched(scene, hint, "Tint"), look.hintTint, design * look.cellCornerRatio);
    // A star cell wears a gold frame until its letter lands (the board switches the image off).
    GameObject* star = stretched(scene, o, "Star");
    Image* starImage = rounded(star, look.starMark, design * look.cellCornerRatio, 6);
    GameObject* letter = centred(scene, o, "Letter", {design, design});
    Text* letterText = label(letter, "", look.cellLetterSize, look.cellLetter);
    GameObject* sparkle = centred(scene, o, "Sparkle", {0, 0});
    auto* particles = sparkle->addComponent<engine::ui::ParticleEffect>();
    particles->settings.duration = 0.05f;
    // No steady stream: with a rate of 0, the 16 particles of the burst are the whole effect,
    // thrown out together as one puff.
    particles->settings.rate = 0;
    particles->settings.burst = 16;
    particles->settings.lifetime = 0.55f;
    particles->settings.speedMin = 90;
    particles->settings.speedMax = 260;
    particles->settings.sizeStart = 16;
    particles->settings.sizeEnd = 2;
    particles->settings.colorStart = look.gold;
    // Ends in the same gold at zero alpha, so the sparks fade out without shifting towards another
    // colour.
    particles->settings.colorEnd = look.gold.withAlpha(0);
    // Canvas y points up, so a negative value makes the sparks fall.
    particles->settings.gravity = {0, -240};

    // The component goes on once the layers exist, as it is handed pointers to them. One field is
    // still open here: textFlyTransform, which Build sets after it has made the fly layer.
    auto* cell = o->addComponent<UI::Cell>();
    cell->m_LetterText = letterText;
    cell->m_StarImage = starImage;
    cell->m_BonusParticle = particles;
    cell->m_HintOverlay = hintGroup;
    cell->m_Backdrop = backdropImage;
    cell->m_HintFadeTime = look.hintFadeSeconds;
    cell->m_fFlightBend = look.flightBend;
    cell->emptyColor = look.cellEmpty;
    cell->filledColor = look.cellFilled;
    o->setActive(false);
    return cell;
}

// The pattern for one letter of the wheel. Face and letter both hang under Panel, which the tile
// gets as its main panel, so the two can be moved or hidden together while the outer object keeps
// its place.
UI::LetterUI* buildLetterTemplate(engine::Scene& scene, GameObject* templates, const InGameLook& look) {
    GameObject* o = centred(scene, templates, "Letter", {look.tileSize, look.tileSize});
    GameObject* panel = stretched(scene, o, "Panel");
    // The face does not catch touches; which letter a finger is on is decided by the line drawer's
    // touch radius.
    Image* backdrop = ellipse(stretched(scene, panel, "Backdrop"), look.tileFace);
    Text* text = label(stretched(scene, panel, "Value"), "", look.tileTextSize, look.ink);
    auto* tile = o->addComponent<UI::LetterUI>();
    tile->m_MainPanel = panel;
    tile->m_ValueText = text;
    tile->m_Backdrop = backdrop;
    tile->look.backdrop = look.tileFace;
    tile->look.backdropSelected = look.accent;
    tile->look.text = look.ink;
    tile->look.textSelected = look.textLight;
    tile->m_fShuffleDuration = look.shuffleSeconds;
    // Only width and height grow when a letter is picked; z stays at 1.
    tile->m_vScaleBig = {look.selectScale, look.selectScale, 1};
    tile->m_fScaleDuration = look.scaleSeconds;
    tile->m_fCorrectInputPunchDuration = look.correctPunchSeconds;
    tile->m_vCorrectInputPunchStrength = look.correctPunch;
    tile->m_fWrongInputPunchDuration = look.wrongPunchSeconds;
    tile->m_vWrongInputPunchStrength = look.wrongPunch;
    o->setActive(false);
    return tile;
}

// As many preview tiles as the longest word a level may hold.
constexpr std::size_t kPreviewTiles = kMaxLevelLetters;

// The plate above the wheel that shows the word being spelled. An invisible text and a fixed row
// of tiles lie over one plate; the tiles are made once here and reused for every word, so no
// objects are created while the player drags.
UI::TextPreViewUI* buildPreview(engine::Scene& scene, GameObject* root, const InGameLook& look) {
    GameObject* o = at(scene, root, "Preview", look.previewCentre, {900, look.previewHeight});
    GameObject* content = stretched(scene, o, "Content");
    auto* group = content->addComponent<engine::ui::CanvasGroup>();
    GameObject* plate = centred(scene, content, "Plate", {200, look.previewHeight});
    Image* plateImage = rounded(plate, look.previewDefault, look.previewHeight * 0.5f);
    GameObject* text = centred(scene, content, "Text", {860, look.previewHeight});
    // The text measures the word and is where found letters start; the tiles over it show it.
    Text* word = label(text, "", look.previewTextSize, look.textLight.withAlpha(0));
    std::vector<UI::LetterUI*> tiles;
    // Leaves 12 units of the plate free above and below the tiles: a preview 110 high gets tiles
    // of 86.
    const float tileHeight = look.previewHeight - 24;
    for (std::size_t k = 0; k < kPreviewTiles; ++k) {
        // All tiles start on the same spot in the middle, because their places depend on the word
        // and are not known yet.
        GameObject* tileObject = centred(scene, content, "Tile", {tileHeight, tileHeight});
        GameObject* panel = stretched(scene, tileObject, "Panel");
        GameObject* face = stretched(scene, panel, "Face");
        // The face is drawn in from both sides by half the inset, so tiles set edge to edge show
        // the full inset as a gap. With an inset of 8, each face gives up 4 on either side.
        face->transform().stretch(look.previewTileInset * 0.5f, 0, look.previewTileInset * 0.5f, 0);
        Image* backdrop = rounded(face, look.tileFace, tileHeight * 0.22f);
        Text* letter = label(stretched(scene, panel, "Value"), "", look.previewTileTextSize, look.ink);
        auto* tile = tileObject->addComponent<UI::LetterUI>();
        tile->m_MainPanel = panel;
        tile->m_ValueText = letter;
        tile->m_Backdrop = backdrop;
        tile->look.backdrop = look.tileFace;
        // Selected and unselected colours are the same on purpose of use: these tiles only display
        // letters, so a change of selection state must not show.
        tile->look.backdropSelected = look.tileFace;
        tile->look.text = look.ink;
        tile->look.textSelected = look.ink;
        tileObject->setActive(false);
        tiles.push_back(tile);
    }

    auto* preview = o->addComponent<UI::TextPreViewUI>();
    preview->content = content;
    preview->contentGroup = group;
    preview->backgroundRT = &plate->transform();
    preview->backgroundImage = plateImage;
    preview->textRT = &text->transform();
    preview->m_Text = word;
    preview->m_Letters = tiles;
    preview->m_BG = plate;
    preview->defaultColor = look.previewDefault;
    preview->answerColor = look.previewAnswer;
    preview->validColor = look.previewValid;
    preview->wrongColor = look.previewWrong;
    preview->existColor = look.previewExist;
    preview->plateExtraWidth = look.previewPlateExtra;
    // Called after every field is set, since clearing and hiding the preview may work on the
    // objects handed over above.
    preview->SetText("");
    preview->SetActive(false);
    return preview;
}

// The praise banner. Holder carries the components and stays active, while the panel and the touch
// blocker beneath it are the parts switched on and off. Both are off when this returns.
UI::ComplimentUI* buildCompliment(engine::Scene& scene, GameObject* root, const InGameLook& look,
                                  Vector2 canvas) {
    GameObject* holder = stretched(scene, root, "Compliment");
    GameObject* blocker = stretched(scene, holder, "Blocker");
    blocker->addComponent<engine::ui::FillWindow>();
    // Fully transparent, yet it catches touches: while it is active it keeps the player from
    // reaching the board under the banner.
    Image* blockerImage = rounded(blocker, Color(0, 0, 0, 0), 0, 0, /*catchesTouches=*/true);
    GameObject* panel = at(scene, holder, "Panel", look.complimentCentre, {canvas.x, 400});

    // Light behind the plates: a glow with thin rays crossing at its centre; the banner turns it.
    GameObject* lights = centred(scene, panel, "Lights", {320, 320});
    Image* lightsImage = ellipse(lights, look.lights.withAlpha(0.5f));
    for (int k = 0; k < 6; ++k) {
        // Each ray is a bar 640 long laid through the centre, so it shows on both sides. Six of
        // them turned by 30 degrees, from 0 to 150, give twelve evenly spaced arms.
        GameObject* ray = centred(scene, lights, "Ray", {640, 40});
        ray->transform().setLocalRotation(30.0f * float(k));
        // The banner fades only the glow; each ray keeps its strength relative to it.
        Kit::FollowAlphaOf(lightsImage, rounded(ray, look.lights.withAlpha(0.22f), 20), 0.5f);
    }

    GameObject* textHolder = centred(scene, panel, "TextHolder", {780, 150});
    // Clips the children to the plate's rectangle. Without it the shine, which is taller than the
    // plate and starts off to one side, would be visible outside it.
    textHolder->addComponent<engine::ui::RectMask>();
    // Three plates of one height, narrowing from 780 to 650 to 520, each over the one before, so a
    // wider plate shows only at its ends. The radius of 75 is half the height and makes those ends
    // round.
    Image* outer = rounded(centred(scene, textHolder, "PlateMain", {780, 150}), look.plateOuter, 75);
    Image* middle = rounded(centred(scene, textHolder, "PlateMid", {650, 150}), look.plateMiddle, 75);
    Image* inner = rounded(centred(scene, textHolder, "PlateExtreme", {520, 150}), look.plateInner, 75);
    Image* shine = rounded(centred(scene, textHolder, "Shine", {70, 190}), Color(1, 1, 1, 0.35f), 20);
    shine->gameObject().transform().setLocalRotation(18);
    // Parked to the left by the full travel distance; the same figure is given to the banner
    // below, so start and sweep stay matched.
    shine->gameObject().transform().setAnchoredPosition({-look.shineTravel, 0});
    Text* text =
        label(centred(scene, textHolder, "Label", {760, 150}), "", look.complimentLabelSize, look.textLight);

    // Two components share the holder and are joined further down. Build relies on this: it looks
    // the Compliment up on the object of the ComplimentUI that is returned.
    holder->addComponent<UI::Compliment>();
    auto* ui = holder->addComponent<UI::ComplimentUI>();
    ui->m_BlockerImage = blockerImage;
    ui->m_MainPanel = panel;
    ui->m_TextHolderPanel = &textHolder->transform();
    ui->m_TextMain = outer;
    ui->m_TextMid = middle;
    ui->m_TextExtreme = inner;
    ui->m_LabelText = text;
    ui->m_ShineImage = shine;
    ui->m_RotatingLightsImage = lightsImage;
    ui->shineTravel = look.shineTravel;
    ui->m_ScaleCurveUp = engine::Easing(engine::Ease::OutBack);
    ui->m_ScaleCurveDown = engine::Easing(engine::Ease::InQuad);
    ui->m_EaseInEaseOutCurve = engine::Easing(engine::Ease::InOutSine);
    holder->getComponent<UI::Compliment>()->complimentUI = ui;
    // Only the children are switched off. Switching off the holder would take its components with
    // it.
    panel->setActive(false);
    blocker->setActive(false);
    return ui;
}

// Makes one of the large round buttons around the board. The name is the one scripts press it by.
// Icon, click listeners and press feedback are not included; Build adds them.
engine::ui::Button* roundButton(engine::Scene& scene, GameObject* root, const std::string& name,
                                Vector2 centre, const InGameLook& look, const std::string& caption) {
    GameObject* o = at(scene, root, name, centre, {look.buttonSize, look.buttonSize});
    // The disc is the part that catches touches; the ring and the caption are decoration.
    ellipse(o, look.buttonFace, 0, /*catchesTouches=*/true);
    ellipse(centred(scene, o, "Ring", {look.buttonSize, look.buttonSize}), look.textLight.withAlpha(0.55f),
            5);
    // Sits below the disc, its centre 34 units under the lower edge: for a button of 150 that is
    // 109 below the middle. It may be wider than the button, up to 1.6 times, so longer captions
    // fit.
    label(centred(scene, o, "Caption", {look.buttonSize * 1.6f, 50}, {0, -look.buttonSize * 0.5f - 34}),
          caption, 34, look.textLight, "bold");
    return o->addComponent<engine::ui::Button>();
}

}  // namespace

// Two arrows chasing each other round a circle, drawn with lines.
void InGameScene::ShuffleIcon(engine::Scene& scene, GameObject* button, Color color) {
    GameObject* icon = centred(scene, button, "Icon", {80, 80});
    auto* line = icon->addComponent<engine::ui::Line>();
    line->setWidth(9);
    line->setColor(color);
    std::vector<Vector2> arc;
    // Seventeen points on a circle of radius 32, from 20 to 160 degrees in steps of 8.75, close
    // enough together to look like a curve.
    for (int k = 0; k <= 16; ++k) {
        const float a = (20.0f + 140.0f * float(k) / 16.0f) * engine::kDeg2Rad;
        arc.push_back({32 * std::cos(a), 32 * std::sin(a)});
    }
    line->setPoints(arc);
    GameObject* icon2 = centred(scene, button, "Icon2", {80, 80});
    icon2->transform().setLocalRotation(180);
    // Copies the finished first line, so its width, colour and points have to be set before this.
    // Turned by 180 degrees, the copy covers 200 to 340 degrees and leaves a gap of 40 at each
    // side.
    auto* line2 = icon2->addComponent<engine::ui::Line>(*line);
    (void)line2;
    for (int side = 0; side < 2; ++side) {
        GameObject* head = centred(scene, side == 0 ? icon : icon2, "Head", {80, 80});
        auto* h = head->addComponent<engine::ui::Line>();
        h->setWidth(9);
        h->setColor(color);
        // The arrowhead sits where the arc begins, at 20 degrees, about (30.1, 10.9). Its two
        // strokes run back and up from there, so the arrow points clockwise. The second head uses
        // the same points, as its parent is already turned.
        const Vector2 tip{32 * std::cos(20 * engine::kDeg2Rad), 32 * std::sin(20 * engine::kDeg2Rad)};
        h->setPoints({tip + Vector2{-16, 6}, tip, tip + Vector2{6, 16}});
    }
}

// A question mark on a gold disc, the mark's text size being 0.77 of the disc: a disc of 60 gets
// text of 46.2. Inside this function the parameter hides the placing helper of the same name, so
// only centred() can be used.
void InGameScene::HintMark(engine::Scene& scene, GameObject* button, float size, Vector2 at, Color gold,
                           Color ink) {
    GameObject* bulb = centred(scene, button, "Bulb", {size, size}, at);
    ellipse(bulb, gold);
    label(centred(scene, bulb, "Mark", {size, size}), "?", size * 0.77f, ink);
}

InGameSceneObjects InGameScene::Build(engine::Engine& engine, const InGameLook& look) {
    engine::Scene& scene = engine.scene();
    // Positions below are in units of this reference resolution, not in window pixels.
    const Vector2 canvas = engine.canvas().referenceResolution();
    InGameSceneObjects out;

    GameObject* root = scene.createObject("InGame");
    root->transform().stretch();
    out.root = root;
    buildBackground(scene, root, look, canvas);

    // Templates of the pools: kept inactive, cloned by the grid, the lines and the wheel.
    GameObject* templates = stretched(scene, root, "Templates");
    // Switched off as a group, so nothing in it is drawn even if a single template were left on.
    templates->setActive(false);
    UI::Cell* cellTemplate = buildCellTemplate(scene, templates, look);
    GameObject* lineObject = at(scene, templates, "LineWord", {0, 0}, {100, 100});
    auto* lineTemplate = lineObject->addComponent<UI::LineWord>();
    // The line pattern points at the cell pattern, which is why the cell has to be built first.
    lineTemplate->cellTemplate = cellTemplate;
    lineObject->setActive(false);
    UI::LetterUI* letterTemplate = buildLetterTemplate(scene, templates, look);

    // Top bar: caption in the middle, the balance on the right.
    const float barY = canvas.y - look.topBarHeight * 0.5f - 20;
    GameObject* bar = at(scene, root, "TopBar", {canvas.x * 0.5f, barY}, {canvas.x, look.topBarHeight});
    Text* caption =
        label(centred(scene, bar, "Caption", {600, look.topBarHeight}), "", look.captionSize, look.textLight);
    // The pill is 250 wide and centred 175 in from the bar's right end, which leaves 50 free. On a
    // canvas 1080 wide the offset is 365 and the right edge lies at 490 of 540.
    GameObject* coins = centred(scene, bar, "Coins", {250, 84}, {canvas.x * 0.5f - 175, 0});
    rounded(coins, Color(0, 0, 0, 0.28f), 42);
    // 42 in from the pill's left edge, which is also its corner radius, so the coin is concentric
    // with the round end.
    GameObject* coin = centred(scene, coins, "Coin", {64, 64}, {-125 + 42, 0});
    ellipse(coin, look.gold);
    ellipse(centred(scene, coin, "Rim", {46, 46}), Color::hex(0xE0A100FF), 4);
    Text* coinsText = label(centred(scene, coins, "Amount", {160, 84}, {30, 0}), "0", 46, look.textLight);

    // Grid on a soft panel (fitted round the lines once a level is on the board).
    GameObject* gridPanel =
        at(scene, root, "GridPanel", look.gridOrigin + look.gridSize * 0.5f, look.gridSize + Vector2{40, 40});
    rounded(gridPanel, look.gridPanel, 36);
    out.gridPanel = gridPanel;
    GameObject* gridObject = scene.createObject("Grid", root);
    // Placed by its bottom-left corner, unlike the objects made with at(), so the look's grid
    // origin is that corner.
    gridObject->transform().setRect({0, 0}, {0, 0}, look.gridOrigin, look.gridSize);
    auto* grid = gridObject->addComponent<UI::WordRegion>();
    grid->rt = &gridObject->transform();
    grid->lineWordTemplate = lineTemplate;

    // Toast between the top bar and the grid, where neither the preview nor the compliment covers it.
    const float gridTop = look.gridOrigin.y + look.gridSize.y;
    // Takes exactly the space left between bar and grid. With the bar's lower edge at 1780 and the
    // grid's top at 1640, it is 140 high and centred at 1710. The look must keep the grid's top
    // below the bar, or the height turns negative.
    const float toastHeight = barY - look.topBarHeight * 0.5f - gridTop;
    GameObject* toast =
        at(scene, root, "Toast", {canvas.x * 0.5f, gridTop + toastHeight * 0.5f}, {canvas.x, toastHeight});
    auto* toastGroup = toast->addComponent<engine::ui::CanvasGroup>();
    toastGroup->setAlpha(0);
    Text* toastText = label(toast, "", look.toastTextSize, look.textLight, "medium");
    Text* toastShadow = label(centred(scene, toast, "Shadow", {canvas.x, toastHeight}, {0, -3}), "",
                              look.toastTextSize, Color(0, 0, 0, 0.3f), "medium");
    toastShadow->gameObject().setSiblingIndex(0);
    auto* toastLine = toast->addComponent<UI::MessageText>();
    toastLine->m_MessageText = toastText;
    toastLine->m_Text = toastShadow;
    toastLine->existMessageCG = toastGroup;

    // Wheel: a disc, the drawn line, the tiles around the centre.
    const float discSize = look.wheelDiscRadius * 2;
    GameObject* wheelObject = at(scene, root, "Wheel", look.wheelCentre, {discSize, discSize});
    // 24 wider than the disc and 10 lower, so it shows 22 below the wheel and only 2 above it.
    ellipse(centred(scene, wheelObject, "Shadow", {discSize + 24, discSize + 24}, {0, -10}),
            Color(0, 0, 0, 0.18f));
    ellipse(centred(scene, wheelObject, "Disc", {discSize, discSize}), look.disc);
    ellipse(centred(scene, wheelObject, "Ring", {discSize - 40, discSize - 40}), look.discRing, 6);
    // Created before the centre object, so the line is drawn beneath what is placed there.
    GameObject* lineHolder = stretched(scene, wheelObject, "DragLine");
    auto* line = lineHolder->addComponent<engine::ui::Line>();
    line->setWidth(look.lineWidth);
    line->setColor(look.lineColor);
    // The line's points are in world space and do not move with the wheel. After a new layout the
    // drawer has to place them again, which the callback at the end of Build asks for.
    line->setUseWorldSpace(true);
    GameObject* centre = centred(scene, wheelObject, "Centre", {0, 0});

    UI::TextPreViewUI* preview = buildPreview(scene, root, look);

    // Wheel and drawer point at each other, so both components are added before either is wired.
    // They also share one preview and one grid.
    auto* wheel = wheelObject->addComponent<UI::InputBoardUI>();
    auto* drawer = wheelObject->addComponent<UI::LineDrawer>();
    wheel->m_CenterAnchor = centre;
    wheel->m_Letter = letterTemplate;
    wheel->m_Radius = look.letterRadius;
    wheel->textPreview = preview;
    wheel->wordRegion = grid;
    wheel->lineDrawer = drawer;
    drawer->textPreview = preview;
    drawer->m_InputBoard = wheel;
    drawer->m_InputBoardRT = &wheelObject->transform();
    drawer->lineRenderer = line;
    drawer->wordRegion = grid;
    drawer->RADIUS = look.touchRadius;

    // Buttons.
    out.shuffleButton = roundButton(scene, root, "Shuffle", look.shuffleCentre, look, "SHUFFLE");
    // The icon becomes a child of the button and moves with it.
    ShuffleIcon(scene, &out.shuffleButton->gameObject(), look.textLight);
    out.hintButton = roundButton(scene, root, "HintButton", look.hintCentre, look, "HINT");
    HintMark(scene, &out.hintButton->gameObject(), look.hintBulbSize, {0, look.hintBulbY}, look.gold,
             look.ink);
    GameObject* price =
        centred(scene, &out.hintButton->gameObject(), "Price", look.hintPriceSize, {0, look.hintPriceY});
    rounded(price, Color(0, 0, 0, 0.3f), look.hintPriceSize.y * 0.5f);
    Text* priceText = label(price, "", look.hintPriceTextSize, look.textLight);
    out.shuffleButton->onClick.addListener([wheel] { wheel->Shuffle(); });  // its sound: below
    // A second press within this time is ignored, so a hurried double tap does not pay for two
    // hints.
    out.hintButton->setRepeatGuardSeconds(look.coinButtonRepeatGuard);
    out.hintButton->onClick.addListener([grid] { grid->HintClick(); });

    // Keys play the wheel beside the pointer (built here, before the screens, so Escape can clear a
    // word before it reaches the back-key stack).
    auto* keyboard = wheelObject->addComponent<UI::WheelKeyboard>();
    keyboard->lineDrawer = drawer;
    keyboard->textPreview = preview;
    keyboard->wheelCentre = centre;
    // The keyboard and the gamepad get the buttons themselves, so a key can go the same way as a
    // tap.
    keyboard->shuffleButton = out.shuffleButton;
    keyboard->hintButton = out.hintButton;
    keyboard->refuseShake = look.refuseShake;
    keyboard->refuseSeconds = look.refuseSeconds;
    out.keyboard = keyboard;

    // The gamepad walks the wheel's letters with a ring of the accent round the one it is on.
    auto* pad = wheelObject->addComponent<UI::WheelGamepad>();
    pad->lineDrawer = drawer;
    pad->wheel = wheel;
    pad->shuffleButton = out.shuffleButton;
    pad->hintButton = out.hintButton;
    // Leaves 18 units around a letter tile on each side, so the ring encloses it without touching
    // its face.
    GameObject* cursor = centred(scene, centre, "PadCursor", {look.tileSize + 36, look.tileSize + 36});
    auto* cursorRing = ellipse(cursor, look.accent, 8);
    // Only the image is disabled; the object stays active and can be moved before the ring is
    // shown.
    cursorRing->setEnabled(false);
    pad->cursor = cursor;
    out.gamepad = pad;

    // Letters fly on a layer above the board and below the banner.
    GameObject* flyLayer = stretched(scene, root, "FlyLayer");
    // Written on the template before the grid has any level, so the cells made from it later know
    // where their letters fly.
    cellTemplate->textFlyTransform = flyLayer;

    UI::ComplimentUI* complimentUI = buildCompliment(scene, root, look, canvas);
    auto* compliment = complimentUI->gameObject().getComponent<UI::Compliment>();
    drawer->complimentUI = complimentUI;
    grid->m_InputBoard = wheel;
    grid->textPreview = preview;
    grid->compliment = compliment;

    // The screen's own buttons: options (top left), free coins beside the balance, ask a friend and
    // the bonus-word box beside the wheel.
    ScreenPalette palette;
    out.settingsButton = Kit::RoundIcon(scene, bar, "SettingsButton", Icon::Settings,
                                        {-canvas.x * 0.5f + 90, 0}, palette, "", look.topButtonSize);
    // A child of the balance pill, centred 10 past its right edge, so it overlaps the end and
    // travels with the pill when the layout moves it.
    out.freeChipsButton = Kit::RoundIcon(scene, coins, "FreeChipsButton", Icon::Add, {125 + 10, 0}, palette,
                                         "", 64, look.accent, look.textLight);
    out.askAFriendButton = roundButton(scene, root, "AskAFriendsButton", look.askAFriendCentre, look, "ASK");
    Kit::IconGlyph(scene, &out.askAFriendButton->gameObject(), Icon::Share, 66, look.textLight);
    out.topCenterButton = roundButton(scene, root, "TopCenterButton", look.bonusBoxCentre, look, "BONUS");
    Kit::IconGlyph(scene, &out.topCenterButton->gameObject(), Icon::Star, 78, look.gold);
    for (engine::ui::Button* b :
         {out.shuffleButton, out.hintButton, out.askAFriendButton, out.topCenterButton})
        Kit::PressFeedback(b);

    // Keeps the templates and the fly layer together in one component for code that has no direct
    // pointer to them.
    auto* templatesHolder = templates->addComponent<UI::SceneUtils>();
    templatesHolder->cell = cellTemplate;
    templatesHolder->lineWord = lineTemplate;
    templatesHolder->textFlyTransform = flyLayer;

    // The show animation below fades this group, so the root must have one although nothing else
    // here uses the pointer.
    auto* rootGroup = root->addComponent<engine::ui::CanvasGroup>();
    (void)rootGroup;
    // The board plays the keys and the pad itself; the focus ring walks its buttons by the arrows.
    auto* focusScope = root->addComponent<engine::ui::FocusScope>();
    focusScope->playsKeys = true;
    pad->screenScope = focusScope;
    pad->optionsButton = out.settingsButton;
    auto* hud = root->addComponent<UI::InGameScreen>();
    hud->m_LevelText = caption;
    hud->captionSize = look.captionSize;
    hud->captionMaxWidth = look.captionMaxWidth;
    hud->m_CoinsText = coinsText;
    hud->m_HintText = priceText;
    hud->m_InputBoard = wheel;
    hud->m_WordRegion = grid;
    hud->m_SceneUtils = templatesHolder;
    hud->m_MessageText = toastLine;
    hud->m_MainPanel = root;
    // The screen fades in while the companion slides it up from showSlide units below. Both use
    // the same duration and easing, so they end together.
    hud->m_ShowTween.leading = Kit::Animation(root, engine::TweenAnimation::Property::CanvasGroupAlpha, {0},
                                              {1}, look.showSeconds, engine::Ease::OutQuad);
    hud->m_ShowTween.companions = {Kit::Animation(root, engine::TweenAnimation::Property::AnchoredPosition,
                                                  {0, -look.showSlide}, {0, 0}, look.showSeconds,
                                                  engine::Ease::OutQuad)};
    // Registered only after its fields are filled, so whoever asks for the shared instance finds
    // the templates in place.
    UI::SceneUtils::SetInstance(templatesHolder);
    UI::InGameScreen* screenUI = hud;
    const ScreenSounds& sounds = look.sounds;
    // The sound is copied into the listener because the name it is read through refers to the
    // caller's look, which need not outlive this call. The other listeners do the same.
    out.settingsButton->onClick.addListener([screenUI, open = sounds.openSound] {
        screenUI->PlaySound(open);
        screenUI->OnSettingsButtonClicked();
    });
    out.freeChipsButton->onClick.addListener([screenUI, click = sounds.clickSound] {
        screenUI->PlaySound(click);
        screenUI->OnFreeChipsButtonClicked();
    });
    out.askAFriendButton->onClick.addListener([screenUI, click = sounds.clickSound] {
        screenUI->PlaySound(click);
        screenUI->OnAskAFriendsButtonClicked();
    });
    out.topCenterButton->onClick.addListener([screenUI, open = sounds.openSound] {
        screenUI->PlaySound(open);
        screenUI->OnTopCenterButtonClicked();
    });
    // A second listener on the same button: the one that shuffles was added earlier, before the
    // screen component that plays the sound existed.
    out.shuffleButton->onClick.addListener(
        [screenUI, soft = sounds.softSound] { screenUI->PlaySound(soft); });
    out.hud = hud;
    out.coins = coins;

    out.grid = grid;
    out.wheel = wheel;
    out.lineDrawer = drawer;
    out.preview = preview;
    out.compliment = compliment;
    out.complimentUI = complimentUI;

    // A wide window: grid on the left, wheel on the right (the portrait places are recorded here).
    auto* layout = root->addComponent<InGameLayout>();
    // Add() takes each object's present place as its portrait home, so everything listed below
    // must already stand where it belongs.
    layout->look = look.landscape;
    using Zone = InGameLayout::Zone;
    layout->Add(toast, Zone::Grid, true);
    layout->Add(gridObject, Zone::Grid, true);
    layout->Add(&preview->gameObject(), Zone::Wheel, true);
    layout->Add(wheelObject, Zone::Wheel, true);
    // The panel is listed and not its holder, so the touch blocker goes on covering the window
    // while the banner moves with the wheel.
    layout->Add(complimentUI->m_MainPanel, Zone::Wheel, true);
    for (engine::ui::Button* b :
         {out.shuffleButton, out.hintButton, out.askAFriendButton, out.topCenterButton})
        layout->Add(&b->gameObject(), Zone::Wheel, false);
    // These two only move out to the window's edges. The bar they belong to and its caption are
    // not listed and stay put.
    layout->Add(&out.settingsButton->gameObject(), Zone::WindowLeft, false);
    layout->Add(coins, Zone::WindowRight, false);
    // A copy of the pointers, since the listeners outlive this function's local struct. It is
    // taken before the layout field is set, so code using the copy must not count on that field.
    const InGameSceneObjects objects = out;
    layout->onRelayout = [objects, look](float, float wheelScale) {
        // Computed from the look's original figure, not from the current value, so repeated
        // layouts do not add up. A radius of 60 becomes 75 at a wheel scale of 1.25 and is 60
        // again at 1.
        objects.lineDrawer->RADIUS = look.touchRadius * wheelScale;
        if (objects.lineDrawer->lineRenderer != nullptr)
            objects.lineDrawer->lineRenderer->setWidth(look.lineWidth * wheelScale);
        // The letters' slots come first, because the drawer then lays its line through the new
        // positions.
        objects.wheel->RefreshSlotPositions();
        objects.lineDrawer->SlotsMoved();  // a word in progress: its line follows the letters
        FitGridPanel(objects);
    };
    // The panel behind the grid is laid out with every level the grid takes, whoever loads it.
    grid->onLinesPlaced = [objects] { FitGridPanel(objects); };
    out.layout = layout;
    return out;
}

// Sizes the panel to the smallest rectangle holding all lines, plus a margin. It measures the
// lines as they stand in the world, so it has to run after they are placed and again after each
// new layout.
void InGameScene::FitGridPanel(const InGameSceneObjects& screen) {
    // With no level on the board there is nothing to measure, and the panel keeps its present
    // size.
    if (screen.gridPanel == nullptr || screen.grid == nullptr || screen.grid->lines.empty()) return;
    // Starts from a real line; an empty rectangle at the origin would pull the box towards that
    // corner.
    engine::Rect box = screen.grid->lines.front()->transform().worldRect();
    for (const UI::LineWord* line : screen.grid->lines) {
        const engine::Rect r = line->transform().worldRect();
        // Grows the box to take in the next line. One from (100, 200) to (400, 280) and one from
        // (100, 300) to (500, 380) give a box of 400 by 180.
        const float x0 = std::min(box.xMin(), r.xMin()), y0 = std::min(box.yMin(), r.yMin());
        const float x1 = std::max(box.xMax(), r.xMax()), y1 = std::max(box.yMax(), r.yMax());
        box = engine::Rect{x0, y0, x1 - x0, y1 - y0};
    }
    // A margin of about half a cell, so the panel reads as the card the words are written on.
    const float margin = std::max(28.0f, screen.grid->cellSize * 0.45f);
    engine::RectTransform& rt = screen.gridPanel->transform();
    // The margin is added on both sides. Cells of 100 give 45, so a box of 400 by 180 becomes a
    // panel of 490 by 270; cells of 50 would give 22.5 and are raised to 28.
    rt.setSizeDelta({box.width + 2 * margin, box.height + 2 * margin});
    // The panel's pivot is its middle, so setting it on the box's centre leaves the same margin
    // all round.
    rt.setPosition(box.center());
}

}  // namespace Quenlit::Glyphwell::Scene
