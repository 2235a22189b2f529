/*
 * Edits the plan's start as a month and a day, kept in date_ while the arrows step it and turned
 * back into PlanOffset on OK. SetupWindow must run first, because it records the opening offset
 * that OK compares against.
 */
#include "dialogs/TSetStartDateDialog.h"

#include <string>

#include "platform/profile/Profile.h"
#include "resources/ids/PlanStartDate.h"

namespace lampstep {

TSetStartDateDialog::TSetStartDateDialog(TWindow* parent, ReadingState& state)
    : TDialog(parent, ids::PlanStartDate::Template), state_(state) {
    // Builds one handler per arrow: each applies its step function with +1 or -1 to date_ and then
    // redisplays both numbers.
    const auto step = [this](MonthDay (*how)(MonthDay, int), int by) {
        return [this, how, by] {
            date_ = how(date_, by);
            ShowDate();
        };
    };
    Responses().Command(ids::PlanStartDate::MonthDown, step(StepStartMonth, -1));
    Responses().Command(ids::PlanStartDate::MonthUp, step(StepStartMonth, +1));
    Responses().Command(ids::PlanStartDate::DayDown, step(StepStartDay, -1));
    Responses().Command(ids::PlanStartDate::DayUp, step(StepStartDay, +1));
}

void TSetStartDateDialog::SetupWindow() {
    openingOffset_ = state_.settings.PlanOffset;
    state_.SettingsChanged = 0;
    date_ = StartDateFromPlanOffset(openingOffset_);
    ShowDate();
}

void TSetStartDateDialog::ShowDate() {
    SetDlgItemText(ids::PlanStartDate::Month, FormatStartDateNumber(date_.month));
    SetDlgItemText(ids::PlanStartDate::Day, FormatStartDateNumber(date_.day));
}

void TSetStartDateDialog::CmOk() {
    const std::optional<std::int16_t> offset = PlanOffsetFromStartDate(date_);
    if (!offset) {
        MessageBox("That is an invalid date. Please try again.", "Oops... ", MB_OK | MB_ICONINFORMATION);
        return;
    }
    state_.settings.PlanOffset = *offset;
    // PlanOffset is assigned either way; the file write and SettingsChanged happen only for a real
    // change, so OK on an unchanged date leaves the flag at 0.
    if (*offset != openingOffset_) {
        state_.SettingsChanged = 1;
        WritePrivateProfileString(kSettingsSection, kKeyPlanOffset, std::to_string(*offset), state_.SettingsFile());
    }
    TDialog::CmOk();
}

}  // namespace lampstep
