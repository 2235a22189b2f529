/*
 * Shows one month at a time. shown_ holds the month; each arrow command moves it with
 * PreviousMonth or NextMonth, and Fill redraws the caption and cells from FillCalendarPage.
 * SetupWindow starts at today's month and sets CalendarOpen, and CleanupWindow clears it.
 */
#include "dialogs/TCalendar.h"

#include "resources/ids/Calendar.h"

namespace lampstep {

TCalendar::TCalendar(TWindow* parent, ReadingState& state)
    : TDialog(parent, ids::Calendar::Template), state_(state) {
    Responses().Command(ids::Calendar::PreviousMonth, [this] {
        shown_ = PreviousMonth(shown_);
        Fill();
    });
    Responses().Command(ids::Calendar::NextMonth, [this] {
        shown_ = NextMonth(shown_);
        Fill();
    });
}

void TCalendar::SetupWindow() {
    // tm_mon counts from 0 and tm_year from 1900, so a Today in March 1997 gives month 3, year
    // 1997.
    shown_ = {static_cast<std::int16_t>(state_.Today.tm_mon + 1), static_cast<std::int16_t>(state_.Today.tm_year + 1900)};
    Fill();
    state_.CalendarOpen = 1;
    if (state_.settings.Topmost) SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TCalendar::CleanupWindow() { state_.CalendarOpen = 0; }

void TCalendar::Fill() {
    const CalendarPage page = FillCalendarPage(shown_);
    SetDlgItemText(ids::Calendar::MonthCaption, page.caption);
    // Every cell is rewritten, the empty ones included, so no number from the previous month is
    // left behind.
    for (std::size_t k = 0; k < page.cells.size(); ++k) SetDlgItemText(ids::Calendar::Cell[k], page.cells[k]);
}

}  // namespace lampstep
