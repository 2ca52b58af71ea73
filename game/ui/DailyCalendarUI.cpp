#include "game/ui/DailyCalendarUI.h"

#include "game/ui/BackButtonHandler.h"

namespace Quenlit::Glyphwell::UI {

namespace {

const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

}  // namespace

void DailyCalendarUI::Show() {
    BackButtonHandler::PushToBackButtonStack(this);
    ShowDialog();
}

void DailyCalendarUI::ShowMonth(const DailyDate& today, const DailyState& state, std::int64_t pastDayCoins) {
    if (m_MonthText != nullptr)
        m_MonthText->setText(std::string(kMonths[today.month - 1]) + " " + std::to_string(today.year));
    if (m_NoteText != nullptr)
        m_NoteText->setText("Missed a day? Any of the last " + std::to_string(DailyRules::kPastDaysPlayable) +
                            " days plays for " + std::to_string(pastDayCoins) + " coins.");
    const DailyDate first{today.year, today.month, 1};
    const int lead = first.weekday();
    const int days = DailyDate::DaysInMonth(today.year, today.month);
    _days.assign(m_Cells.size(), std::nullopt);
    _playable.assign(m_Cells.size(), false);
    for (std::size_t i = 0; i < m_Cells.size(); ++i) {
        Cell& cell = m_Cells[i];
        const int dayNumber = static_cast<int>(i) - lead + 1;
        const bool inMonth = dayNumber >= 1 && dayNumber <= days;
        if (cell.root != nullptr) cell.root->setActive(inMonth);
        if (!inMonth) continue;
        const DailyDate day{today.year, today.month, dayNumber};
        _days[i] = day;
        const bool isDone = DailyRules::Status(state, day) == DailyDayStatus::Done;
        _playable[i] = DailyRules::IsPlayable(day, today);
        const DayColours& look = isDone ? done : _playable[i] ? playable : outOfReach;
        if (cell.face != nullptr) cell.face->setColor(look.face);
        if (cell.number != nullptr) {
            cell.number->setText(std::to_string(dayNumber));
            cell.number->setColor(look.number);
        }
        if (cell.mark != nullptr) cell.mark->setActive(isDone);
        if (cell.ring != nullptr) cell.ring->gameObject().setActive(day == today);
        if (cell.button != nullptr) cell.button->setInteractable(_playable[i]);
    }
}

std::optional<DailyDate> DailyCalendarUI::DayOf(std::size_t cell) const {
    return cell < _days.size() ? _days[cell] : std::nullopt;
}

void DailyCalendarUI::OnCellClicked(std::size_t cell) {
    if (cell >= _days.size() || !_days[cell] || !_playable[cell]) return;
    const DailyDate day = *_days[cell];
    HideDialog();
    if (OnDayChosenCallback) OnDayChosenCallback(day);
}

}  // namespace Quenlit::Glyphwell::UI
