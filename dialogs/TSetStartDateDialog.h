#pragma once
// The modal Plan Start Date dialog: the month and day on which the reading plan starts, chosen
// with arrow buttons and kept as PlanOffset. OK writes the setting only when it changed, and
// then sets SettingsChanged so that the reading window reloads the day.
#include <cstdint>

#include "dialogs/PlanStartDate.h"
#include "engine/ReadingState.h"
#include "platform/Dialog.h"

namespace lampstep {

class TSetStartDateDialog : public TDialog {
public:
    TSetStartDateDialog(TWindow* parent, ReadingState& state);

    void SetupWindow() override;
    void CmOk() override;

protected:
    // The date the arrows have reached (a test may set one that no arrow reaches).
    MonthDay date_;

private:
    void ShowDate();

    ReadingState& state_;
    std::int16_t openingOffset_ = 0;
};

}  // namespace lampstep
