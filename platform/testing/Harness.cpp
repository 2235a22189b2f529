#include "platform/testing/Harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>

#include <algorithm>

#include "platform/DialogInternal.h"
#include "platform/Hooks.h"
#include "platform/Menu.h"
#include "platform/WidgetsInternal.h"
#include "platform/dde/GlobalMemory.h"
#include "platform/text/Windows1252Case.h"

namespace lampstep {

namespace {

MenuItemState StateOf(const TMenu& menu, int pos) {
    MenuItemState item;
    const UINT state = menu.GetMenuState(static_cast<UINT>(pos), MF_BYPOSITION);
    item.id = menu.GetMenuItemID(pos);
    item.text = menu.GetMenuString(static_cast<UINT>(pos), MF_BYPOSITION);
    item.grayed = (state & MF_GRAYED) != 0;
    item.checked = (state & MF_CHECKED) != 0;
    item.separator = (state & MF_SEPARATOR) != 0;
    item.popup = (state & MF_POPUP) != 0;
    return item;
}

}  // namespace

// ---- DialogDriver ----

bool DialogDriver::IsRunning() const { return dialog_.IsWindow() && (!dialog_.IsModal() || dialog_.Result() == -1); }

void DialogDriver::Click(int id) {
    if (auto* b = qobject_cast<QAbstractButton*>(dialog_.Control(id)); b && b->isEnabled()) b->click();
    ProcessPendingMessages();
}

void DialogDriver::SelectListEntry(int id, int index) {
    auto* list = qobject_cast<QListWidget*>(dialog_.Control(id));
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
        if (FromQt(list->item(i)->text()) == text) {
            SelectListEntry(id, i);
            return;
        }
    }
}

void DialogDriver::DoubleClickListEntry(int id, int index) {
    auto* list = qobject_cast<QListWidget*>(dialog_.Control(id));
    if (!list || !list->isEnabled() || index < 0 || index >= list->count()) return;
    SelectListEntry(id, index);
    if (dialog_.IsWindow()) emit list->itemDoubleClicked(list->item(index));
    ProcessPendingMessages();
}

void DialogDriver::Type(int id, std::string_view text) {
    QWidget* control = dialog_.Control(id);
    if (auto* e = qobject_cast<QLineEdit*>(control); e && e->isEnabled() && !e->isReadOnly()) e->setText(ToQt(text));
    if (auto* t = qobject_cast<QTextEdit*>(control); t && t->isEnabled() && !t->isReadOnly()) t->setPlainText(ToQt(text));
    ProcessPendingMessages();
}

void DialogDriver::PressEscape() {
    if (QWidget* w = dialog_.Widget()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    ProcessPendingMessages();
}

void DialogDriver::PressEnter() {
    if (QWidget* w = dialog_.Widget()) {
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    ProcessPendingMessages();
}

void DialogDriver::CloseFromSystemMenu() {
    if (QWidget* w = dialog_.Widget()) w->close();
    ProcessPendingMessages();
}

std::string DialogDriver::Text(int id) const { return dialog_.GetDlgItemText(id); }

bool DialogDriver::IsChecked(int id) const { return dialog_.IsDlgButtonChecked(id) == 1; }

bool DialogDriver::IsEnabled(int id) const {
    QWidget* c = dialog_.Control(id);
    return c && c->isEnabled();
}

bool DialogDriver::IsReadOnly(int id) const {
    QWidget* c = dialog_.Control(id);
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(c)) return t->isReadOnly();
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
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

// ---- Harness ----

Harness::Harness() {
    SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        boxes_.push_back(request);
        if (answers_.empty()) return DefaultButtonResult(request.style);
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
    SetModalDriver([this](TDialog& dialog) {
        ProcessPendingMessages();
        DialogRun run{dialog.TemplateName(), -1, false};
        auto it = scripts_.find(Windows1252UpperCase(dialog.TemplateName()));
        if (it != scripts_.end() && !it->second.empty() && dialog.IsWindow()) {
            auto script = std::move(it->second.front());
            it->second.pop_front();
            run.scripted = true;
            const std::size_t index = runs_.size();
            runs_.push_back(run);
            DialogDriver driver(dialog);
            script(driver);
            ProcessPendingMessages();
            runs_[index].result = dialog.Result() == -1 ? IDCANCEL : dialog.Result();
            return;
        }
        runs_.push_back(run);
        dialog.CloseWindow(IDCANCEL);
        runs_.back().result = IDCANCEL;
    });
    SetManualTimers(true);
    lampstep::SetTimerCapacity(1 << 30);
    SetUrlOpener([this](const std::string& url) {
        urls_.push_back(url);
        return true;
    });
    lampstep::SetClipboardAvailable(true);
}

Harness::~Harness() {
    ProcessPendingMessages();
    SetMessageBoxHandler(nullptr);
    SetModalDriver(nullptr);
    SetUrlOpener(nullptr);
    lampstep::SetTimerCapacity(1 << 30);
    lampstep::SetClipboardAvailable(true);
    SetGlobalAllocRefused(false);
}

void Harness::OnDialog(std::string_view templateName, std::function<void(DialogDriver&)> script) {
    scripts_[Windows1252UpperCase(templateName)].push_back(std::move(script));
}

void Harness::RunPending() { ProcessPendingMessages(); }

void Harness::PostCommand(TWindow& window, int id) {
    PostMessage(&window, WM_COMMAND, static_cast<WPARAM>(id), 0);
    ProcessPendingMessages();
}

std::vector<MenuItemState> Harness::MenuBar(TFrameWindow& frame) const {
    std::vector<MenuItemState> items;
    if (HMENU menu = frame.GetMenu())
        for (int i = 0; i < menu->GetMenuItemCount(); ++i) items.push_back(StateOf(*menu, i));
    return items;
}

std::vector<MenuItemState> Harness::OpenPopup(TFrameWindow& frame, int position) {
    std::vector<MenuItemState> items;
    HMENU bar = frame.GetMenu();
    HMENU popup = bar ? bar->GetSubMenu(position) : nullptr;
    if (!popup) return items;
    // What opening does: the popup announces itself and the enablers run.
    if (auto* menu = qobject_cast<QMenu*>(popup->Widget())) emit menu->aboutToShow();
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) items.push_back(StateOf(*popup, i));
    if (auto* menu = qobject_cast<QMenu*>(popup->Widget())) emit menu->aboutToHide();
    ProcessPendingMessages();
    return items;
}

bool Harness::ChooseMenuItem(TFrameWindow& frame, int id) {
    HMENU bar = frame.GetMenu();
    if (!bar) return false;
    // Open each popup first so that the item's state is current, as the user would see it.
    for (int i = 0; i < bar->GetMenuItemCount(); ++i)
        if (bar->GetSubMenu(i)) OpenPopup(frame, i);
    const UINT state = bar->GetMenuState(static_cast<UINT>(id), MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1) || (state & MF_GRAYED)) return false;
    frame.SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
    ProcessPendingMessages();
    return true;
}

void Harness::PressKey(TFrameWindow& frame, std::string_view keys) {
    const QKeySequence sequence(QString::fromUtf8(keys.data(), static_cast<qsizetype>(keys.size())));
    if (sequence.isEmpty() || !frame.Widget()) return;
    const QKeyCombination combination = sequence[0];
    QWidget* target = frame.Widget()->focusWidget() ? frame.Widget()->focusWidget() : frame.Widget();
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QApplication::sendEvent(target, &press);
    ProcessPendingMessages();
}

void Harness::DoubleClick(TWindow& window, int x, int y) {
    QWidget* w = window.Widget();
    if (!w) return;
    const QPointF at(x, y);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
    ProcessPendingMessages();
}

void Harness::AdvanceTime(unsigned milliseconds) { AdvanceTimers(milliseconds); }

void Harness::SetTimerCapacity(int capacity) { lampstep::SetTimerCapacity(capacity); }

void Harness::SetClipboardAvailable(bool available) { lampstep::SetClipboardAvailable(available); }

void Harness::SetGlobalMemoryRefused(bool refused) { SetGlobalAllocRefused(refused); }

std::string Harness::ClipboardText() const { return QGuiApplication::clipboard()->text().toStdString(); }

}  // namespace lampstep
