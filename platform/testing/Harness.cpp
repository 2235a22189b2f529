#include "platform/testing/Harness.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>

#include <ios>

#include "platform/Hooks.h"
#include "platform/Menu.h"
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

void PrintTo(const MessageBoxRequest& box, std::ostream* out) {
    *out << "{owner " << box.owner << ", \"" << box.text << "\", \"" << box.caption << "\", style 0x" << std::hex
         << box.style << std::dec << "}";
}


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
