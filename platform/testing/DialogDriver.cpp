/*
 * Drives a TDialog's Qt controls the way a user would. Each action finds the control by id through
 * dialog_.Control, casts it to the Qt type it expects, and acts only when that control exists and
 * is enabled. It then calls ProcessPendingMessages, so whatever the action posted has run before
 * the script looks again. The queries read the same controls without changing them.
 */
#include "platform/testing/DialogDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QKeySequence>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>

#include "platform/DialogWidgetInternal.h"
#include "platform/Hooks.h"
#include "platform/WidgetsInternal.h"

namespace lampstep {


// A modeless dialog runs while its window exists; a modal one also needs its result still at -1,
// the value it has before it is ended.
bool DialogDriver::IsRunning() const { return dialog_.IsWindow() && (!dialog_.IsModal() || dialog_.Result() == -1); }

void DialogDriver::Click(int id) {
    // A control that is not a button, or is disabled, is skipped, but posted messages still run.
    if (auto* b = qobject_cast<QAbstractButton*>(dialog_.Control(id)); b && b->isEnabled()) b->click();
    ProcessPendingMessages();
}

void DialogDriver::SelectListEntry(int id, int index) {
    auto* list = qobject_cast<QListWidget*>(dialog_.Control(id));
    // An index out of range changes nothing, yet posted messages still run.
    if (list && list->isEnabled() && index >= 0 && index < list->count()) {
        // What a click does: the selection moves and the list notifies.
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    ProcessPendingMessages();
}

void DialogDriver::SelectListEntry(int id, std::string_view text) {
    auto* list = qobject_cast<QListWidget*>(dialog_.Control(id));
    if (!list) return;
    for (int i = 0; i < list->count(); ++i) {
        // The first entry whose text matches exactly is taken. With no match nothing happens, and
        // no messages run.
        if (FromQt(list->item(i)->text()) == text) {
            SelectListEntry(id, i);
            return;
        }
    }
}

void DialogDriver::DoubleClickListEntry(int id, int index) {
    auto* list = qobject_cast<QListWidget*>(dialog_.Control(id));
    if (!list || !list->isEnabled() || index < 0 || index >= list->count()) return;
    // Selecting may run the dialog's handlers and close it, so the double click is sent only while
    // the window still exists.
    SelectListEntry(id, index);
    if (dialog_.IsWindow()) emit list->itemDoubleClicked(list->item(index));
    ProcessPendingMessages();
}

void DialogDriver::Type(int id, std::string_view text) {
    QWidget* control = dialog_.Control(id);
    // The whole text is replaced, not appended to; a read-only or disabled edit keeps its text.
    if (auto* e = qobject_cast<QLineEdit*>(control); e && e->isEnabled() && !e->isReadOnly()) e->setText(ToQt(text));
    if (auto* t = qobject_cast<QTextEdit*>(control); t && t->isEnabled() && !t->isReadOnly()) t->setPlainText(ToQt(text));
    ProcessPendingMessages();
}

void DialogDriver::PressKey(std::string_view keys) {
    const QKeySequence sequence(QString::fromUtf8(keys.data(), static_cast<qsizetype>(keys.size())));
    QWidget* w = dialog_.Widget();
    if (sequence.isEmpty() || !w) return;
    // Only the first key of a sequence is used: "Ctrl+A, B" presses Ctrl+A alone.
    const QKeyCombination combination = sequence[0];
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    ProcessPendingMessages();
}

int DialogDriver::FocusedControl() const {
    QWidget* w = dialog_.Widget();
    QWidget* focus = w ? w->focusWidget() : nullptr;
    if (!focus) return -1;
    const auto* widget = dynamic_cast<const DialogWidget*>(w);
    // Looks the focused widget up in the dialog's id-to-widget table; a focused widget that is no
    // registered control gives -1.
    return widget ? widget->controls.key(focus, -1) : -1;
}

void DialogDriver::PressEscape() {
    if (QWidget* w = dialog_.Widget()) {
        // Sent to the dialog itself, not to the focused control, as a press with no release.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    ProcessPendingMessages();
}

void DialogDriver::PressEnter() {
    if (QWidget* w = dialog_.Widget()) {
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Sent to the focused control first, so it can act on Return before the dialog does.
        QApplication::sendEvent(target, &press);
    }
    ProcessPendingMessages();
}

void DialogDriver::CloseFromSystemMenu() {
    // close() sends the same close event a window manager's close would.
    if (QWidget* w = dialog_.Widget()) w->close();
    ProcessPendingMessages();
}

std::string DialogDriver::Text(int id) const { return dialog_.GetDlgItemText(id); }

// Any state but 1 reads as unchecked.
bool DialogDriver::IsChecked(int id) const { return dialog_.IsDlgButtonChecked(id) == 1; }

bool DialogDriver::IsEnabled(int id) const {
    QWidget* c = dialog_.Control(id);
    return c && c->isEnabled();
}

bool DialogDriver::IsReadOnly(int id) const {
    QWidget* c = dialog_.Control(id);
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(c)) return t->isReadOnly();
    // Controls that are not edits are never read-only.
    return false;
}

bool DialogDriver::Exists(int id) const { return dialog_.Control(id) != nullptr; }

std::vector<std::string> DialogDriver::ListEntries(int id) const {
    std::vector<std::string> entries;
    if (auto* list = qobject_cast<QListWidget*>(dialog_.Control(id)))
        for (int i = 0; i < list->count(); ++i) entries.push_back(FromQt(list->item(i)->text()));
    return entries;
}

int DialogDriver::ListSelection(int id) const {
    auto* list = qobject_cast<QListWidget*>(dialog_.Control(id));
    if (!list) return -1;
    const auto selected = list->selectedItems();
    // The row of the first item that selectedItems returns.
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

}  // namespace lampstep
