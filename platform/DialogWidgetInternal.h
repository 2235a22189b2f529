#pragma once
// The widget of a TDialog: Escape, Enter and the Close button become the dialog's commands, and
// it keeps the dialog's controls by id.
#ifndef LAMPSTEP_PLATFORM_INTERNAL
#error "platform/DialogWidgetInternal.h is private to the window framework; use the public headers of platform/"
#endif

#include <QDialog>
#include <QHash>
#include <QPointer>

namespace lampstep {

class TDialog;

class DialogWidget : public QDialog {
public:
    DialogWidget(TDialog& owner, QWidget* parent);

    void reject() override;  // Escape: IDCANCEL
    void accept() override;  // Enter on the default button: IDOK

    QHash<int, QPointer<QWidget>> controls;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Command(int id);
    TDialog& owner_;
};

}  // namespace lampstep
