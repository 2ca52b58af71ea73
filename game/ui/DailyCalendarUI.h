// The daily puzzles' calendar: a month, the days played marked, today ringed, and every day that can
// still be played (today and the 30 before) a button that opens its puzzle. It opens on the current
// month; while an earlier month still holds playable days (early in a month, most of the 30 days are in
// the one before), two arrows beside the month's name page back to it and forward again, never to a
// month with no playable day and never past the current one. A dialog over the main menu; the back key
// and the close button close it, and give the keyboard's focus back to what held it when it opened.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/daily/DailyRules.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class DailyCalendarUI : public DialogUI {
  public:
    // One square of the month's grid (7 columns, 6 rows, Monday first).
    struct Cell {
        engine::GameObject* root = nullptr;
        engine::ui::Image* face = nullptr;
        engine::ui::Image* ring = nullptr;  // today
        engine::ui::Text* number = nullptr;
        engine::GameObject* mark = nullptr;  // done
        engine::ui::Button* button = nullptr;
    };
    // How a day looks, by its state (set with the scene).
    struct DayColours {
        engine::Color face, number;
    };

    // Set with the scene.
    engine::ui::Text* m_MonthText = nullptr;
    engine::ui::Text* m_NoteText = nullptr;
    engine::ui::Button* m_PreviousMonthButton = nullptr;
    engine::ui::Button* m_NextMonthButton = nullptr;
    // The month's name and its grid: they ease in again when the arrows change the month.
    std::vector<engine::ui::CanvasGroup*> m_PageGroups;
    float pageFadeFrom = 0.25f;
    double pageFadeSeconds = 0.2;
    // Set by the screen controller: the button that opens the calendar, which gets the focus back
    // when the calendar closes (else what held the focus as it opened).
    engine::ui::Selectable* m_Opener = nullptr;
    std::vector<Cell> m_Cells;
    DayColours done, playable, outOfReach;

    std::function<void(const DailyDate& day)> OnDayChosenCallback;

    void Show() override;
    void Hide() override;
    using UIBase::Hide;
    // Fills the grid with the month of `today`; `pastDayCoins` goes in the note under it.
    void ShowMonth(const DailyDate& today, const DailyState& state, std::int64_t pastDayCoins);
    // The month before or after the one shown, when it holds a playable day (bound to the arrows).
    bool CanShowPreviousMonth() const;
    bool CanShowNextMonth() const;
    void ShowPreviousMonth();
    void ShowNextMonth();
    // The first day of the month shown.
    DailyDate ShownMonth() const { return {_shownYear, _shownMonth, 1}; }
    // The day a cell shows now (none for the squares before the 1st and after the last).
    std::optional<DailyDate> DayOf(std::size_t cell) const;
    // Bound to the cells by the scene.
    void OnCellClicked(std::size_t cell);

    std::string_view typeName() const override { return "DailyCalendarUI"; }

  private:
    void fillMonth(int year, int month);
    void easeInPage();
    void updateArrows();

    DailyDate _today;
    DailyState _state;
    std::int64_t _pastDayCoins = 0;
    int _shownYear = 1970, _shownMonth = 1;
    // What gets the focus back when the calendar closes.
    engine::ui::Selectable* _returnFocus = nullptr;
    std::vector<engine::TweenPtr> _pageFades;
    std::vector<std::optional<DailyDate>> _days;
    std::vector<bool> _playable;
};

}  // namespace Quenlit::Glyphwell::UI
