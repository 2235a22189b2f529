/*
 * Implements TDialog on a DialogWidget built from the named dialog resource. Construction looks up
 * the resource and takes its caption. MakeWidget builds the widget and its controls, which report
 * commands back as WM_COMMAND messages carrying the id and notification code. Execute creates the
 * window, shows it application-modal, and then either hands control to the installed modal driver
 * or runs its own event loop until CloseWindow or the widget's destruction ends the run. It then
 * destroys the window and returns the result. Create makes a modeless dialog instead, which
 * CloseWindow destroys at once.
 */
#include "platform/Dialog.h"

#include <algorithm>

#include <QAbstractButton>
#include <QEventLoop>
#include <QLineEdit>
#include <QTextEdit>

#include <utility>

#include "platform/DialogControlsInternal.h"
#include "platform/DialogWidgetInternal.h"
#include "platform/Hooks.h"
#include "platform/Resources.h"
#include "platform/WidgetsInternal.h"

namespace lampstep {

namespace {

// One driver serves the whole process. It starts empty, so Execute runs its own event loop until
// one is installed.
ModalDriver& Driver() {
    static ModalDriver driver;
    return driver;
}

}  // namespace

// Returns the previous driver so that the caller can put it back.
ModalDriver SetModalDriver(ModalDriver driver) { return std::exchange(Driver(), std::move(driver)); }

struct TDialog::Loop {
    QEventLoop loop;
};

TDialog::TDialog(TWindow* parent, std::string_view templateName)
    : TWindow(parent), templateName_(templateName), resource_(FindDialogResource(templateName)) {
    if (resource_) SetCaption(resource_->caption);
}

TDialog::~TDialog() = default;

QWidget* TDialog::MakeWidget(QWidget* /*parentWidget*/) {
    if (!resource_) return nullptr;
    // A dialog is a window of its own, kept in front of its parent's.
    QWidget* parent = GetParent() ? GetParent()->Widget() : nullptr;
    auto* widget = new DialogWidget(*this, parent ? parent->window() : nullptr);
    // Removes the help button from the title bar.
    widget->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Placed from the parent window's client area.
    widget->controls = BuildDialogControls(
        *widget, *resource_, [this](int id, int notifyCode) { ControlCommand(id, notifyCode); }, parent);
    return widget;
}

QWidget* TDialog::Control(int id) const {
    auto* dialog = dynamic_cast<DialogWidget*>(Widget());
    if (!dialog) return nullptr;
    // An id with no control gives null.
    return dialog->controls.value(id).data();
}

void TDialog::ControlCommand(int id, int notifyCode) {
    // The id goes in wParam and the notification code in the high word of lParam.
    SendMessage(WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(0, notifyCode));
}

int TDialog::Execute() {
    // Fails with -1 when there is no resource or the window already exists.
    if (!resource_ || IsWindow()) return -1;
    modal_ = true;
    result_ = -1;
    // running_ is set before Create, so a CloseWindow during creation ends the run before any loop
    // starts, and the check below then skips showing.
    running_ = true;
    if (!TWindow::Create()) {
        running_ = false;
        return -1;
    }
    QWidget* widget = Widget();
    // Should the window go with its parent's while it runs, the run ends as cancelled.
    const QMetaObject::Connection gone = QObject::connect(widget, &QObject::destroyed, [this] {
        if (!running_) return;
        running_ = false;
        result_ = IDCANCEL;
        if (loop_) loop_->loop.exit(IDCANCEL);
    });
    if (running_ && widget) {
        widget->setWindowModality(Qt::ApplicationModal);
        widget->show();
        if (Driver()) {
            // The driver is copied before it is called, so a driver that replaces itself through
            // SetModalDriver does not destroy the callable that is running.
            auto driver = Driver();
            driver(*this);
        } else {
            Loop loop;
            loop_ = &loop;
            // Checked again in case the dialog ended while it was being shown.
            if (running_) loop.loop.exec();
            loop_ = nullptr;
        }
    }
    // The connection is cut before Destroy, so the handler does not run on the window's own
    // destruction.
    QObject::disconnect(gone);
    if (running_) {
        // Nobody ended it: as if cancelled.
        running_ = false;
        result_ = IDCANCEL;
    }
    Destroy(result_);
    modal_ = false;
    return result_;
}

bool TDialog::Create() {
    if (!resource_ || IsWindow()) return false;
    modal_ = false;
    result_ = -1;
    return TWindow::Create();
}

void TDialog::SetClientSize(int width, int height) {
    // Sets a fixed size of at least 1×1, so the user cannot resize the dialog.
    if (QWidget* w = Widget()) w->setFixedSize(std::max(1, width), std::max(1, height));
}

void TDialog::CmOk() { CloseWindow(IDOK); }

void TDialog::CmCancel() { CloseWindow(IDCANCEL); }

void TDialog::CloseWindow(int retValue) {
    // A modal dialog only records the result and leaves the loop, and Execute destroys the window.
    // A close after the run has ended is ignored.
    if (modal_) {
        if (!running_) return;
        result_ = retValue;
        running_ = false;
        if (loop_) loop_->loop.exit(retValue);
        return;
    }
    result_ = retValue;
    Destroy(retValue);
}

void TDialog::DefaultMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // IDOK and IDCANCEL commands close the dialog with that result. WM_CLOSE becomes an IDCANCEL
    // command, so a handler for cancel also sees a close from the title bar.
    if (msg == WM_COMMAND && wParam == IDOK) CmOk();
    else if (msg == WM_COMMAND && wParam == IDCANCEL) CmCancel();
    else if (msg == WM_CLOSE) SendMessage(WM_COMMAND, IDCANCEL, 0);
    else TWindow::DefaultMessage(msg, wParam, lParam);
}

void TDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
    // Every button in the range is set, and only checkId is checked; ids that have no button are
    // skipped.
    for (int id = firstId; id <= lastId; ++id)
        if (auto* b = qobject_cast<QAbstractButton*>(Control(id))) b->setChecked(id == checkId);
}

void TDialog::CheckDlgButton(int id, UINT check) {
    if (auto* b = qobject_cast<QAbstractButton*>(Control(id))) {
        b->setCheckable(true);
        b->setChecked(check != 0);
    }
}

UINT TDialog::IsDlgButtonChecked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(Control(id));
    return b && b->isChecked() ? 1 : 0;
}

void TDialog::SetDlgItemText(int id, std::string_view text) { SetControlText(Control(id), ToQt(text)); }

std::string TDialog::GetDlgItemText(int id) const { return FromQt(ControlText(Control(id))); }

bool TDialog::EnableDlgItem(int id, bool enable) {
    QWidget* c = Control(id);
    if (!c) return false;
    c->setEnabled(enable);
    return true;
}

LRESULT TDialog::SendDlgItemMessage(int id, UINT msg, WPARAM wParam, LPARAM /*lParam*/) {
    QWidget* c = Control(id);
    // Only EM_SETREADONLY is handled, on either kind of edit, and returns 1. Any other message or
    // control returns 0.
    if (msg == EM_SETREADONLY) {
        if (auto* e = qobject_cast<QLineEdit*>(c)) {
            e->setReadOnly(wParam != 0);
            return 1;
        }
        if (auto* t = qobject_cast<QTextEdit*>(c)) {
            t->setReadOnly(wParam != 0);
            return 1;
        }
    }
    return 0;
}

}  // namespace lampstep
