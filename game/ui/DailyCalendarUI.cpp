/*
 * Pages a month grid over a window of playable days. ShowMonth comes first: it stores the current
 * day and a copy of the state, which later paging reads again. fillMonth then writes the cells
 * and, index for index beside them, _days and _playable, which DayOf and OnCellClicked consult,
 * and it ends by setting the arrows. Paging goes through the same fillMonth and then fades the
 * page in. Hide hands the focus back, while choosing a day closes without that and runs the
 * callback.
 */
#include "game/ui/DailyCalendarUI.h"

#include "engine/Engine.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/FocusNavigator.h"
#include "game/ui/BackButtonHandler.h"

namespace Quenlit::Glyphwell::UI {

namespace {

const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};


// Counts months on one line, so that stepping and comparing cross a year's end: January 2025 is
// 24300, one less is 24299, and 24299 / 12 = 2024 with 24299 % 12 + 1 = 12 gives December 2024.
int monthIndex(int year, int month) {
    return year * 12 + (month - 1);
}

// The oldest day that can still be played today.
DailyDate oldestPlayable(const DailyDate& today) {
    // Serial days step over month ends. With 30 days, 1 March 2025 goes back to 30 January, so
    // paging can span two months.
    return DailyDate::FromSerial(today.serial() - DailyRules::kPastDaysPlayable);
}

}  // namespace

void DailyCalendarUI::Show() {
    // Read before the dialog opens, so that it is what held the focus until then.
    _returnFocus = m_Opener != nullptr ? m_Opener : engine().focus().focused();
    BackButtonHandler::PushToBackButtonStack(this);
    ShowDialog();
}

void DailyCalendarUI::Hide() {
    if (!IsShown()) return;
    HideDialog([this] {
        // Back on the main menu: the focus goes to the button that opened the calendar, not to the
        // menu's primary.
        engine::ui::FocusNavigator& focus = engine().focus();
        if (_returnFocus != nullptr && focus.canFocus(*_returnFocus)) focus.setFocus(_returnFocus);
        _returnFocus = nullptr;
    });
}

void DailyCalendarUI::ShowMonth(const DailyDate& today, const DailyState& state, std::int64_t pastDayCoins) {
    _today = today;
    _state = state;
    _pastDayCoins = pastDayCoins;
    if (m_NoteText != nullptr)
        m_NoteText->setText("Missed a day? Any of the last " + std::to_string(DailyRules::kPastDaysPlayable) +
                            " days plays for " + std::to_string(pastDayCoins) + " coins.");
    fillMonth(today.year, today.month);
}

bool DailyCalendarUI::CanShowPreviousMonth() const {
    const DailyDate oldest = oldestPlayable(_today);
    return monthIndex(oldest.year, oldest.month) < monthIndex(_shownYear, _shownMonth);
}

bool DailyCalendarUI::CanShowNextMonth() const {
    return monthIndex(_shownYear, _shownMonth) < monthIndex(_today.year, _today.month);
}

void DailyCalendarUI::ShowPreviousMonth() {
    if (!CanShowPreviousMonth()) return;
    const int index = monthIndex(_shownYear, _shownMonth) - 1;
    fillMonth(index / 12, index % 12 + 1);
    easeInPage();
}

void DailyCalendarUI::ShowNextMonth() {
    if (!CanShowNextMonth()) return;
    const int index = monthIndex(_shownYear, _shownMonth) + 1;
    fillMonth(index / 12, index % 12 + 1);
    easeInPage();
}

void DailyCalendarUI::easeInPage() {
    // A fade still running from the last press would go on writing the same alpha, so it is killed
    // before a new one starts.
    for (const engine::TweenPtr& t : _pageFades)
        if (t) t->kill();
    _pageFades.clear();
    for (engine::ui::CanvasGroup* group : m_PageGroups) {
        if (group == nullptr) continue;
        group->setAlpha(pageFadeFrom);
        _pageFades.push_back(engine::fadeTo(*group, 1, pageFadeSeconds));
    }
}

void DailyCalendarUI::updateArrows() {
    const DailyDate oldest = oldestPlayable(_today);
    // With every playable day in the current month there is nowhere to go: no arrows at all.
    const bool paging = monthIndex(oldest.year, oldest.month) < monthIndex(_today.year, _today.month);
    const bool previous = CanShowPreviousMonth(), next = CanShowNextMonth();
    for (auto [button, usable] :
         {std::pair{m_PreviousMonthButton, previous}, std::pair{m_NextMonthButton, next}}) {
        if (button == nullptr) continue;
        button->gameObject().setActive(paging);
        button->setInteractable(usable);
    }
    // An arrow pressed from the keyboard that has just run out of months hands the focus to the other
    // one, so Enter pages straight back.
    if (m_PreviousMonthButton == nullptr || m_NextMonthButton == nullptr) return;
    engine::ui::FocusNavigator& focus = engine().focus();
    if (!previous && next && focus.focused() == m_PreviousMonthButton) focus.setFocus(m_NextMonthButton);
    if (!next && previous && focus.focused() == m_NextMonthButton) focus.setFocus(m_PreviousMonthButton);
}

// The month must be 1 to 12, since it indexes kMonths unchecked. The shown month is stored first
// because updateArrows compares it at the end.
void DailyCalendarUI::fillMonth(int year, int month) {
    _shownYear = year;
    _shownMonth = month;
    if (m_MonthText != nullptr)
        m_MonthText->setText(std::string(kMonths[month - 1]) + " " + std::to_string(year));
    const DailyDate first{year, month, 1};
    const int lead = first.weekday();
    const int days = DailyDate::DaysInMonth(year, month);
    // Both lists are reset in full, so a square outside the month keeps no day or playable flag
    // from the page before.
    _days.assign(m_Cells.size(), std::nullopt);
    _playable.assign(m_Cells.size(), false);
    for (std::size_t i = 0; i < m_Cells.size(); ++i) {
        Cell& cell = m_Cells[i];
        // With lead 2, cell 0 gives -1 and is hidden and cell 2 gives the 1st; in a month of 31
        // days cell 32 gives the 31st and cell 33 is hidden again.
        const int dayNumber = static_cast<int>(i) - lead + 1;
        const bool inMonth = dayNumber >= 1 && dayNumber <= days;
        if (cell.root != nullptr) cell.root->setActive(inMonth);
        if (!inMonth) continue;
        const DailyDate day{year, month, dayNumber};
        _days[i] = day;
        const bool isDone = DailyRules::Status(_state, day) == DailyDayStatus::Done;
        _playable[i] = DailyRules::IsPlayable(day, _today);
        // Done wins the colour, but the button follows _playable alone: a finished day inside the
        // window can still be pressed.
        const DayColours& look = isDone ? done : _playable[i] ? playable : outOfReach;
        if (cell.face != nullptr) cell.face->setColor(look.face);
        if (cell.number != nullptr) {
            cell.number->setText(std::to_string(dayNumber));
            cell.number->setColor(look.number);
        }
        if (cell.mark != nullptr) cell.mark->setActive(isDone);
        if (cell.ring != nullptr) cell.ring->gameObject().setActive(day == _today);
        if (cell.button != nullptr) cell.button->setInteractable(_playable[i]);
    }
    updateArrows();
}

// The bound is _days, not m_Cells, because _days is empty until the first ShowMonth.
std::optional<DailyDate> DailyCalendarUI::DayOf(std::size_t cell) const {
    return cell < _days.size() ? _days[cell] : std::nullopt;
}

void DailyCalendarUI::OnCellClicked(std::size_t cell) {
    if (cell >= _days.size() || !_days[cell] || !_playable[cell]) return;
    // Copied out, since the callback may call ShowMonth, which refills _days.
    const DailyDate day = *_days[cell];
    HideDialog();
    if (OnDayChosenCallback) OnDayChosenCallback(day);
}

}  // namespace Quenlit::Glyphwell::UI
