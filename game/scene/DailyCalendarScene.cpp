/*
 * Builds the daily calendar dialog once and hands its parts to a DailyCalendarUI component on the
 * dialog's root. Texts start empty, the arrows start hidden and the 42 day squares carry no dates,
 * which leaves the component to set them for the month on show. Clicks go the other way: a button
 * plays its sound and then calls a method of the component. The listeners keep raw pointers to
 * that component, so it must live as long as the buttons, which hang under the same root.
 */
#include "game/scene/DailyCalendarScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/DailyCalendarUI.h"

namespace Quenlit::Glyphwell::Scene {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

constexpr std::uint32_t kCalendarIcon = 0xE935;  // Material Icons "calendar_today"
// Weeks start on Monday, so whatever dates the squares must put Mondays in column 0.
const char* const kWeekdays[] = {"M", "T", "W", "T", "F", "S", "S"};

}  // namespace

UI::DailyCalendarUI* DailyCalendarScene::Build(engine::Engine& engine, GameObject* parent,
                                               const DailyCalendarLook& look) {
    engine::Scene& s = engine.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = Kit::Stretched(s, parent, "DailyCalendar");
    auto* ui = root->addComponent<UI::DailyCalendarUI>();
    GameObject* face = Kit::DialogFrame(s, root, *ui, look.panelSize, {0, 0}, p);
    Kit::DialogTitle(s, face, "DAILY PUZZLES", p);
    auto* close = Kit::CloseButton(s, face, "CloseButton", p);
    // The sound is copied into the listener because look may be the default argument, a temporary
    // that is gone soon after Build returns.
    close->onClick.addListener([ui, sound = p.sounds.closeSound] {
        ui->PlaySound(sound);
        ui->Hide();
    });
    Kit::IconGlyph(s, face, kCalendarIcon, 44, p.accent, {-250, look.monthY}, "MonthIcon");
    ui->m_MonthText =
        Kit::Label(Kit::Centred(s, face, "Month", {500, 70}, {20, look.monthY}), "", p.body, p.ink);
    // The arrows to the month before and back, in the close button's style; shown only while an
    // earlier month holds playable days.
    auto arrow = [&](const char* name, std::uint32_t icon, float x, auto page) {
        // A small round button in the close button's colours; its chevron larger than RoundIcon's
        // share of the circle, since a chevron is a thin glyph.
        GameObject* o = Kit::Centred(s, face, name, {look.arrowSize, look.arrowSize}, {x, look.monthY});
        engine::ui::Image* disc = Kit::Ellipse(o, p.paperShade, 0, /*catchesTouches=*/true);
        Kit::IconGlyph(s, o, icon, look.arrowIconSize, p.accent);
        auto* b = o->addComponent<engine::ui::Button>();
        b->setTargetGraphic(disc);
        Kit::PressFeedback(b);
        b->onClick.addListener([ui, page, sound = p.sounds.clickSound] {
            ui->PlaySound(sound);
            (ui->*page)();
        });
        b->gameObject().setActive(false);
        return b;
    };
    ui->m_PreviousMonthButton =
        arrow("PreviousMonth", Icon::Previous, -look.arrowX, &UI::DailyCalendarUI::ShowPreviousMonth);
    ui->m_NextMonthButton =
        arrow("NextMonth", Icon::Next, look.arrowX, &UI::DailyCalendarUI::ShowNextMonth);

    // With the default sizes a step is 112 + 12 = 124, so columns run from -372 to 372 and the
    // fourth stands on the panel's centre line.
    const float step = look.cell + look.gap;
    const float left = -3 * step;
    for (int c = 0; c < 7; ++c)
        Kit::Label(Kit::Centred(s, face, "Weekday", {look.cell, 50}, {left + c * step, look.weekdayY}),
                   kWeekdays[c], look.weekdaySize, p.inkSoft, "medium");
    GameObject* grid = Kit::Centred(s, face, "Days", {7 * step, 6 * step}, {0, 0});
    // The month's name and the grid are what changes with the page, so they get the groups; the
    // initials, arrows and note stay outside.
    ui->m_PageGroups = {ui->m_MonthText->gameObject().addComponent<engine::ui::CanvasGroup>(),
                        grid->addComponent<engine::ui::CanvasGroup>()};
    // Six weeks are needed at worst: a 31-day month starting on a Sunday uses 6 + 31 = 37 squares,
    // more than five rows hold.
    for (int i = 0; i < 42; ++i) {
        const int row = i / 7, column = i % 7;
        UI::DailyCalendarUI::Cell cell;
        cell.root = Kit::Centred(s, grid, "Day" + std::to_string(i + 1), {look.cell, look.cell},
                                 {left + column * step, look.gridTop - row * step});
        cell.face = Kit::Rounded(cell.root, p.paperShade, look.cell * 0.25f, 0, /*catchesTouches=*/true);
        cell.ring = Kit::Rounded(Kit::Centred(s, cell.root, "Today", {look.cell, look.cell}), p.accent,
                                 look.cell * 0.25f, 6);
        cell.number = Kit::Label(Kit::Centred(s, cell.root, "Number", {look.cell, look.cell}, {0, 6}), "",
                                 look.numberSize, p.ink);
        // Tucks the mark into the lower right corner, 4 units from both edges: 56 - 17 - 4 = 35
        // right and 35 down by default.
        cell.mark = Kit::Centred(
            s, cell.root, "Done", {look.markSize, look.markSize},
            {look.cell * 0.5f - look.markSize * 0.5f - 4, -look.cell * 0.5f + look.markSize * 0.5f + 4});
        Kit::IconGlyph(s, cell.mark, Icon::Check, look.markSize, p.textLight);
        cell.button = cell.root->addComponent<engine::ui::Button>();
        cell.button->setTargetGraphic(cell.face);
        Kit::PressFeedback(cell.button);
        // The click reports the square's place in m_Cells, not a day of the month; squares must
        // therefore be pushed in this same order.
        const std::size_t index = static_cast<std::size_t>(i);
        cell.button->onClick.addListener([ui, index, sound = p.sounds.clickSound] {
            ui->PlaySound(sound);
            ui->OnCellClicked(index);
        });
        ui->m_Cells.push_back(cell);
    }
    // Each pair is the square's face colour, then its number's colour.
    ui->done = {look.doneFace, p.textLight};
    ui->playable = {p.paperShade, p.ink};
    ui->outOfReach = {look.outOfReachFace, p.inkSoft.withAlpha(0.5f)};
    GameObject* note = Kit::Centred(s, face, "Note", {look.panelSize.x - 120, 100}, {0, look.noteY});
    ui->m_NoteText = Kit::Label(note, "", p.caption, p.inkSoft, "medium");
    ui->m_NoteText->setWrap(true);
    return ui;
}

}  // namespace Quenlit::Glyphwell::Scene
