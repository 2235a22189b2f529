#pragma once
// The modeless month calendar: it opens at today's month and pages back and forth through the
// months. It only shows; nothing in it changes the program's state. CalendarOpen is set while
// it exists, so that the reading window brings it forward rather than opening another.
#include "dialogs/CalendarPage.h"
#include "engine/ReadingState.h"
#include "platform/Dialog.h"

namespace lampstep {

class TCalendar : public TDialog {
public:
    TCalendar(TWindow* parent, ReadingState& state);

    void SetupWindow() override;
    void CleanupWindow() override;

    CalendarMonth Shown() const { return shown_; }

private:
    void Fill();

    ReadingState& state_;
    CalendarMonth shown_;
};

}  // namespace lampstep
