/*
 * Lets tests work the program's windows without a user. The constructor installs handlers that
 * record message boxes, URLs and modal dialogs: boxes are answered from queued answers, and
 * dialogs are run by scripts keyed by template name. The destructor removes these handlers again.
 * Menu and key input goes through Qt's window-system interface, so it arrives as from a real
 * window system, and every input is sent inside Deliver, which counts widgets deleted while the
 * toolkit still handles it. Most actions end with ProcessPendingMessages, so their posted effects
 * have run before the test checks.
 */
#include "platform/testing/Harness.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <ios>

#include "platform/Hooks.h"
#include "platform/Menu.h"
#include "platform/dde/GlobalMemory.h"
#include "platform/text/Windows1252Case.h"

namespace lampstep {

namespace {

MenuItemState StateOf(const TMenu& menu, int pos) {
    MenuItemState item;
    // These are position-based queries; MF_POPUP marks an item that opens a submenu.
    const UINT state = menu.GetMenuState(static_cast<UINT>(pos), MF_BYPOSITION);
    item.id = menu.GetMenuItemID(pos);
    item.text = menu.GetMenuString(static_cast<UINT>(pos), MF_BYPOSITION);
    item.grayed = (state & MF_GRAYED) != 0;
    item.checked = (state & MF_CHECKED) != 0;
    item.separator = (state & MF_SEPARATOR) != 0;
    item.popup = (state & MF_POPUP) != 0;
    return item;
}

using Delivery = QWindowSystemInterface::SynchronousDelivery;

// Delivers one piece of input while watching every widget: one deleted before the toolkit is
// done with the event counts as a fault.
void Deliver(int& deletedDuringInput, const std::function<void()>& send) {
    bool delivering = true;
    // Only widgets that exist before send is called are watched; ones it creates are not.
    std::vector<QMetaObject::Connection> watches;
    const auto watch = [&](QWidget* widget) {
        watches.push_back(QObject::connect(widget, &QObject::destroyed, [&] {
            // Counts only while delivering, so a deletion after send returns is not a fault.
            if (delivering) ++deletedDuringInput;
        }));
    };
    for (QWidget* top : QApplication::topLevelWidgets()) {
        watch(top);
        for (QWidget* child : top->findChildren<QWidget*>()) watch(child);
    }
    send();
    delivering = false;
    // The handlers capture locals by reference, so they are disconnected before this function
    // returns.
    for (const auto& connection : watches) QObject::disconnect(connection);
}

// The window system's part: the top-level window of `widget` becomes the active one.
void Activate(QWidget* widget) {
    QWidget* top = widget->window();
    if (QWindow* handle = top->windowHandle()) {
        top->activateWindow();
        // Delivery is synchronous: the activation and its focus change have happened when this
        // returns.
        QWindowSystemInterface::handleWindowActivated<Delivery>(handle, Qt::ActiveWindowFocusReason);
    }
}

void SendKey(int& deleted, QWidget* widget, QKeyCombination combination) {
    const auto key = static_cast<int>(combination.key());
    const auto mods = combination.keyboardModifiers();
    QWidget* top = widget->window();
    Deliver(deleted, [&] {
        if (QWindow* handle = top->windowHandle()) {
            // Press and release both go through the window, so shortcuts and mnemonics are handled
            // as for real typing.
            QWindowSystemInterface::handleKeyEvent<Delivery>(handle, QEvent::KeyPress, key, mods);
            QWindowSystemInterface::handleKeyEvent<Delivery>(handle, QEvent::KeyRelease, key, mods);
            return;
        }
        // Never shown: straight to the widget that would have the focus.
        QWidget* target = top->focusWidget() ? top->focusWidget() : top;
        // This path sends only a press, with no release.
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(target, &press);
    });
}

void SendMouse(int& deleted, QWidget* widget, QPoint at, std::initializer_list<QEvent::Type> types) {
    QWidget* top = widget->window();
    QWindow* handle = top->windowHandle();
    // Mouse input needs a window handle, so a widget never shown gets none.
    if (!handle) return;
    // Window-system events use the top-level window's coordinates, so `at` is mapped from the
    // widget to it.
    const QPointF local = widget->mapTo(top, at);
    const QPointF global = widget->mapToGlobal(at);
    Deliver(deleted, [&] {
        for (const QEvent::Type type : types) {
            // Left is held during a press and let go by a release; the button that changes is
            // always Left.
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QWindowSystemInterface::handleMouseEvent<Delivery>(handle, local, global, held, Qt::LeftButton, type);
        }
    });
}

void Click(int& deleted, QWidget* widget, QPoint at) {
    SendMouse(deleted, widget, at, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
}

}  // namespace

// The style is written in hex, so style 36 prints as 0x24; std::dec afterwards keeps later numbers
// in the stream decimal.
void PrintTo(const MessageBoxRequest& box, std::ostream* out) {
    *out << "{owner " << box.owner << ", \"" << box.text << "\", \"" << box.caption << "\", style 0x" << std::hex
         << box.style << std::dec << "}";
}


Harness::Harness() {
    SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        boxes_.push_back(request);
        // Every box is recorded. Queued answers are used in order, one per box, and once they run
        // out the style's default button answers.
        if (answers_.empty()) return DefaultButtonResult(request.style);
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
    SetModalDriver([this](TDialog& dialog) {
        // Posted messages run first, so the dialog has finished setting up before a script sees
        // it.
        ProcessPendingMessages();
        DialogRun run{dialog.TemplateName(), -1, false};
        // Scripts are keyed by the upper-cased template name, so case does not matter; each run
        // takes the oldest script queued for its name.
        auto it = scripts_.find(Windows1252UpperCase(dialog.TemplateName()));
        if (it != scripts_.end() && !it->second.empty() && dialog.IsWindow()) {
            auto script = std::move(it->second.front());
            it->second.pop_front();
            run.scripted = true;
            // The run is recorded before the script starts, so dialogs the script opens are listed
            // after it. An index is kept rather than a reference because those nested runs may
            // reallocate runs_.
            const std::size_t index = runs_.size();
            runs_.push_back(run);
            DialogDriver driver(dialog);
            script(driver);
            ProcessPendingMessages();
            // A dialog the script left running is recorded as cancelled.
            runs_[index].result = dialog.Result() == -1 ? IDCANCEL : dialog.Result();
            return;
        }
        runs_.push_back(run);
        // An unscripted dialog is cancelled at once.
        dialog.CloseWindow(IDCANCEL);
        runs_.back().result = IDCANCEL;
    });
    // Timers fire only when a test advances time through AdvanceTime.
    SetManualTimers(true);
    lampstep::SetTimerCapacity(1 << 30);
    SetUrlOpener([this](const std::string& url) {
        if (urlsRefused_) return false;
        urls_.push_back(url);
        return true;
    });
    lampstep::SetClipboardAvailable(true);
}

Harness::~Harness() {
    // Runs what is still posted while the handlers are in place, then restores the values the
    // constructor set, so the next test starts the same way.
    ProcessPendingMessages();
    SetMessageBoxHandler(nullptr);
    SetModalDriver(nullptr);
    SetUrlOpener(nullptr);
    lampstep::SetTimerCapacity(1 << 30);
    lampstep::SetClipboardAvailable(true);
    SetGlobalAllocRefused(false);
}

void Harness::OnDialog(std::string_view templateName, std::function<void(DialogDriver&)> script) {
    // Several scripts for one name run in order, one for each time that dialog appears.
    scripts_[Windows1252UpperCase(templateName)].push_back(std::move(script));
}

void Harness::RunPending() { ProcessPendingMessages(); }

void Harness::PostCommand(TWindow& window, int id) {
    // The command id travels in wParam, with lParam 0.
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

bool Harness::ChooseMenuItem(TFrameWindow& frame, int id, MenuInput how) {
    HMENU bar = frame.GetMenu();
    auto* barWidget = bar ? qobject_cast<QMenuBar*>(bar->Widget()) : nullptr;
    if (!barWidget || !frame.Widget()) return false;
    // Open each popup first so that the item's state is current, as the user would see it.
    for (int i = 0; i < bar->GetMenuItemCount(); ++i)
        if (bar->GetSubMenu(i)) OpenPopup(frame, i);
    const UINT state = bar->GetMenuState(static_cast<UINT>(id), MF_BYCOMMAND);
    // GetMenuState gives -1 for an id found on no menu; such an item, or a grayed one, is not
    // chosen.
    if (state == static_cast<UINT>(-1) || (state & MF_GRAYED)) return false;

    // Where the item is: on the bar, or in which popup at which place. One action per item.
    int barPos = -1;
    int itemPos = -1;
    // The scan stops after the first bar position that holds the id, on the bar or in its popup;
    // within that popup a later match replaces an earlier one.
    for (int i = 0; i < bar->GetMenuItemCount() && barPos < 0; ++i) {
        if (bar->GetMenuItemID(i) == id) barPos = i;
        if (HMENU popup = bar->GetSubMenu(i))
            for (int j = 0; j < popup->GetMenuItemCount(); ++j)
                if (popup->GetMenuItemID(j) == id) {
                    barPos = i;
                    itemPos = j;
                }
    }
    const QList<QAction*> barActions = barWidget->actions();
    if (barPos < 0 || barPos >= barActions.size()) return false;
    QAction* barAction = barActions[barPos];
    Activate(frame.Widget());
    if (itemPos < 0) {
        // An item on the bar itself is chosen by clicking it.
        Click(deletedDuringInput_, barWidget, barWidget->actionGeometry(barAction).center());
        ProcessPendingMessages();
        return true;
    }
    QMenu* popup = barAction->menu();
    if (!popup || itemPos >= popup->actions().size()) return false;
    QAction* target = popup->actions()[itemPos];
    if (how == MenuInput::Keyboard) {
        // The bar item's mnemonic, such as Alt+F for "&File", opens its popup.
        SendKey(deletedDuringInput_, frame.Widget(), QKeySequence::mnemonic(barAction->text())[0]);
        if (!popup->isVisible()) return false;
        // Presses Down at most once per action plus one, so a target that never becomes active
        // ends in false instead of looping.
        for (qsizetype step = 0; step <= popup->actions().size() && popup->activeAction() != target; ++step)
            SendKey(deletedDuringInput_, popup, QKeyCombination(Qt::Key_Down));
        if (popup->activeAction() != target) return false;
        SendKey(deletedDuringInput_, popup, QKeyCombination(Qt::Key_Return));
    } else {
        Click(deletedDuringInput_, barWidget, barWidget->actionGeometry(barAction).center());
        if (!popup->isVisible()) return false;
        // The click on the bar opened the popup; the item is now clicked at its centre.
        Click(deletedDuringInput_, popup, popup->actionGeometry(target).center());
    }
    // The popup has closed: the window system gives the keyboard back to the frame.
    if (frame.Widget()) Activate(frame.Widget());
    ProcessPendingMessages();
    return true;
}

void Harness::PressKey(TFrameWindow& frame, std::string_view keys) {
    const QKeySequence sequence(QString::fromUtf8(keys.data(), static_cast<qsizetype>(keys.size())));
    if (sequence.isEmpty() || !frame.Widget()) return;
    Activate(frame.Widget());
    // Only the first key of the sequence is sent, to the frame just activated.
    SendKey(deletedDuringInput_, frame.Widget(), sequence[0]);
    ProcessPendingMessages();
}

// x and y are in the window widget's own coordinates.
void Harness::DoubleClick(TWindow& window, int x, int y) {
    QWidget* w = window.Widget();
    if (!w) return;
    Activate(w);
    // The second press within the double-click time is what the toolkit turns into a double click.
    SendMouse(deletedDuringInput_, w, QPoint(x, y),
              {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
               QEvent::MouseButtonRelease});
    ProcessPendingMessages();
}

void Harness::AdvanceTime(unsigned milliseconds) { AdvanceTimers(milliseconds); }

void Harness::SetTimerCapacity(int capacity) { lampstep::SetTimerCapacity(capacity); }

void Harness::SetClipboardAvailable(bool available) { lampstep::SetClipboardAvailable(available); }

void Harness::SetGlobalMemoryRefused(bool refused) { SetGlobalAllocRefused(refused); }

// toStdString gives the clipboard text as UTF-8.
std::string Harness::ClipboardText() const { return QGuiApplication::clipboard()->text().toStdString(); }

}  // namespace lampstep
