/*
 * Assembles the splash screen and the main menu as object trees under a given parent and hands the
 * parts that change later to the screen component on each root. Both builders call BuildTitle for
 * the title and wheel they share, and what is created later lies on top, so the sky comes before
 * the content. Centres in the look are canvas points counted from the bottom left; parts placed
 * from the panel's middle need the canvas centre subtracted first. Each builder leaves its panel
 * inactive, so nothing shows until it is activated.
 */
#include "game/scene/MenuScenes.h"

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/SplashScreenUI.h"

namespace Quenlit::Glyphwell::Scene {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using Property = engine::TweenAnimation::Property;

// Expects a panel that covers the canvas, since the look's centres are measured from its
// bottom-left corner. The curtain between levels calls this too, with its own subtitle, so a
// layout change here shows there as well.
void MenuScenes::BuildTitle(engine::Scene& s, GameObject* panel, const MenuLook& look) {
    const ScreenPalette& p = look.palette;
    GameObject* title = Kit::At(s, panel, "Title", look.titleCentre, {1000, 180});
    // The shadow is the same text 8 units lower, created first so that the light copy covers it.
    Kit::Label(Kit::Centred(s, title, "Shadow", {1000, 180}, {0, -8}), "Glyphwell", look.titleSize,
               Color(0, 0, 0, 0.25f));
    Kit::Label(Kit::Centred(s, title, "Text", {1000, 180}), "Glyphwell", look.titleSize, p.textLight);
    Kit::Label(Kit::Centred(s, title, "Subtitle", {1000, 60}, {0, -120}), look.subtitle, p.body, p.gold,
               "medium");

    // A little letter wheel: the game's disc with its tiles, a word traced across them.
    const float r = look.wheelRadius;
    GameObject* wheel = Kit::At(s, panel, "Wheel", look.wheelCentre, {r * 2, r * 2});
    Kit::Ellipse(Kit::Centred(s, wheel, "Shadow", {r * 2 + 20, r * 2 + 20}, {0, -10}), Color(0, 0, 0, 0.18f));
    Kit::Ellipse(Kit::Centred(s, wheel, "Disc", {r * 2, r * 2}), p.paper.withAlpha(0.95f));
    Kit::Ellipse(Kit::Centred(s, wheel, "Ring", {r * 2 - 30, r * 2 - 30}), p.accent.withAlpha(0.33f), 5);
    const int n = static_cast<int>(look.wheelLetters.size());
    for (int i = 0; i < n; ++i) {
        // The first letter stands at the top and the rest follow counter-clockwise. With five
        // letters and a radius of 200, i = 0 gives 90 degrees and (0, 124), i = 1 gives 162
        // degrees and about (-118, 38). An empty string skips the loop, so the division by n never
        // meets zero.
        const float a = (90.0f + 360.0f * float(i) / float(n)) * engine::kDeg2Rad;
        const Vector2 at{r * 0.62f * std::cos(a), r * 0.62f * std::sin(a)};
        const bool lit = i < 3;
        GameObject* tile = Kit::Centred(s, wheel, "Tile", {96, 96}, at);
        Kit::Ellipse(tile, lit ? p.accent : p.paperShade);
        // One byte becomes one tile, so the wheel letters have to be plain ASCII.
        Kit::Label(tile, std::string(1, look.wheelLetters[static_cast<std::size_t>(i)]), 60,
                   lit ? p.textLight : p.ink);
    }
}

// Builds its panel by hand instead of through Kit::FullScreenPanel, so the splash gets a fade but
// no slide.
UI::SplashScreenUI* MenuScenes::BuildSplash(engine::Engine& engine, GameObject* parent,
                                            const MenuLook& look) {
    engine::Scene& s = engine.scene();
    const ScreenPalette& p = look.palette;
    const Vector2 canvas = engine.canvas().referenceResolution();
    GameObject* root = Kit::Stretched(s, parent, "SplashScreen");
    auto* ui = root->addComponent<UI::SplashScreenUI>();
    GameObject* panel = Kit::Stretched(s, root, "Panel");
    // The fade animates this group's alpha, which covers the panel with all its children.
    auto* group = panel->addComponent<engine::ui::CanvasGroup>();
    (void)group;
    engine::TweenAnimation* fade =
        Kit::Animation(panel, Property::CanvasGroupAlpha, {0}, {1}, p.screenSeconds, engine::Ease::OutQuad);
    Kit::Sky(s, panel, p, canvas);
    BuildTitle(s, panel, look);

    GameObject* bar =
        Kit::At(s, panel, "LoadingBar", {canvas.x * 0.5f, look.barY}, {look.barWidth, look.barHeight});
    Kit::Rounded(bar, Color(1, 1, 1, 0.18f), look.barHeight * 0.5f);
    GameObject* fillArea = Kit::Stretched(s, bar, "FillArea");
    GameObject* fill = Kit::Stretched(s, fillArea, "Fill");
    Kit::Rounded(fill, p.gold, look.barHeight * 0.5f);
    auto* slider = bar->addComponent<engine::ui::Slider>();
    slider->setFillRect(fill);
    // The bar only reports progress; the player must not be able to drag it.
    slider->setInteractable(false);
    slider->setValue(0);
    // 70 below the bar's centre: y = 350 with the default barY of 420.
    GameObject* message = Kit::At(s, panel, "LoadingMessage", {canvas.x * 0.5f, look.barY - 70}, {900, 60});
    ui->m_loadingMessageText = Kit::Label(message, look.loadingText, p.caption, p.textLight, "medium");
    ui->m_loadingSlider = slider;
    ui->m_MainPanel = panel;
    ui->m_ShowTween.leading = fade;
    panel->setActive(false);
    return ui;
}

UI::MainMenuUI* MenuScenes::BuildMainMenu(engine::Engine& engine, GameObject* parent, const MenuLook& look) {
    engine::Scene& s = engine.scene();
    const ScreenPalette& p = look.palette;
    const Vector2 canvas = engine.canvas().referenceResolution();
    GameObject* root = Kit::Stretched(s, parent, "MainMenu");
    auto* ui = root->addComponent<UI::MainMenuUI>();
    GameObject* panel = Kit::FullScreenPanel(s, root, *ui, p, canvas);
    BuildTitle(s, panel, look);

    // Kit::Pill and Kit::Centred place by offset from the panel's middle. On a 1080 x 1920 canvas
    // the default play centre (540, 690) becomes (0, -270).
    const Vector2 centre{canvas.x * 0.5f, canvas.y * 0.5f};
    auto* play = Kit::Pill(s, panel, "PlayNowButton", "PLAY", look.playCentre - centre, look.playSize.x,
                           Kit::ButtonStyle::Primary, p, Icon::Play, look.playSize.y);
    const ScreenSounds& sounds = p.sounds;
    // The sound is copied into the listener because the look may be a temporary default argument
    // that is gone once this builder returns. The same holds for the listeners below.
    play->onClick.addListener([ui, click = sounds.clickSound] {
        ui->PlaySound(click);
        ui->OnPlayNowButtonClicked();
    });
    Kit::Primary(root, play);

    auto* daily = Kit::Pill(s, panel, "DailyPuzzleButton", "DAILY PUZZLE", look.dailyCentre - centre,
                            look.dailySize.x, Kit::ButtonStyle::Secondary, p, Icon::Star, look.dailySize.y);
    daily->onClick.addListener([ui, click = sounds.clickSound] {
        ui->PlaySound(click);
        ui->OnDailyButtonClicked();
    });
    // The badge sticks out 20 past the button's right edge and is centred 4 above its top edge:
    // with the default sizes its centre is at (165, 64), so it ends at x = 330 while the button
    // ends at 310.
    GameObject* dailyBadge = Kit::Centred(
        s, &daily->gameObject(), "DailyState", look.dailyBadgeSize,
        {look.dailySize.x * 0.5f - look.dailyBadgeSize.x * 0.5f + 20, look.dailySize.y * 0.5f + 4});
    Kit::Rounded(dailyBadge, p.gold, look.dailyBadgeSize.y * 0.5f);
    ui->m_DailyStateText =
        Kit::Label(Kit::Centred(s, dailyBadge, "Text", look.dailyBadgeSize), "NEW", 26, p.ink);

    GameObject* row =
        Kit::Centred(s, panel, "Buttons", {canvas.x, p.iconButton}, {0, look.buttonRowY - centre.y});
    // The look gives the distance between button centres, the layout wants the space between
    // edges, hence the subtraction. The buttons get no x offset of their own: the layout places
    // the active ones and closes up when one is switched off.
    row->addComponent<Kit::CentreActiveChildren>()->gap = look.buttonGap - p.iconButton;
    auto* settings = Kit::RoundIcon(s, row, "SettingsButton", Icon::Settings, {}, p, "SETTINGS");
    settings->onClick.addListener([ui, open = sounds.openSound] {
        ui->PlaySound(open);
        ui->OnSettingsButtonClicked();
    });
    auto* more = Kit::RoundIcon(s, row, "MoreGamesButton", Icon::Games, {}, p, "MORE GAMES");
    more->onClick.addListener([ui, click = sounds.clickSound] {
        ui->PlaySound(click);
        ui->OnMoreGamesButtonClicked();
    });
    auto* calendar = Kit::RoundIcon(s, row, "CalendarButton", look.calendarIcon, {}, p, "CALENDAR");
    calendar->onClick.addListener([ui, open = sounds.openSound] {
        ui->PlaySound(open);
        ui->OnCalendarButtonClicked();
    });
    ui->m_CalendarButton = calendar;
    auto* facebook = Kit::RoundIcon(s, row, "FacebookButton", Icon::Facebook, {}, p, "FACEBOOK", -1,
                                    p.facebook, p.textLight);
    facebook->onClick.addListener([ui, click = sounds.clickSound] {
        ui->PlaySound(click);
        ui->OnFacebookButtonClicked();
    });
    // This works because RoundIcon puts the disc image on the button's own object; a Pill keeps
    // its face on a child.
    ui->m_FacebookButton = facebook->gameObject().getComponent<engine::ui::Image>();
    if (GameObject* glyph = facebook->gameObject().find("Icon"))
        ui->m_FacebookGlyph = glyph->getComponent<engine::ui::Text>();
    // Both glyphs are handed over as UTF-8 text, ready to be set on the icon's label.
    ui->facebookGlyph = Icon::Text(Icon::Facebook);
    ui->friendsGlyph = Icon::Text(Icon::Friends);
    GameObject* badge = Kit::Centred(s, &facebook->gameObject(), "FacebookBonus", {190, 54}, {0, 100});
    Kit::Rounded(badge, p.gold, 27);
    Kit::Coin(s, badge, 36, {-66, 0}, p);
    ui->m_FacebookBonusAmountText =
        Kit::Label(Kit::Centred(s, badge, "Amount", {140, 54}, {18, 0}), "500 COINS", 28, p.ink);
    ui->m_FacebookBonusPanel = badge;

    // Coin balance, shown while a reward is paid.
    GameObject* balance = Kit::At(s, panel, "CoinBalance", look.balanceCentre, {320, 96});
    // The group is needed by the fade tween below and starts at 0, so the panel is still invisible
    // at the moment it is activated.
    auto* balanceGroup = balance->addComponent<engine::ui::CanvasGroup>();
    balanceGroup->setAlpha(0);
    Kit::Rounded(balance, Color(0, 0, 0, 0.3f), 48);
    Kit::Coin(s, balance, 70, {-112, 0}, p);
    ui->m_BalanceText =
        Kit::Label(Kit::Centred(s, balance, "Amount", {220, 96}, {36, 0}), "0", 52, p.textLight);
    ui->m_CoinBalancePanel = balance;
    ui->m_CoinBalanceShowTween.leading =
        Kit::Animation(balance, Property::CanvasGroupAlpha, {0}, {1}, 0.3, engine::Ease::OutQuad);
    // OutBack runs a little past full size before it settles, which makes the panel pop in beside
    // the plain fade.
    ui->m_CoinBalanceShowTween.companions = {Kit::Animation(balance, Property::LocalScale, {0.6f, 0.6f, 1},
                                                            {1, 1, 1}, 0.3, engine::Ease::OutBack)};
    balance->setActive(false);
    return ui;
}

}  // namespace Quenlit::Glyphwell::Scene
