#include "game/scene/WordCardScene.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/FontMetrics.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/ui/BonusWordItemUI.h"
#include "game/ui/CollectedWordsUI.h"
#include "game/ui/FoundWordTap.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/LevelClearUI.h"
#include "game/ui/WordCardUI.h"

namespace Quenlit::Glyphwell::Scene {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using Property = engine::TweenAnimation::Property;

namespace {

// Top-left corner `at` (down from the top) inside the parent, this size.
void placeTopLeft(GameObject* o, Vector2 at, Vector2 size) {
    o->transform().setRect({0, 1}, {0, 1}, {at.x, -at.y}, size);
}

// A button on the found word: the line's whole rectangle (its gaps too) or the row catches the press.
void makeTappable(GameObject& o) {
    if (auto* image = o.getComponent<engine::ui::Image>())
        image->setRaycastTarget(true);
    else
        Kit::Rounded(&o, Color(0, 0, 0, 0), 0, 0, /*catchesTouches=*/true);
    auto* button = o.addComponent<engine::ui::Button>();
    o.addComponent<UI::FoundWordTap>()->m_Button = button;
}

void buildWordOfTheLevel(engine::Scene& s, UI::LevelClearUI& banner, const WordCardLook& look) {
    if (banner.m_MainPanel == nullptr) return;
    const ScreenPalette& p = look.palette;
    GameObject* line = Kit::Centred(s, banner.m_MainPanel, "WordOfTheLevel", look.wordOfTheLevelSize,
                                    look.wordOfTheLevelOffset);
    auto* group = line->addComponent<engine::ui::CanvasGroup>();
    group->setAlpha(0);
    Kit::Rounded(line, p.skyTop.withAlpha(0.85f), look.wordOfTheLevelSize.y * 0.5f);
    GameObject* textBox = Kit::Centred(s, line, "Text", look.wordOfTheLevelSize - Vector2{70, 0});
    engine::ui::Text* text = Kit::Label(textBox, "", look.wordOfTheLevelTextSize, p.textLight, "medium");
    line->setActive(false);
    banner.m_WordOfTheLevel = line;
    banner.m_WordOfTheLevelText = text;
    banner.m_WordOfTheLevelGroup = group;
    banner.wordOfTheLevelAboveSize = look.wordOfTheLevelAboveSize;
    banner.wordOfTheLevelHoldSeconds = look.wordOfTheLevelHoldSeconds;
}

}  // namespace

UI::WordCardUI* WordCardScene::Build(engine::Engine& e, GameObject* parent, const WordCardLook& look,
                                     const InGameSceneObjects& inGame, UI::CollectedWordsUI* foundWords,
                                     UI::LevelClearUI* levelClear) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = Kit::Stretched(s, parent, "WordCard");
    auto* ui = root->addComponent<UI::WordCardUI>();

    // Where the card stands and its zone's scale; inside it the panel that scales and fades in.
    GameObject* place = Kit::Centred(s, root, "Place", {look.width, 400});
    GameObject* holder = Kit::Stretched(s, place, "Panel");
    auto* group = holder->addComponent<engine::ui::CanvasGroup>();
    group->setAlpha(0);
    holder->transform().setLocalScale(p.dialogScaleFrom);
    engine::TweenAnimation* scale =
        Kit::Animation(holder, Property::LocalScale, {p.dialogScaleFrom, p.dialogScaleFrom, 1}, {1, 1, 1},
                       p.dialogSeconds, engine::Ease::OutBack);
    engine::TweenAnimation* appear = Kit::Animation(holder, Property::CanvasGroupAlpha, {0}, {1},
                                                    p.dialogSeconds * 0.6, engine::Ease::OutQuad);
    GameObject* shadow = Kit::Stretched(s, holder, "Shadow");
    shadow->transform().stretch(-8, -8 - p.shadowDrop, -8, -8 + p.shadowDrop);
    Kit::Rounded(shadow, p.shadow, p.panelRadius + 8);
    // The paper catches no touch: a tap on the card goes to what lies under it, and closes the card.
    GameObject* face = Kit::Stretched(s, holder, "Face");
    Kit::Rounded(face, p.paper, p.panelRadius);
    // An accent rim sets the card apart from the paper of a dialog under it.
    Kit::Rounded(Kit::Stretched(s, face, "Rim"), look.rim, p.panelRadius, look.rimWidth);

    engine::ui::Text* word = Kit::Label(s.createObject("Word", face), "", look.wordSize, p.ink, "bold",
                                        engine::TextAlignment::MiddleLeft);
    engine::ui::Text* partOfSpeech =
        Kit::Label(s.createObject("PartOfSpeech", face), "", look.partOfSpeechSize, p.accent, "medium",
                   engine::TextAlignment::MiddleLeft);
    engine::ui::Text* gloss = Kit::Label(s.createObject("Gloss", face), "", look.glossSize, p.ink, "medium",
                                         engine::TextAlignment::UpperLeft);
    gloss->setLineSpacing(look.glossLineSpacing);
    engine::ui::Button* close =
        Kit::RoundIcon(s, face, "CloseButton", Icon::Close, {}, p, "", look.closeSize, p.paperShade, p.ink);
    engine::RectTransform& closeRt = close->gameObject().transform();
    closeRt.setAnchors({1, 1}, {1, 1});
    closeRt.setAnchoredPosition(
        {-look.padding * 0.5f - look.closeSize * 0.5f, -look.padding * 0.5f - look.closeSize * 0.5f});
    close->onClick.addListener([ui] {
        ui->PlaySound("click");
        ui->OnCloseButtonClicked();
    });

    ui->m_MainPanel = holder;
    ui->m_TransitionScaleTween.leading = scale;
    ui->m_TransitionScaleTween.companions = {appear};
    ui->m_WordText = word;
    ui->m_PartOfSpeechText = partOfSpeech;
    ui->m_GlossText = gloss;
    ui->m_CloseButton = close;
    ui->m_Grid = inGame.grid;
    ui->m_LineDrawer = inGame.lineDrawer;
    ui->m_InGameScreen = inGame.hud;
    ui->m_FoundWordsDialog = foundWords;
    holder->setActive(false);

    engine::RectTransform* gridRt = inGame.grid != nullptr ? inGame.grid->rt : nullptr;
    InGameLayout* zones = inGame.layout;
    ui->m_Layout = [&e, look, root, place, word, partOfSpeech, gloss, gridRt, zones](
                       UI::WordCardUI::Placement where, std::optional<Rect> near) {
        const engine::FontMetrics& metrics = e.fontMetrics();
        // Over a dialog a little narrower than its panel, so it reads as a card of its own.
        const float width = where == UI::WordCardUI::Placement::Centre ? look.centreWidth : look.width;
        const float inner = width - 2 * look.padding;
        float y = look.padding;
        const float wordHeight = metrics.lineHeight(word->font(), word->fontSize());
        placeTopLeft(&word->gameObject(), {look.padding, y}, {inner - look.closeSize, wordHeight});
        y += wordHeight;
        if (partOfSpeech->gameObject().activeSelf()) {
            const float h = metrics.lineHeight(partOfSpeech->font(), partOfSpeech->fontSize());
            placeTopLeft(&partOfSpeech->gameObject(), {look.padding, y + look.gap}, {inner, h});
            y += look.gap + h;
        }
        y += look.glossGap;
        // Broken a little short of the width: at small window scales the drawn glyphs run wider.
        gloss->setText(UI::WordCardUI::WrapLines(*gloss, gloss->text(), inner - look.wrapSlack));
        const float glossHeight = gloss->preferredHeight();
        // A little wider than the lines were broken for, so the renderer keeps the same breaks.
        placeTopLeft(&gloss->gameObject(), {look.padding, y}, {inner + 8, glossHeight});
        y += glossHeight + look.padding;
        const Vector2 size{width, y};
        place->transform().setSizeDelta(size);

        // Over the grid's zone (scaled with it in a wide window), else in the middle of the window;
        // inside them by the margin wherever it fits.
        const Rect window = e.canvas().visibleRect();
        Rect zone = window;
        float zoneScale = 1;
        if (where == UI::WordCardUI::Placement::OverGrid && gridRt != nullptr) {
            zone = gridRt->worldRect();
            if (zones != nullptr && zones->IsLandscape())
                zoneScale = zones->ZoneScale(InGameLayout::Zone::Grid);
        }
        const Vector2 half = size * (zoneScale * 0.5f);
        auto within = [](float centre, float low, float high, float h) {
            if (high - low < 2 * h) return (low + high) * 0.5f;
            return std::clamp(centre, low + h, high - h);
        };
        const float left = std::max(zone.x, window.x) + look.margin;
        const float right = std::min(zone.xMax(), window.xMax()) - look.margin;
        // Across the zone's width only (the wheel is beside it in a wide window), but up to the top
        // bar: the sky above the grid is free.
        const float bottom = std::max(zone.y, window.y) + look.margin;
        const float top = where == UI::WordCardUI::Placement::OverGrid ? window.yMax() - look.topBarReserve
                                                                       : window.yMax() - look.margin;
        Vector2 centre = zone.center();
        centre.x = within(centre.x, left, right, half.x);
        centre.y = half.y * 2 > top - bottom ? top - half.y : within(centre.y, bottom, top, half.y);
        // Under or over the word tapped where there is room, so the word stays in sight.
        if (near) {
            if (near->y - look.margin - 2 * half.y >= bottom)
                centre.y = near->y - look.margin - half.y;
            else if (near->yMax() + look.margin + 2 * half.y <= top)
                centre.y = near->yMax() + look.margin + half.y;
        }
        place->transform().setAnchoredPosition(centre - root->transform().worldRect().center());
        place->transform().setLocalScale(zoneScale);
    };

    // Found words are tappable: the grid's lines and the found-words dialog's rows.
    if (inGame.grid != nullptr && inGame.grid->lineWordTemplate != nullptr)
        makeTappable(inGame.grid->lineWordTemplate->gameObject());
    if (foundWords != nullptr && foundWords->m_BonusWordItemTemplate != nullptr) {
        GameObject& row = foundWords->m_BonusWordItemTemplate->gameObject();
        makeTappable(row);
        const float rowWidth = row.transform().sizeDelta().x;
        Kit::IconGlyph(s, &row, Icon::Book, look.rowMarkSize, p.inkSoft,
                       {rowWidth * 0.5f - look.rowMarkInset, 0}, "Meaning");
    }
    if (levelClear != nullptr) buildWordOfTheLevel(s, *levelClear, look);
    return ui;
}

}  // namespace Quenlit::Glyphwell::Scene
