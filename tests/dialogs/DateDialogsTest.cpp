// The month calendar and the Plan Start Date dialog through the real framework, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/TCalendar.h"
#include "dialogs/TSetStartDateDialog.h"
#include "resources/ids/Calendar.h"
#include "resources/ids/PlanStartDate.h"
#include "tests/dialogs/DialogFixture.h"

namespace lampstep {
namespace {

using CalendarTest = DialogFixture;

// The shown month as the user reads it: the caption, then each day's cell index.
struct Shown {
    std::string caption;
    int firstCell;  // the cell of the 1st
    int days;
};

// Reads every cell of the calendar window. Empty cells are skipped, and the first filled one
// becomes firstCell. Each later filled cell must read its distance from firstCell plus one, so a
// skipped or repeated day fails. For January 2000 this means firstCell is 6, cell 36 reads "31",
// and days ends at 31.
Shown Read(TCalendar& calendar) {
    DialogDriver d(calendar);
    Shown shown{d.Text(ids::Calendar::MonthCaption), -1, 0};
    for (std::size_t k = 0; k < ids::Calendar::Cell.size(); ++k) {
        const std::string cell = d.Text(ids::Calendar::Cell[k]);
        if (cell.empty()) continue;
        if (shown.firstCell < 0) shown.firstCell = static_cast<int>(k);
        // Days run on from the 1st without a gap.
        EXPECT_EQ(cell, std::to_string(static_cast<int>(k) - shown.firstCell + 1)) << shown.caption << " cell " << k;
        ++shown.days;
    }
    return shown;
}

// Today is 15 January 2000, since tm_year counts from 1900 and tm_mon counts from zero. The
// calendar is modeless: it is created and shown directly. CalendarOpen is 1 while it is up and 0
// once Escape or the system menu closes it.
TEST_F(CalendarTest, OpensAtTodaysMonthAndPagesAcrossYears) {
    state_.Today.tm_year = 2000 - 1900;
    state_.Today.tm_mon = 0;
    state_.Today.tm_mday = 15;
    TCalendar calendar(nullptr, state_);
    ASSERT_TRUE(calendar.Create());
    calendar.Show(SW_SHOW);
    EXPECT_EQ(state_.CalendarOpen, 1);

    struct Step {
        int button;  // 0: as opened
        const char* caption;
        int firstCell;
        int days;
    };
    const Step steps[] = {
        {0, "January 2000", 6, 31},  // a Saturday with 31 days: all 37 cells
        {ids::Calendar::PreviousMonth, "December 1999", 3, 31},
        {ids::Calendar::NextMonth, "January 2000", 6, 31},
        {ids::Calendar::NextMonth, "February 2000", 2, 29},
        {ids::Calendar::NextMonth, "March 2000", 3, 31},
    };
    DialogDriver d(calendar);
    for (const Step& s : steps) {
        // A button of 0 reads the page without clicking, so the first step checks the month the
        // calendar opens at.
        if (s.button != 0) d.Click(s.button);
        const Shown shown = Read(calendar);
        EXPECT_EQ(shown.caption, s.caption);
        EXPECT_EQ(shown.firstCell, s.firstCell) << s.caption;
        EXPECT_EQ(shown.days, s.days) << s.caption;
    }
    // Nothing is written: the calendar only shows.
    EXPECT_EQ(SettingsText(), "");
    d.PressEscape();
    // Escape destroys the window rather than only hiding it.
    EXPECT_FALSE(calendar.IsWindow());
    EXPECT_EQ(state_.CalendarOpen, 0);

    // A later opening starts again at the current month.
    ASSERT_TRUE(calendar.Create());
    EXPECT_EQ(Read(calendar).caption, "January 2000");
    d.CloseFromSystemMenu();
    EXPECT_EQ(state_.CalendarOpen, 0);
}

// tm_year 0 and tm_mon 1 mean February 1900. Its 1st falls in cell 4, a Thursday, and the page
// still counts 29 days.
TEST_F(CalendarTest, FebruaryOf1900ShowsATwentyNinth) {
    state_.Today.tm_year = 0;
    state_.Today.tm_mon = 1;
    TCalendar calendar(nullptr, state_);
    ASSERT_TRUE(calendar.Create());
    const Shown shown = Read(calendar);
    EXPECT_EQ(shown.caption, "February 1900");
    EXPECT_EQ(shown.firstCell, 4);
    EXPECT_EQ(shown.days, 29);
    calendar.CloseWindow(IDCANCEL);
}

TEST_F(CalendarTest, TopmostSettingPlacesItAboveOtherWindows) {
    // The window must be topmost exactly when the setting is 1.
    for (const std::int16_t topmost : {0, 1}) {
        state_.settings.Topmost = topmost;
        TCalendar calendar(nullptr, state_);
        ASSERT_TRUE(calendar.Create());
        EXPECT_EQ(calendar.IsTopmost(), topmost == 1);
        calendar.CloseWindow(IDCANCEL);
    }
}

using StartDateTest = DialogFixture;

// PlanOffset is a zero-based day of a year with 28 days in February: 0 is 1 January, 58 is 28
// February, 59 is 1 March and 364 is 31 December. Both fields are two characters wide, with
// one-digit numbers padded by a space.
TEST_F(StartDateTest, ShowsThePlanOffsetAsMonthAndDay) {
    struct Case {
        std::int16_t offset;
        const char* month;
        const char* day;
    };
    const Case cases[] = {{0, " 1", " 1"}, {58, " 2", "28"}, {59, " 3", " 1"}, {364, "12", "31"}};
    for (const Case& c : cases) {
        state_.settings.PlanOffset = c.offset;
        TSetStartDateDialog dialog(nullptr, state_);
        harness_.OnDialog(ids::PlanStartDate::Template, [&](DialogDriver& d) {
            EXPECT_EQ(d.Text(ids::PlanStartDate::Month), c.month) << c.offset;
            EXPECT_EQ(d.Text(ids::PlanStartDate::Day), c.day) << c.offset;
            EXPECT_FALSE(d.IsEnabled(ids::PlanStartDate::Month));  // changed only by the arrows
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.Execute(), IDCANCEL);
    }
}

// The dialog opens at 31 March, offset 89 (31 + 28 + 30). Month up clamps the day to April's 30,
// giving 119. Month down to February clamps the day to 28, which stays on the way back to March,
// giving 86. Stepping the day down and up restores 89, so nothing is written and SettingsChanged
// ends at 0. Cancel keeps 89 even though the fields show 29 April.
TEST_F(StartDateTest, OkWritesAChangedDateOnly) {
    struct Case {
        const char* name;
        std::vector<int> clicks;
        int close;
        const char* month;
        const char* day;
        std::int16_t planOffset;
        std::int16_t changed;
        const char* file;
    };
    // Opens at 31 March (89).
    const Case cases[] = {
        {"month up keeps the day in April", {ids::PlanStartDate::MonthUp}, IDOK, " 4", "30", 119, 1,
         "[Lampstep]\r\nPlanOffset=119\r\n"},
        {"day up wraps to the 1st", {ids::PlanStartDate::DayUp}, IDOK, " 3", " 1", 59, 1, "[Lampstep]\r\nPlanOffset=59\r\n"},
        {"month down and back up", {ids::PlanStartDate::MonthDown, ids::PlanStartDate::MonthUp}, IDOK, " 3", "28", 86, 1,
         "[Lampstep]\r\nPlanOffset=86\r\n"},
        {"the date already stored", {ids::PlanStartDate::DayDown, ids::PlanStartDate::DayUp}, IDOK, " 3", "31", 89, 0, ""},
        {"cancelled", {ids::PlanStartDate::MonthUp, ids::PlanStartDate::DayDown}, IDCANCEL, " 4", "29", 89, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first leaves SettingsText showing only what this case wrote.
        std::filesystem::remove(state_.SettingsFile());
        state_.settings.PlanOffset = 89;
        state_.SettingsChanged = 1;  // left over from an earlier dialog: opening clears it
        TSetStartDateDialog dialog(nullptr, state_);
        harness_.OnDialog(ids::PlanStartDate::Template, [&](DialogDriver& d) {
            for (int id : c.clicks) d.Click(id);
            EXPECT_EQ(d.Text(ids::PlanStartDate::Month), c.month);
            EXPECT_EQ(d.Text(ids::PlanStartDate::Day), c.day);
            d.Click(c.close);
        });
        EXPECT_EQ(dialog.Execute(), c.close);
        EXPECT_EQ(state_.settings.PlanOffset, c.planOffset);
        EXPECT_EQ(state_.SettingsChanged, c.changed);
        EXPECT_EQ(SettingsText(), c.file);
    }
    EXPECT_TRUE(harness_.MessageBoxes().empty());
}

// The subclass replaces the date after the base SetupWindow has filled the fields, so OK meets 29
// February. OK then raises the box, and the dialog keeps running until Cancel. PlanOffset stays 0
// and nothing is written.
TEST_F(StartDateTest, AnInvalidDateIsRefusedAndTheDialogStaysOpen) {
    // No arrow reaches 29 February; the check stands behind them all the same.
    class OnLeapDay : public TSetStartDateDialog {
    public:
        using TSetStartDateDialog::TSetStartDateDialog;
        void SetupWindow() override {
            TSetStartDateDialog::SetupWindow();
            date_ = {2, 29};
        }
    };
    OnLeapDay dialog(nullptr, state_);
    harness_.OnDialog(ids::PlanStartDate::Template, [&](DialogDriver& d) {
        d.Click(IDOK);
        EXPECT_TRUE(d.IsRunning());
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    // The caption is expected with its trailing space.
    EXPECT_EQ(harness_.MessageBoxes(),
              (std::vector<MessageBoxRequest>{
                  {&dialog, "That is an invalid date. Please try again.", "Oops... ", MB_OK | MB_ICONINFORMATION}}));
    EXPECT_EQ(state_.settings.PlanOffset, 0);
    EXPECT_EQ(SettingsText(), "");
}

}  // namespace
}  // namespace lampstep
