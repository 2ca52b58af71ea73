/*
 * Builds six dialogs as object trees: the message box, settings, the pause menu, the tutorial, the
 * rating request and the list of other games. Each builder makes a root under the given parent and
 * adds the UI component first, because the frame and the listeners need it. It then creates the
 * visible parts, stores pointers to them in the component's fields and returns the component.
 * Later clicks flow back through listeners into the component's methods, so the decisions stay out
 * of the builders. Calls that work on the finished tree, such as ResetData, ShowPanel and Fit,
 * come last.
 */
#include "game/scene/DialogScenes.h"

#include "game/scene/InGameScene.h"

#include <cmath>
#include <cstring>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "game/scene/InGameScene.h"
#include "game/scene/ScreenKit.h"
#include "game/ui/InGameOptionsUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/OtherGamesUI.h"
#include "game/ui/RatingDialogUI.h"
#include "game/ui/SettingsScreenUI.h"
#include "game/ui/ToggleEffects.h"
#include "game/ui/TutorialScreenUI.h"

namespace Quenlit::Glyphwell::Scene {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Wires a button so that a click plays its sound and then runs f, which means the sound is
// requested before f can hide the dialog. f is copied into the listener, but sound is kept as a
// bare pointer, so its characters must outlive the button. ui is kept the same way.
template <class F>
void onClick(engine::ui::Button* b, UI::UIBase* ui, F f, const char* sound) {
    b->onClick.addListener([ui, f, sound] {
        ui->PlaySound(sound);
        f();
    });
}

// A switch: a pill track and a round handle that slides from side to side.
engine::ui::Toggle* Switch(engine::Scene& s, GameObject* parent, const std::string& name, Vector2 offset,
                           const DialogLook& look, UI::ToggleEffects*& effects) {
    // Returns the toggle and hands its ToggleEffects back through the reference parameter. The
    // listener that moves the handle is attached here, so callers add only their own reaction to
    // the change.
    const ScreenPalette& p = look.palette;
    GameObject* o = Kit::Centred(s, parent, name, {150, 80}, offset);
    engine::ui::Image* track = Kit::Rounded(o, look.switchOff, 40, 0, /*catchesTouches=*/true);
    // Off and On are empty markers that give the handle its two resting places. At 35 from the
    // centre the 64-wide handle reaches 67 of the track's 75, leaving the same 8 units at the end
    // as above and below it.
    GameObject* off = Kit::Centred(s, o, "Off", {0, 0}, {-35, 0});
    GameObject* on = Kit::Centred(s, o, "On", {0, 0}, {35, 0});
    GameObject* handle = Kit::Centred(s, o, "Handle", {64, 64}, {-35, 0});
    Kit::Ellipse(Kit::Centred(s, handle, "Shadow", {64, 64}, {0, -3}), Color(0, 0, 0, 0.2f));
    engine::ui::Image* knob = Kit::Ellipse(Kit::Centred(s, handle, "Knob", {64, 64}), p.paper);
    (void)knob;
    auto* toggle = o->addComponent<engine::ui::Toggle>();
    effects = o->addComponent<UI::ToggleEffects>();
    effects->m_toggle = toggle;
    // The effects want an Image for the handle, so it gets an invisible one. The shadow and the
    // knob are its children and travel with it.
    effects->m_handle = handle->addComponent<engine::ui::Image>(Color(0, 0, 0, 0));
    effects->m_OffPosition = &off->transform();
    effects->m_OnPosition = &on->transform();
    effects->m_track = track;
    effects->trackOff = look.switchOff;
    effects->trackOn = p.accent;
    // A local copy of the pointer, so that the listener has no tie to the caller's variable, which
    // in BuildSettings lasts for one pass of a loop.
    UI::ToggleEffects* fx = effects;
    toggle->onValueChanged.addListener([fx](bool) { fx->OnToggleValueChanged(); });
    return toggle;
}

// Page indicators: a dot per page, each with a lit "On" dot inside.
std::vector<GameObject*> Dots(engine::Scene& s, GameObject* parent, int count, Vector2 offset,
                              const ScreenPalette& p) {
    // Returns the outer dots in page order, for the component to match with its pages by position.
    // The row is centred on offset: four dots stand at -66, -22, 22 and 66. Every inner "On" dot
    // is created lit, so the later ShowPanel call has to settle which one stays so.
    std::vector<GameObject*> dots;
    const float gap = 44;
    for (int i = 0; i < count; ++i) {
        GameObject* d = Kit::Centred(s, parent, "PageIndicator", {24, 24},
                                     offset + Vector2{(float(i) - float(count - 1) * 0.5f) * gap, 0});
        Kit::Ellipse(d, p.inkSoft.withAlpha(0.35f));
        Kit::Ellipse(Kit::Centred(s, d, "On", {24, 24}), p.accent);
        dots.push_back(d);
    }
    return dots;
}

// The drawn picture at the top of each tutorial page.
void TutorialPicture(engine::Scene& s, GameObject* page, int index, const ScreenPalette& p) {
    // Picks the drawing by the page's position, not by its title, so reordering the tutorial's
    // pages means reordering these branches too. Index 3 has no branch of its own: it falls to the
    // last one, as would any index above 4.
    GameObject* pic = Kit::Centred(s, page, "Picture", {620, 440}, {0, 170});
    Kit::Rounded(pic, p.skyTop, 36);
    if (index == 0) {
        // A wheel with a word traced across three of its tiles.
        Kit::Ellipse(Kit::Centred(s, pic, "Disc", {360, 360}), p.paper);
        const char* letters = "CATS";
        Vector2 at[4];
        for (int i = 0; i < 4; ++i) {
            // Starts at the top and goes round counterclockwise, since y points up: C at (0, 110),
            // A at (-110, 0), T at (0, -110) and S at (110, 0).
            const float a = (90.0f + 90.0f * float(i)) * engine::kDeg2Rad;
            at[i] = {110 * std::cos(a), 110 * std::sin(a)};
        }
        // Two strokes join C to A and A to T, leaving S untouched. They are made before the tiles
        // so that the tiles lie over their ends.
        for (int i = 0; i < 2; ++i) {
            const Vector2 a = at[i], b = at[i + 1];
            const Vector2 mid = (a + b) * 0.5f, d = b - a;
            // The stroke is a level bar, made as long as the distance between the tiles plus 10 at
            // each end, then turned about its middle. For C to A that is about 156 + 20 long.
            GameObject* seg = Kit::Centred(s, pic, "Trace", {d.length() + 20, 22}, mid);
            // The rotation is given in degrees, so the radians from atan2 are divided by kDeg2Rad;
            // C to A comes out as -135.
            seg->transform().setLocalRotation(std::atan2(d.y, d.x) / engine::kDeg2Rad);
            Kit::Rounded(seg, p.accent.withAlpha(0.85f), 11);
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* tile = Kit::Centred(s, pic, "Tile", {96, 96}, at[i]);
            Kit::Ellipse(tile, i < 3 ? p.accent : p.paperShade);
            Kit::Label(tile, std::string(1, letters[i]), 56, i < 3 ? p.textLight : p.ink);
        }
        Kit::IconGlyph(s, pic, Icon::Gesture, 90, p.gold, {220, -150});
    } else if (index == 1) {
        // Rows of cells, one of them filled.
        const char* word = "CAT";
        // The rows hold 3, 4 and 3 cells. All start at x = -104, so the short rows are centred and
        // the middle one runs one cell further right, to 208. Only the top row is filled, and it
        // has exactly one cell for each letter of the word.
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 3 + row % 2; ++c) {
                GameObject* cell = Kit::Centred(s, pic, "Cell", {92, 92},
                                                {(float(c) - 1.5f) * 104 + 52, 110 - float(row) * 108});
                const bool filled = row == 0;
                Kit::Rounded(cell, filled ? p.paper : Color(1, 1, 1, 0.2f), 16);
                if (filled && c < 3) Kit::Label(cell, std::string(1, word[c]), 58, p.ink);
            }
    } else if (index == 2) {
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? -140.0f : 140.0f;
            GameObject* b =
                Kit::Centred(s, pic, side == 0 ? "HintPicture" : "ShufflePicture", {170, 170}, {x, 20});
            Kit::Ellipse(b, Color(1, 1, 1, 0.15f));
            Kit::Ellipse(Kit::Centred(s, b, "Ring", {170, 170}), Color(1, 1, 1, 0.55f), 5);
            // The pictures are the level's own buttons.
            if (side == 0)
                InGameScene::HintMark(s, b, 96, {0, 0}, p.gold, p.ink);
            else
                InGameScene::ShuffleIcon(s, b, p.textLight);
            // The caption is wider than the 170-unit circle above it, but the two circles stand
            // 280 apart, so the 260-wide captions still leave 20 units between them.
            Kit::Label(Kit::Centred(s, b, "Caption", {260, 50}, {0, -130}), side == 0 ? "HINT" : "SHUFFLE",
                       36, p.textLight);
        }
    } else if (index == 4) {
        // Key caps: a typed word and the keys around it.
        struct Cap {
            // The text also sets its own size: a single letter is drawn at 54, a longer name at 34
            // so that it fits its key.
            const char* label;
            float width;
            Vector2 at;
            bool lit;
        };
        // Positions are the keys' centres, worked out by hand to leave 10 units between
        // neighbours. W ends at -9 + 48 = 39 and ENTER starts at 154 - 105 = 49. Changing a width
        // means moving the keys beside it.
        const Cap caps[] = {
            {"S", 96, {-221, 120}, true},        {"E", 96, {-115, 120}, true},
            {"W", 96, {-9, 120}, true},          {"ENTER", 210, {154, 120}, false},
            {"BACKSPACE", 300, {-80, 0}, false}, {"ESC", 150, {155, 0}, false},
            {"SPACE", 330, {-80, -120}, false},  {"TAB", 150, {170, -120}, false},
        };
        for (const Cap& c : caps) {
            // A dark copy 8 units lower, made before the cap so that just its bottom strip shows
            // and the key seems to have depth.
            GameObject* edge = Kit::Centred(s, pic, "KeyEdge", {c.width, 96}, c.at + Vector2{0, -8});
            Kit::Rounded(edge, Color(0, 0, 0, 0.35f), 18);
            GameObject* cap = Kit::Centred(s, pic, std::string("Key") + c.label, {c.width, 96}, c.at);
            Kit::Rounded(cap, c.lit ? p.accent : p.paper, 18);
            Kit::Label(cap, c.label, std::strlen(c.label) > 1 ? 34 : 54, c.lit ? p.textLight : p.ink);
        }
    } else {
        Kit::IconGlyph(s, pic, Icon::Star, 200, p.gold, {0, 40});
        GameObject* count = Kit::Centred(s, pic, "Count", {220, 70}, {0, -140});
        // Half the height as radius gives fully round ends. The count is a fixed picture and is
        // not tied to the player's progress.
        Kit::Rounded(count, Color(0, 0, 0, 0.3f), 35);
        Kit::Label(count, "3 / 5", 44, p.textLight);
    }
}

GameObject* DialogRoot(engine::Scene& s, GameObject* parent, const std::string& name) {
    return Kit::Stretched(s, parent, name);
}

}  // namespace

// Builds an empty message box: the title, the message and both captions are blank until the
// component is given something to show. One dialog can thus serve many messages.
UI::MessageDialogUI* DialogScenes::BuildMessageDialog(engine::Engine& e, GameObject* parent,
                                                      const DialogLook& look) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = DialogRoot(s, parent, "MessageDialog");
    auto* ui = root->addComponent<UI::MessageDialogUI>();
    GameObject* face = Kit::DialogFrame(s, root, *ui, look.messageSize, {0, 40}, p);
    const Vector2 size = look.messageSize;
    ui->_titleText = Kit::DialogTitle(s, face, "", p);
    GameObject* message = Kit::Centred(s, face, "Message", {size.x - 120, 240}, {0, 20});
    ui->_messageText = Kit::Label(message, "", p.body, p.ink, "medium");
    ui->_messageText->setWrap(true);
    GameObject* row =
        Kit::Centred(s, face, "Buttons", {size.x - 80, p.buttonHeight}, {0, -size.y * 0.5f + 110});
    // Places the buttons that are active around the middle of the row, which is why both pills are
    // given no offset. A message with a single button gets it centred.
    row->addComponent<Kit::CentreActiveChildren>();
    ui->Button1 = Kit::Pill(s, row, "Button1", "", {}, 320, Kit::ButtonStyle::Primary, p);
    // Relies on the child names that Kit::Pill gives its parts; the result is used unchecked, so
    // renaming them there breaks this line and the similar lookups below.
    ui->_button1Text = ui->Button1->gameObject().find("Row/Caption")->getComponent<engine::ui::Text>();
    ui->Button2 = Kit::Pill(s, row, "Button2", "", {}, 320, Kit::ButtonStyle::Secondary, p);
    ui->_button2Text = ui->Button2->gameObject().find("Row/Caption")->getComponent<engine::ui::Text>();
    ui->CloseButton = Kit::CloseButton(s, face, "CloseButton", p);
    onClick(
        ui->Button1, ui, [ui] { ui->OnButton1Clicked(); }, p.sounds.clickSound);
    onClick(
        ui->Button2, ui, [ui] { ui->OnButton2Clicked(); }, p.sounds.clickSound);
    onClick(
        ui->CloseButton, ui, [ui] { ui->OnCloseButtonClicked(); }, p.sounds.closeSound);
    Kit::Primary(root, ui->Button1);  // OK; a question that leaves asks for its second answer
    // Must follow all the assignments above, since it resets a component whose texts and buttons
    // have to be in place.
    ui->ResetData();
    return ui;
}

UI::SettingsScreenUI* DialogScenes::BuildSettings(engine::Engine& e, GameObject* parent,
                                                  const DialogLook& look) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = DialogRoot(s, parent, "SettingsScreen");
    auto* ui = root->addComponent<UI::SettingsScreenUI>();
    const float width = look.settingsWidth;
    // The height follows the buttons shown (FitPanelToColumn): what is built here is its start.
    GameObject* face = Kit::DialogFrame(s, root, *ui, {width, 1340}, {0, 0}, p);
    Kit::DialogTitle(s, face, "SETTINGS", p);
    auto* close = Kit::CloseButton(s, face, "CloseButton", p);
    onClick(
        close, ui, [ui] { ui->Hide(); }, p.sounds.closeSound);

    // One line of the switch table. toggle points at the component's field that receives the
    // finished switch, and handler is the method called on a change, so a new switch needs one
    // more entry here and no new code in the loop.
    struct Row {
        const char* name;
        const char* caption;
        std::uint32_t icon;
        engine::ui::Toggle** toggle;
        void (UI::SettingsScreenUI::*handler)();
    };
    const Row rows[] = {
        {"SoundToggle", "Sounds", Icon::Sound, &ui->m_SoundToggle,
         &UI::SettingsScreenUI::OnSoundsToggleChanged},
        {"MusicToggle", "Music", Icon::Music, &ui->m_MusicToggle,
         &UI::SettingsScreenUI::OnMusicToggleChanged},
        {"NotificationsToggle", "Notifications", Icon::Bell, &ui->m_NotificationsToggle,
         &UI::SettingsScreenUI::OnNotificationsToggleChanged},
        {"WordCardsToggle", "Word cards", Icon::Book, &ui->m_WordCardsToggle,
         &UI::SettingsScreenUI::OnWordCardsToggleChanged},
    };
    // The distance from the panel's top to the centre of the row being built.
    float fromTop = 240;
    for (const Row& r : rows) {
        GameObject* row =
            Kit::TopCentred(s, face, std::string(r.caption) + "Row", {width - 100, p.rowHeight}, fromTop);
        Kit::Rounded(row, p.paperShade.withAlpha(0.6f), p.rowRadius);
        // The 88-wide badge begins 30 units inside the row's left edge: 74 - 44. The switch below
        // likewise ends 35 units inside the right edge: 110 - 75.
        GameObject* badge = Kit::Centred(s, row, "IconBadge", {88, 88}, {-(width - 100) * 0.5f + 74, 0});
        Kit::Ellipse(badge, p.accent.withAlpha(0.15f));
        Kit::IconGlyph(s, badge, r.icon, 54, p.accent);
        Kit::Label(Kit::Centred(s, row, "Caption", {420, p.rowHeight}, {-60, 0}), r.caption, p.body, p.ink,
                   "bold", engine::TextAlignment::MiddleLeft);
        UI::ToggleEffects* fx = nullptr;
        engine::ui::Toggle* t = Switch(s, row, r.name, {(width - 100) * 0.5f - 110, 0}, look, fx);
        *r.toggle = t;
        // Copied out of the table because rows is gone once the builder returns, while the
        // listener runs much later.
        auto handler = r.handler;
        t->onValueChanged.addListener([ui, handler](bool) { (ui->*handler)(); });
        // After the last row this points at the centre of a row that does not exist, and columnTop
        // takes that extra step back. With rows of 100 and gaps of 20, the last centre is 600 and
        // fromTop ends at 720; 720 - 50 - 20 = 650 is the last row's lower edge, and the column
        // begins 60 below it, at 710.
        fromTop += p.rowHeight + p.rowGap;
    }

    // The buttons one under the other below the switches; the panel ends under the last one shown,
    // so it does not keep the Facebook button's room when that button is hidden.
    const float columnTop = fromTop - p.rowHeight * 0.5f - p.rowGap + 60;
    GameObject* column =
        Kit::DialogColumn(s, face, width - 160, columnTop, look.dialogFooter, look.settingsButtonGap);
    struct Btn {
        const char* name;
        const char* caption;
        std::uint32_t icon;
        void (UI::SettingsScreenUI::*handler)();
        const char* sound;
    };
    const Btn buttons[] = {
        {"HowToPlayButton", "HOW TO PLAY", Icon::Help, &UI::SettingsScreenUI::OnHowToPlayButtonClicked,
         p.sounds.openSound},
        {"ShareButton", "SHARE", Icon::Share, &UI::SettingsScreenUI::OnShareButtonClicked,
         p.sounds.clickSound},
        {"PrivacyPolicyButton", "PRIVACY POLICY", Icon::Shield,
         &UI::SettingsScreenUI::OnPrivacyPolicyButtonClicked, p.sounds.clickSound},
    };
    // These buttons need no field in the component, as nothing changes them after the build. The
    // Facebook button is made apart from them because its object and caption are both handed over.
    for (const Btn& b : buttons) {
        auto* button =
            Kit::Pill(s, column, b.name, b.caption, {}, width - 160, Kit::ButtonStyle::Secondary, p, b.icon);
        auto handler = b.handler;
        onClick(
            button, ui, [ui, handler] { (ui->*handler)(); }, b.sound);
    }
    auto* facebook = Kit::Pill(s, column, "FacebookButton", "Login", {}, width - 160,
                               Kit::ButtonStyle::Primary, p, Icon::Facebook);
    // A primary pill in all but colour, so the face is repainted after it is made.
    facebook->gameObject().find("Face")->getComponent<engine::ui::Image>()->setColor(p.facebook);
    // The whole object is kept, not just the button, so that the component can hide it; the
    // caption is kept so that its text can change from "Login".
    ui->m_FacebookButton = &facebook->gameObject();
    ui->m_FacebookButtonText = facebook->gameObject().find("Row/Caption")->getComponent<engine::ui::Text>();
    onClick(
        facebook, ui, [ui] { ui->OnFacebookButtonClicked(); }, p.sounds.clickSound);
    // Has to come after the switch loop, which is what fills m_SoundToggle.
    Kit::Primary(root, ui->m_SoundToggle);
    // Replaces the starting height of 1340 with one that suits the buttons now in the column. It
    // must run after the last pill is added.
    column->getComponent<Kit::FitPanelToColumn>()->Fit();
    return ui;
}

UI::InGameOptionsUI* DialogScenes::BuildInGameOptions(engine::Engine& e, GameObject* parent,
                                                      const DialogLook& look) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = DialogRoot(s, parent, "InGameOptions");
    auto* ui = root->addComponent<UI::InGameOptionsUI>();
    const float width = look.optionsWidth;
    GameObject* face = Kit::DialogFrame(s, root, *ui, {width, 960}, {0, 0}, p);
    Kit::DialogTitle(s, face, "PAUSED", p);
    auto* close = Kit::CloseButton(s, face, "CloseButton", p);
    // Closing the pause menu counts as resuming, so this goes through the same method as the
    // RESUME button and does not merely hide the dialog.
    onClick(
        close, ui, [ui] { ui->OnResumeButtonClicked(); }, p.sounds.closeSound);
    struct Btn {
        const char* name;
        const char* caption;
        std::uint32_t icon;
        Kit::ButtonStyle style;
        void (UI::InGameOptionsUI::*handler)();
        const char* sound;
    };
    // The order here is the order on screen, top to bottom. Exactly one entry should have the
    // Primary style, because the loop below also uses the style to choose the dialog's primary
    // button.
    const Btn buttons[] = {
        {"ResumeButton", "RESUME", Icon::Play, Kit::ButtonStyle::Primary,
         &UI::InGameOptionsUI::OnResumeButtonClicked, p.sounds.clickSound},
        {"ChapterButton", "CHAPTERS", Icon::Chapters, Kit::ButtonStyle::Secondary,
         &UI::InGameOptionsUI::OnChapterButtonClicked, p.sounds.openSound},
        {"SettingsButton", "SETTINGS", Icon::Settings, Kit::ButtonStyle::Secondary,
         &UI::InGameOptionsUI::OnSettingsButtonClicked, p.sounds.openSound},
        {"HomeButton", "HOME", Icon::Home, Kit::ButtonStyle::Secondary,
         &UI::InGameOptionsUI::OnHomeButtonClicked, p.sounds.clickSound},
    };
    // The panel ends as far under HOME as the other dialogs end under their last button.
    GameObject* column =
        Kit::DialogColumn(s, face, width - 180, look.optionsHeader, look.dialogFooter, look.optionsButtonGap);
    for (const Btn& b : buttons) {
        auto* button = Kit::Pill(s, column, b.name, b.caption, {}, width - 180, b.style, p, b.icon);
        auto handler = b.handler;
        onClick(
            button, ui, [ui, handler] { (ui->*handler)(); }, b.sound);
        if (b.style == Kit::ButtonStyle::Primary) Kit::Primary(root, button);  // RESUME
    }
    // As in the settings, the 960 given to the frame is just a start, and the real height is known
    // once all four buttons stand in the column.
    column->getComponent<Kit::FitPanelToColumn>()->Fit();
    return ui;
}

UI::TutorialScreenUI* DialogScenes::BuildTutorial(engine::Engine& e, GameObject* parent,
                                                  const DialogLook& look) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = DialogRoot(s, parent, "TutorialScreen");
    auto* ui = root->addComponent<UI::TutorialScreenUI>();
    const Vector2 size = look.tutorialSize;
    GameObject* face = Kit::DialogFrame(s, root, *ui, size, {0, 0}, p);
    Kit::DialogTitle(s, face, "HOW TO PLAY", p);
    auto* close = Kit::CloseButton(s, face, "CloseButton", p);
    onClick(
        close, ui, [ui] { ui->Hide(); }, p.sounds.closeSound);
    // Counts the pages as they are made. It selects the picture, gives the object its name (index
    // 0 becomes "Page1") and ends as the number of dots, so dots and pages cannot disagree.
    int index = 0;
    for (const DialogLook::Page& page : look.tutorialPages) {
        GameObject* o =
            Kit::Centred(s, face, "Page" + std::to_string(index + 1), {size.x - 80, size.y - 300}, {0, 20});
        TutorialPicture(s, o, index, p);
        // The three parts are stacked by hand inside the page: the picture ends at y = -50, the
        // heading covers -90 to -170 and the text -180 to -380. A taller part would run into its
        // neighbour.
        Kit::Label(Kit::Centred(s, o, "Heading", {size.x - 120, 80}, {0, -130}), page.title, 54, p.ink);
        engine::ui::Text* text = Kit::Label(Kit::Centred(s, o, "Text", {size.x - 160, 200}, {0, -280}),
                                            page.text, p.body, p.inkSoft, "medium");
        text->setWrap(true);
        // Pages are shown by their position in this list, so they must be added in reading order.
        ui->m_Pages.push_back(o);
        ++index;
    }
    ui->m_PageIndicators = Dots(s, face, index, {0, -size.y * 0.5f + 110}, p);
    // The arrows and the dots share one line, 110 units above the panel's bottom edge.
    auto* next =
        Kit::RoundIcon(s, face, "NextButton", Icon::Next, {size.x * 0.5f - 110, -size.y * 0.5f + 110}, p, "",
                       110, p.accent, p.textLight);
    auto* prev =
        Kit::RoundIcon(s, face, "PreviousButton", Icon::Previous,
                       {-size.x * 0.5f + 110, -size.y * 0.5f + 110}, p, "", 110, p.accent, p.textLight);
    onClick(
        next, ui, [ui] { ui->NextPanel(); }, p.sounds.softSound);
    onClick(
        prev, ui, [ui] { ui->PreviousPanel(); }, p.sounds.softSound);
    // The last page ends the tutorial with a button of its own where "next" stood.
    const float finishWidth = look.tutorialFinishWidth;
    // Lines up the right edge with that of the "next" button, whose centre is 110 from the panel's
    // side and whose half width is 55. On a panel 900 wide with a 300-wide button, the centre is
    // 450 - 55 - 150 = 245 and the right edge 395, the same as for "next".
    auto* finish = Kit::Pill(s, face, "FinishButton", look.tutorialFinishText,
                             {size.x * 0.5f - 55 - finishWidth * 0.5f, -size.y * 0.5f + 110}, finishWidth,
                             Kit::ButtonStyle::Primary, p, 0, 110);
    onClick(
        finish, ui, [ui] { ui->Hide(); }, p.sounds.clickSound);
    // The component gets the objects and not the Button parts, since its concern is which of the
    // three to show on a given page.
    ui->m_NextButton = &next->gameObject();
    ui->m_PreviousButton = &prev->gameObject();
    Kit::Primary(root, next);
    ui->m_FinishButton = &finish->gameObject();
    // Opens on the first page. It has to wait until the pages, the dots and all three buttons are
    // stored, as it works on them.
    ui->ShowPanel(0);
    return ui;
}

UI::RatingDialogUI* DialogScenes::BuildRating(engine::Engine& e, GameObject* parent, const DialogLook& look) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = DialogRoot(s, parent, "RatingDialog");
    auto* ui = root->addComponent<UI::RatingDialogUI>();
    const Vector2 size = look.ratingSize;
    GameObject* face = Kit::DialogFrame(s, root, *ui, size, {0, 0}, p);
    // A long question: a size down, so it clears the close button.
    Kit::DialogTitle(s, face, "ENJOYING GLYPHWELL?", p)->setFontSize(p.dialogTitle * 0.8f);
    auto* close = Kit::CloseButton(s, face, "CloseButton", p);
    onClick(
        close, ui, [ui] { ui->Hide(); }, p.sounds.closeSound);
    // Five stars at x = -200 to 200, for decoration only: they have no listeners, and the rating
    // itself starts from the button below.
    for (int i = 0; i < 5; ++i)
        Kit::IconGlyph(s, face, Icon::Star, 86, p.gold, {(float(i) - 2) * 100, 150}, "Star");
    GameObject* message = Kit::Centred(s, face, "Message", {size.x - 120, 160}, {0, -10});
    // The amount is plain text, not read from a setting, so a change of the reward has to be made
    // here as well.
    ui->_messageText = Kit::Label(message, "Rate us and get 200 FREE COINS", p.body, p.ink, "medium");
    ui->_messageText->setWrap(true);
    GameObject* row =
        Kit::Centred(s, face, "Buttons", {size.x - 80, p.buttonHeight}, {0, -size.y * 0.5f + 110});
    row->addComponent<Kit::CentreActiveChildren>();
    auto* now =
        Kit::Pill(s, row, "RateNowButton", "RATE NOW", {}, 340, Kit::ButtonStyle::Primary, p, Icon::Star);
    auto* later = Kit::Pill(s, row, "RateLaterButton", "LATER", {}, 300, Kit::ButtonStyle::Secondary, p);
    // Unlike LATER, this listener does not hide the dialog itself; that is left to the method it
    // calls.
    onClick(
        now, ui, [ui] { ui->OnRateNowButtonClicked(); }, p.sounds.clickSound);
    Kit::Primary(root, now);
    // Nothing gives "later" a callback; in this scene it also closes the dialog.
    onClick(
        later, ui,
        [ui] {
            // The component is told first and hidden second, so its method still runs with the
            // dialog open.
            ui->OnRateLaterButtonClicked();
            ui->Hide();
        },
        p.sounds.clickSound);
    return ui;
}

UI::OtherGamesUI* DialogScenes::BuildOtherGames(engine::Engine& e, GameObject* parent,
                                                const DialogLook& look) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = DialogRoot(s, parent, "OtherGamesScreen");
    auto* ui = root->addComponent<UI::OtherGamesUI>();
    const Vector2 size = look.otherGamesSize;
    GameObject* face = Kit::DialogFrame(s, root, *ui, size, {0, 0}, p);
    Kit::DialogTitle(s, face, "MORE GAMES", p);
    auto* close = Kit::CloseButton(s, face, "CloseButton", p);
    onClick(
        close, ui, [ui] { ui->Hide(); }, p.sounds.closeSound);
    // Handlers and names are matched to look.otherGames by position alone. Reordering the games in
    // the look without reordering both arrays would send a page's download button to another
    // game's method.
    void (UI::OtherGamesUI::*handlers[])() = {&UI::OtherGamesUI::OnMarlowDownloadButtonClicked,
                                              &UI::OtherGamesUI::OnKestrelDownloadButtonClicked,
                                              &UI::OtherGamesUI::OnTansyDownloadButtonClicked};
    const char* names[] = {"DownloadMarlowButton", "DownloadKestrelButton", "DownloadTansyButton"};
    // Stops at the shorter of the two: a fourth game in the look is left out, because the arrays
    // above have three entries, and fewer games simply make fewer pages.
    for (std::size_t i = 0; i < look.otherGames.size() && i < 3; ++i) {
        const DialogLook::Game& g = look.otherGames[i];
        GameObject* page = Kit::Centred(s, face, g.name + "Page", {size.x - 80, size.y - 300}, {0, 20});
        GameObject* icon = Kit::Centred(s, page, "AppIcon", {340, 340}, {0, 200});
        Kit::Rounded(Kit::Centred(s, icon, "Shadow", {340, 340}, {0, -12}), p.shadow, 80);
        Kit::Rounded(icon, g.colour, 80);
        // A faint light patch over the icon's upper half: 150 high and centred 75 up, it spans 0
        // to 150 and stays 20 short of the icon's top edge.
        Kit::Rounded(Kit::Centred(s, icon, "Shine", {300, 150}, {0, 75}), Color(1, 1, 1, 0.12f), 70);
        Kit::IconGlyph(s, icon, g.icon, 200, p.textLight);
        Kit::Label(Kit::Centred(s, page, "Name", {size.x - 120, 90}, {0, -30}), g.name, 64, p.ink);
        engine::ui::Text* tag = Kit::Label(Kit::Centred(s, page, "Tagline", {size.x - 180, 130}, {0, -130}),
                                           g.tagline, p.body, p.inkSoft, "medium");
        tag->setWrap(true);
        auto* download = Kit::Pill(s, page, names[i], "DOWNLOAD", {0, -280}, 460, Kit::ButtonStyle::Primary,
                                   p, Icon::Download);
        // Taken by value for the listener, as handlers is a local array.
        auto handler = handlers[i];
        onClick(
            download, ui, [ui, handler] { (ui->*handler)(); }, p.sounds.clickSound);
        if (i == 0) Kit::Primary(root, download);  // the first page's
        ui->m_Pages.push_back(page);
    }
    // Counts the pages really built and not the games in the look, so with five games listed there
    // are still three dots for three pages.
    ui->m_PageIndicators = Dots(s, face, static_cast<int>(ui->m_Pages.size()), {0, -size.y * 0.5f + 110}, p);
    auto* next =
        Kit::RoundIcon(s, face, "NextButton", Icon::Next, {size.x * 0.5f - 110, -size.y * 0.5f + 110}, p, "",
                       110, p.accent, p.textLight);
    auto* prev =
        Kit::RoundIcon(s, face, "PreviousButton", Icon::Previous,
                       {-size.x * 0.5f + 110, -size.y * 0.5f + 110}, p, "", 110, p.accent, p.textLight);
    onClick(
        next, ui, [ui] { ui->NextPanel(); }, p.sounds.softSound);
    onClick(
        prev, ui, [ui] { ui->PreviousPanel(); }, p.sounds.softSound);
    // Same paging parts as the tutorial, but with no button to finish: this dialog is left through
    // its close button.
    ui->m_NextButton = &next->gameObject();
    ui->m_PreviousButton = &prev->gameObject();
    // Last for the same reason as in the tutorial: pages, dots and arrows must already be stored.
    ui->ShowPanel(0);
    return ui;
}

}  // namespace Quenlit::Glyphwell::Scene
