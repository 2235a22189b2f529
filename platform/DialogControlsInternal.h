#pragma once
// A dialog template's controls as Qt widgets: each kind built by its own function and placed in
// dialog units; and what the control classes and the harness read and set on any kind.
#ifndef LAMPSTEP_PLATFORM_INTERNAL
#error "platform/DialogControlsInternal.h is private to the window framework; use the public headers of platform/"
#endif

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace lampstep {

struct DialogResource;

// A control's command to its dialog: the control's id and the notification code.
using ControlNotify = std::function<void(int id, int notifyCode)>;

// Makes the template's controls on `dialog` in the template's font (or the desktop's when that
// is not installed), sizes the dialog and places it from `placeFrom`'s client area (the screen's
// corner without one), and focuses the first control that takes focus. The controls by id.
QHash<int, QPointer<QWidget>> BuildDialogControls(QWidget& dialog, const DialogResource& resource,
                                                  const ControlNotify& notify, const QWidget* placeFrom);

// The text of any control kind, as GetWindowText gives it / SetWindowText sets it.
QString ControlText(const QWidget* control);
void SetControlText(QWidget* control, const QString& text);

// Programmatic list box changes must not look like the user's: they do not notify.
bool ListNotificationsBlocked(const QWidget* list);
void BlockListNotifications(QWidget* list, bool blocked);

// A list box of the SORT style: what is added goes into its place in the order.
bool IsSortedList(const QWidget* list);

}  // namespace lampstep
