#pragma once
// The Qt side of dialogs, shared with the control classes and the test harness.
#ifndef LAMPSTEP_PLATFORM_INTERNAL
#error "platform/DialogInternal.h is private to the window framework; use the public headers of platform/"
#endif

#include <QString>
#include <QWidget>

namespace lampstep {

// The text of any control kind, as GetWindowText gives it / SetWindowText sets it.
QString ControlText(const QWidget* control);
void SetControlText(QWidget* control, const QString& text);

// Programmatic list box changes must not look like the user's: they do not notify.
bool ListNotificationsBlocked(const QWidget* list);
void BlockListNotifications(QWidget* list, bool blocked);

}  // namespace lampstep
