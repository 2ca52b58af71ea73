// The daily puzzles' calendar: the current month, the days played marked, today ringed, and every day
// that can still be played (today and the 30 before) a button that opens its puzzle. A dialog over
// the main menu; the back key and the close button close it. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Button.h"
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
    std::vector<Cell> m_Cells;
    DayColours done, playable, outOfReach;

    std::function<void(const DailyDate& day)> OnDayChosenCallback;

    void Show() override;
    // Fills the grid with the month of `today`; `pastDayCoins` goes in the note under it.
    void ShowMonth(const DailyDate& today, const DailyState& state, std::int64_t pastDayCoins);
    // The day a cell shows now (none for the squares before the 1st and after the last).
    std::optional<DailyDate> DayOf(std::size_t cell) const;
    // Bound to the cells by the scene.
    void OnCellClicked(std::size_t cell);

    std::string_view typeName() const override { return "DailyCalendarUI"; }

  private:
    std::vector<std::optional<DailyDate>> _days;
    std::vector<bool> _playable;
};

}  // namespace Quenlit::Glyphwell::UI
