/*
 * Builds two sign-in dialogs as object trees and wires them to their UI components. Each builder
 * stretches a root over the parent, puts the dialog component on it, and only then calls
 * Kit::DialogFrame, which needs that component and returns the panel face the rest is placed on.
 * Positions are offsets from the face's centre, with y upwards. Labels whose text changes later
 * are built empty and their pointers stored in the component, along with the formats, notes and
 * colours to fill them with. Clicks go the other way, from a button through onClick to a handler
 * on the component.
 */
#include "game/scene/SignInScene.h"

#include "game/ui/BrowserSignInDialogUI.h"
#include "game/ui/FacebookCodeDialogUI.h"

namespace Quenlit::Glyphwell::Scene {

using engine::GameObject;
using engine::Vector2;

namespace {

// The listener copies `sound` and `f`, because the look they come from may be a temporary default
// argument that is gone once the builder returns. `ui` is kept as a bare pointer, so the component
// has to live as long as the button does; here both sit under the same dialog root.
template <class F>
void onClick(engine::ui::Button* b, UI::UIBase* ui, const std::string& sound, F f) {
    b->onClick.addListener([ui, sound, f] {
        ui->PlaySound(sound);
        f();
    });
}

// A line of body text across the panel.
engine::ui::Text* Line(engine::Scene& s, GameObject* panel, const std::string& name, const std::string& text,
                       float y, float size, engine::Color colour, const char* font = "medium") {
    // Leaves 50 units free on each side: in the 920-wide code dialog a line is 820 wide. The box
    // is half as tall again as the type, so body text of 44 gets 66.
    const float width = panel->transform().sizeDelta().x - 100;
    return Kit::Label(Kit::Centred(s, panel, name, {width, size * 1.5f}, {0, y}), text, size, colour, font);
}

}  // namespace

UI::FacebookCodeDialogUI* SignInScene::BuildFacebookCodeDialog(engine::Engine& engine, GameObject* parent,
                                                               const SignInLook& look) {
    engine::Scene& s = engine.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = Kit::Stretched(s, parent, "FacebookCodeDialog");
    auto* ui = root->addComponent<UI::FacebookCodeDialogUI>();
    GameObject* face = Kit::DialogFrame(s, root, *ui, look.codeDialogSize, {0, 0}, p);
    Kit::DialogTitle(s, face, look.codeTitle, p);

    Line(s, face, "Visit", look.visitText, look.visitY, p.body, p.inkSoft);
    ui->m_AddressText = Line(s, face, "Address", "", look.addressY, look.addressSize, p.ink, "bold");
    ui->m_BrowserNoteText = Line(s, face, "BrowserNote", "", look.noteY, p.caption, look.noteOpened);
    ui->browserOpenedNote = look.browserOpenedNote;
    ui->browserFailedNote = look.browserFailedNote;
    ui->noteOpenedColour = look.noteOpened;
    ui->noteFailedColour = look.noteFailed;
    Line(s, face, "Enter", look.enterText, look.enterY, p.body, p.inkSoft);

    // Plate, rim and code share one size and centre, and the order of creation stacks them: fill,
    // then a 4-unit outline, then the digits on top. With codeY 60 and a height of 190 the plate
    // covers y from -35 to 155, just under the "Enter" line, whose box ends at 162.
    GameObject* plate = Kit::Centred(s, face, "CodePlate", look.codePlate, {0, look.codeY});
    Kit::Rounded(plate, p.paperShade, p.rowRadius);
    Kit::Rounded(Kit::Centred(s, plate, "Rim", look.codePlate), p.accent.withAlpha(0.5f), p.rowRadius, 4);
    ui->m_UserCodeText =
        Kit::Label(Kit::Centred(s, plate, "UserCode", look.codePlate), "", look.codeSize, p.ink);

    GameObject* timeLeft =
        Kit::Centred(s, face, "TimeLeft", {look.codeDialogSize.x - 100, 60}, {0, look.timeLeftY});
    ui->m_TimeLeftText = Kit::Label(timeLeft, "", p.caption, p.inkSoft, "medium");
    // The clock sits before the line, placed for the line's usual width.
    std::string sample = look.timeLeftFormat;
    // The 3 is the length of "{0}". Only the first placeholder is replaced, and a format without
    // one is measured as it stands.
    if (const auto at = sample.find("{0}"); at != std::string::npos) sample.replace(at, 3, "0:00");
    // The real label is used for measuring, so its own font and size count; it is emptied again
    // afterwards.
    ui->m_TimeLeftText->setText(sample);
    const float lineWidth = ui->m_TimeLeftText->preferredWidth();
    ui->m_TimeLeftText->setText("");
    Kit::IconGlyph(s, timeLeft, Icon::Timer, p.caption * 1.2f, p.inkSoft, {-lineWidth * 0.5f - p.caption, 0});
    ui->timeLeftFormat = look.timeLeftFormat;
    ui->expiredText = look.expiredText;
    ui->codeCopiedToast = look.codeCopiedToast;
    ui->codeNotCopiedToast = look.codeNotCopiedToast;

    auto* copy = Kit::Pill(s, face, "CopyCodeButton", look.copyText, {0, look.copyY}, look.buttonWidth,
                           Kit::ButtonStyle::Secondary, p, Icon::Copy);
    auto* open = Kit::Pill(s, face, "OpenBrowserButton", look.openText, {0, look.openY}, look.buttonWidth,
                           Kit::ButtonStyle::Primary, p, Icon::OpenInNew);
    auto* cancel = Kit::Pill(s, face, "CancelButton", look.cancelText, {0, look.cancelY}, look.buttonWidth,
                             Kit::ButtonStyle::Secondary, p);
    // The lambdas hold only `ui`, so nothing in the listeners refers back to `look`.
    onClick(copy, ui, look.clickSound, [ui] { ui->OnCopyCodeButtonClicked(); });
    onClick(open, ui, look.clickSound, [ui] { ui->OnOpenBrowserButtonClicked(); });
    onClick(cancel, ui, look.clickSound, [ui] { ui->OnCancelButtonClicked(); });
    Kit::Primary(root, cancel);
    Kit::Primary(root, open);
    return ui;
}

UI::BrowserSignInDialogUI* SignInScene::BuildBrowserSignInDialog(engine::Engine& engine, GameObject* parent,
                                                                 const SignInLook& look) {
    engine::Scene& s = engine.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = Kit::Stretched(s, parent, "BrowserSignInDialog");
    auto* ui = root->addComponent<UI::BrowserSignInDialogUI>();
    GameObject* face = Kit::DialogFrame(s, root, *ui, look.browserDialogSize, {0, 0}, p);
    Kit::DialogTitle(s, face, look.browserTitle, p);

    GameObject* badge = Kit::Centred(s, face, "Badge", {look.badgeSize, look.badgeSize}, {0, look.badgeY});
    Kit::Ellipse(badge, p.accent.withAlpha(0.15f));
    Kit::IconGlyph(s, badge, Icon::Globe, look.badgeSize * 0.55f, p.accent);

    // This text is complete from the start, unlike the code dialog's empty labels. It is too long
    // for one line in the 760-wide box, hence the wrapping.
    GameObject* message = Kit::Centred(s, face, "Message", look.browserTextBox, {0, look.browserTextY});
    ui->m_MessageText = Kit::Label(message, look.browserText, p.body, p.ink, "medium");
    ui->m_MessageText->setWrap(true);

    auto* cancel = Kit::Pill(s, face, "CancelButton", look.cancelText, {0, look.browserCancelY},
                             look.cancelWidth, Kit::ButtonStyle::Secondary, p);
    onClick(cancel, ui, look.clickSound, [ui] { ui->OnCancelButtonClicked(); });
    return ui;
}

}  // namespace Quenlit::Glyphwell::Scene
