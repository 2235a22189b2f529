#include "platform/DialogWidgetInternal.h"

#include <QCloseEvent>

#include "platform/Dialog.h"
#include "platform/WidgetsInternal.h"

namespace lampstep {

DialogWidget::DialogWidget(TDialog& owner, QWidget* parent) : QDialog(parent), owner_(owner) {}

void DialogWidget::reject() { Command(IDCANCEL); }

void DialogWidget::accept() { Command(IDOK); }

// Closing from the window manager is a request; the dialog decides.
void DialogWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (OwnerOf(this) == &owner_) owner_.SendMessage(WM_CLOSE);
}

// A widget whose dialog has ended (it is deleted later) no longer speaks for it.
void DialogWidget::Command(int id) {
    if (OwnerOf(this) == &owner_) owner_.SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
}

}  // namespace lampstep
