/*
 * TWindow is the object side of a window whose screen side is a QWidget made by MakeWidget during
 * Create. The object keeps its parent and children, its caption, an optional TScroller and its
 * response table; the widget is held through a QPointer in Impl, so IsWindow turns false once the
 * widget is gone. Destruction runs through Destroy, which cleans up this window and then its
 * contained children and deletes the widget later, or through WidgetGone when Qt deletes the
 * widget; both end in Destroyed, which tells the parent and the destroyed callback. Messages enter
 * through SendMessage, which routes commands and others to the response table and falls back to
 * DefaultMessage.
 */
#include "platform/Window.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <utility>

#include "platform/FrameworkInternal.h"
#include "platform/Hooks.h"
#include "platform/MessageBox.h"
#include "platform/Scroller.h"
#include "platform/Services.h"
#include "platform/WidgetsInternal.h"
#include "platform/WindowWidgetInternal.h"

namespace lampstep {

// goneConnection is kept so it can be cut before the object stops reacting to the widget's
// deletion; destroying keeps Destroy and WidgetGone from running their clean-up twice.
struct TWindow::Impl {
    QPointer<QWidget> widget;
    QMetaObject::Connection goneConnection;
    bool destroying = false;
    std::function<void()> onDestroyed;  // the application watches its main window
};

TWindow::TWindow(TWindow* parent, std::string_view title)
    : title_(title), impl_(std::make_unique<Impl>()) {
    // Joining the parent's children means the parent's Create also creates this window.
    SetParent(parent);
}

TWindow::~TWindow() {
    // Children outlive this object as orphans: their back pointer is cleared so they never call
    // RemoveChild on a dead parent.
    for (TWindow* child : children_) child->parent_ = nullptr;
    if (parent_) parent_->RemoveChild(this);
    // Timer entries hold a raw pointer to this window, so they must go before the object does.
    KillAllTimers(this);
    if (QWidget* w = impl_->widget.data()) {
        // The object goes first: the widget must not call back into it.
        QObject::disconnect(impl_->goneConnection);
        UnbindWidget(*w);
        if (auto* ww = qobject_cast<WindowWidget*>(w)) ww->Detach();
        // A top-level widget is deleted at once by the unique_ptr as the block ends; a child
        // widget is left for its Qt parent to delete.
        if (!w->parentWidget()) {
            std::unique_ptr<QWidget> doomed(w);
        }
    }
}

void TWindow::SetParent(TWindow* parent) {
    if (parent_ == parent) return;
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->AddChild(this);
}

void TWindow::AddChild(TWindow* child) { children_.push_back(child); }

void TWindow::RemoveChild(TWindow* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

QWidget* TWindow::Widget() const { return impl_->widget.data(); }

void TWindow::SetWidget(QWidget* widget) {
    impl_->widget = widget;
    BindWidget(*widget, *this);
    // The lambda captures this, so the connection is cut before the object dies, in the destructor
    // and in Destroy.
    impl_->goneConnection = QObject::connect(widget, &QObject::destroyed, [this] { WidgetGone(); });
}

QWidget* TWindow::MakeWidget(QWidget* parentWidget) {
    return new WindowWidget(*this, parentWidget);
}

bool TWindow::Create() {
    // A second Create on a live window fails without touching it.
    if (IsWindow()) return false;
    QWidget* parentWidget = nullptr;
    // A window with a parent that has a window is its child (frames place their client).
    if (parent_ && parent_->IsWindow() && !StandsApart())
        parentWidget = parent_->Widget();
    QWidget* widget = MakeWidget(parentWidget);
    if (!widget) return false;
    impl_->destroying = false;
    SetWidget(widget);
    widget->setWindowTitle(TitleBarText(ToQt(title_)));
    if (!parentWidget) {
        // Placement and size come from Attr only for a top-level window; CW_USEDEFAULT leaves the
        // placement to the desktop, and a zero or negative size keeps the widget's own.
        if (Attr.X != CW_USEDEFAULT && Attr.Y != CW_USEDEFAULT) widget->move(Attr.X, Attr.Y);
        if (Attr.W != CW_USEDEFAULT && Attr.H != CW_USEDEFAULT && Attr.W > 0 && Attr.H > 0)
            widget->resize(Attr.W, Attr.H);
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, (Attr.ExStyle & WS_EX_TOPMOST) != 0);
    }
    if (auto* ww = qobject_cast<WindowWidget*>(widget))
        ww->SetVerticalBarEnabled((Attr.Style & WS_VSCROLL) != 0);
    // A copy, because a child's Create or ChildCreated may add or remove children.
    const std::vector<TWindow*> children = children_;
    for (TWindow* child : children)
        if (!child->StandsApart() && !child->IsWindow() && child->Create())
            ChildCreated(*child);
    // The page size needs the client area, which exists only now.
    if (scroller_) scroller_->SetPageSize();
    SetupWindow();
    // Reports false when the widget was destroyed during setup.
    return IsWindow();
}

void TWindow::Show(int cmdShow) {
    QWidget* w = Widget();
    if (!w) return;
    switch (cmdShow) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: w->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    // SW_SHOWNORMAL, SW_SHOW and any unknown code simply show the widget.
    default: w->show(); break;
    }
}

// A window being destroyed still exists until its destruction ends, as on Windows: its
// children's clean-up can still ask it for its rectangle.
bool TWindow::IsWindow() const { return !impl_->widget.isNull(); }

void TWindow::Destroy(int /*retValue*/) {
    QWidget* w = impl_->widget.data();
    // A second Destroy, including one from inside CleanupWindow, returns at once.
    if (!w || impl_->destroying) return;
    impl_->destroying = true;
    // As WM_DESTROY: this window first, then its children, while every widget still exists.
    CleanupWindow();
    const std::vector<TWindow*> children = children_;
    for (TWindow* child : children) {
        // Only children whose widgets sit inside this one are destroyed here; a child standing
        // apart as its own top-level window lives on.
        if (child->IsWindow() && child->Widget() && w->isAncestorOf(child->Widget()))
            child->Destroy();
    }
    KillAllTimers(this);
    // Cut before deleteLater, so the widget's deletion does not run WidgetGone and clean up a
    // second time.
    QObject::disconnect(impl_->goneConnection);
    UnbindWidget(*w);
    if (auto* ww = qobject_cast<WindowWidget*>(w)) ww->Detach();
    w->hide();
    // Later: we may be inside one of the widget's own handlers.
    w->deleteLater();
    // Destroyed clears the widget pointer now, so IsWindow is false on return though the widget
    // goes later.
    Destroyed();
}

void TWindow::WidgetGone() {
    // Deleted from outside (with a Qt parent): the window still ends the normal way.
    if (impl_->destroying) return;
    // Runs the same clean-up as Destroy, except that the widget is already being deleted and the
    // children are not visited.
    impl_->destroying = true;
    CleanupWindow();
    KillAllTimers(this);
    Destroyed();
}

void TWindow::Destroyed() {
    // Cleared before the notifications, so the parent and the callback see this window as gone.
    impl_->widget = nullptr;
    impl_->destroying = false;
    if (parent_) parent_->ChildDestroyed(*this);
    if (impl_->onDestroyed) {
        auto notify = impl_->onDestroyed;  // a copy: the callback may replace itself
        notify();
    }
}

void TWindow::CloseWindow(int retValue) {
    // CanClose can refuse, leaving the window as it is.
    if (CanClose()) Destroy(retValue);
}

void TWindow::ChildCreated(TWindow& /*child*/) {}

void TWindow::ChildDestroyed(TWindow& /*child*/) {}

void TWindow::Paint(DeviceContext& /*dc*/, bool /*erase*/, TRect& /*rect*/) {}

int TWindow::MessageBox(std::string_view text, std::string_view caption, unsigned style) const {
    return lampstep::MessageBox(this, text, caption, style);
}

void TWindow::InvalidateRect(bool erase) {
    QWidget* w = Widget();
    if (!w) return;
    // The erase request is recorded only on the framework's widget kind; other widgets just
    // repaint.
    if (auto* ww = qobject_cast<WindowWidget*>(w)) ww->RequestErase(erase);
    // update only schedules a paint, so several invalidations before the next event loop pass give
    // one paint.
    w->update();
}

void TWindow::UpdateWindow() {
    // Paints at once, and only a visible widget.
    if (QWidget* w = Widget(); w && w->isVisible()) w->repaint();
}

TRect TWindow::GetClientRect() const {
    QWidget* w = Widget();
    if (!w) return {};
    QRect r = w->rect();
    if (auto* ww = qobject_cast<WindowWidget*>(w)) r = ww->ClientArea();
    // Only the size counts; the client origin is always 0,0.
    return TRect{0, 0, r.width(), r.height()};
}

TRect TWindow::GetWindowRect() const {
    QWidget* w = Widget();
    if (!w) return {};
    // A top-level window is measured with its frame, a child by its screen position and size: left
    // 100 and width 300 give right 400.
    QRect r = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TWindow::SetFocus() {
    QWidget* w = Widget();
    if (!w) return;
    QWidget* top = w->window();
    // A minimised top-level window is restored and brought forward before the widget takes focus.
    if (top->isMinimized()) top->showNormal();
    top->raise();
    top->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

bool TWindow::IsDestroying() const { return impl_->destroying; }

bool TWindow::HasFocus() const {
    QWidget* w = Widget();
    return w && w->hasFocus();
}

bool TWindow::SetWindowPos(ZOrder insertAfter, int x, int y, int cx, int cy, UINT flags) {
    QWidget* w = Widget();
    if (!w) return false;
    QWidget* top = w->window();
    if (!(flags & SWP_NOZORDER)) {
        const bool wasTop = top->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // HWND_TOP and HWND_BOTTOM keep the topmost state; only HWND_TOPMOST and HWND_NOTOPMOST
        // change it.
        bool wantTop = wasTop;
        if (insertAfter == HWND_TOPMOST) wantTop = true;
        if (insertAfter == HWND_NOTOPMOST) wantTop = false;
        if (wantTop != wasTop) {
            // Changing a window's flags hides it; show it again as it was.
            const bool visible = top->isVisible();
            top->setWindowFlag(Qt::WindowStaysOnTopHint, wantTop);
            if (visible) top->show();
        }
        if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) top->raise();
        if (insertAfter == HWND_BOTTOM) top->lower();
    }
    // Moving and sizing apply to the top-level window, even when called on a child.
    if (!(flags & SWP_NOMOVE)) top->move(x, y);
    if (!(flags & SWP_NOSIZE)) top->resize(cx, cy);
    return true;
}

bool TWindow::IsTopmost() const {
    QWidget* w = Widget();
    return w && w->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The caption as given, whatever the title bar leaves out of it.
std::string TWindow::GetTitle() const { return title_; }

void TWindow::SetCaption(std::string_view title) {
    title_ = std::string(title);
    if (QWidget* w = Widget()) w->setWindowTitle(TitleBarText(ToQt(title_)));
}

void TWindow::SetScroller(std::unique_ptr<TScroller> scroller) {
    scroller_ = std::move(scroller);
    // Without a widget, Create sets the page size later.
    if (scroller_ && IsWindow()) scroller_->SetPageSize();
}

UINT TWindow::SetTimer(UINT timerId, UINT elapseMs) {
    return lampstep::SetTimer(this, timerId, elapseMs);
}

bool TWindow::KillTimer(UINT timerId) { return lampstep::KillTimer(this, timerId); }

namespace {

CommandObserver& Observer() {
    static CommandObserver observer;
    return observer;
}

}  // namespace

CommandObserver SetCommandObserver(CommandObserver observer) {
    return std::exchange(Observer(), std::move(observer));
}

LRESULT TWindow::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        // The observer sees every command, handled or not, before routing, and receives only the
        // id.
        if (Observer()) Observer()(*this, static_cast<int>(wParam));
        // The notification code is the high word of lParam: MAKELPARAM(5, LBN_DBLCLK) gives 2.
        const int notify = HIWORD(static_cast<std::uint32_t>(lParam));
        if (!RouteCommand(wParam, notify)) DefaultMessage(msg, wParam, lParam);
        return 0;
    }
    if (msg == WM_SIZE && scroller_) scroller_->SetPageSize();
    // A resize goes to the response table whether or not it has a handler, and never to
    // DefaultMessage.
    if (msg == WM_SIZE) {
        // The framework's part comes first, so that the handler sees the new page size.
        responses_.DispatchMessage(msg, wParam, lParam);
        return 0;
    }
    // Messages the table does not handle fall through to DefaultMessage.
    if (!responses_.DispatchMessage(msg, wParam, lParam)) DefaultMessage(msg, wParam, lParam);
    return 0;
}

void TWindow::DefaultMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The thumb position is the low word of lParam read as signed 16-bit: 0xFFFF gives -1, which
    // ScrollTo clamps to 0.
    if (msg == WM_VSCROLL && scroller_)
        scroller_->VScroll(wParam, static_cast<std::int16_t>(LOWORD(static_cast<std::uint32_t>(lParam))));
    else if (msg == WM_CLOSE)
        CloseWindow();
}

bool TWindow::RouteCommand(int id, int notifyCode) {
    return responses_.DispatchCommand(id, notifyCode);
}

bool TWindow::RouteEnabler(TCommandEnabler& enabler) {
    return responses_.DispatchEnabler(enabler);
}

bool RouteCommandTo(TWindow& window, int id, int notifyCode) {
    return window.RouteCommand(id, notifyCode);
}

bool RouteEnablerTo(TWindow& window, TCommandEnabler& enabler) {
    return window.RouteEnabler(enabler);
}

void SetDestroyedCallback(TWindow& window, std::function<void()> callback) {
    // Replaces any earlier callback; Destroyed calls a copy of it.
    window.impl_->onDestroyed = std::move(callback);
}

bool PostMessage(TWindow* window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!window || !window->IsWindow()) return false;
    // A QPointer, so a widget deleted before the message runs yields no owner and the message is
    // dropped.
    QPointer<QWidget> target = window->Widget();
    // Counted until it starts to run or is dropped with its window, so that the harness knows
    // when the queue is dry, also while the message's own handler runs a modal dialog.
    struct Pending {
        Pending() { NotePostedMessage(+1); }
        ~Pending() { Taken(); }
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        void Taken() {
            if (queued) NotePostedMessage(-1);
            queued = false;
        }
        bool queued = true;
    };
    // Shared with the queued lambda: when the lambda is destroyed without running, as when its
    // target goes, the last copy's destructor lowers the count.
    auto pending = std::make_shared<Pending>();
    QMetaObject::invokeMethod(
        target.data(),
        [target, msg, wParam, lParam, pending] {
            // The count drops before SendMessage, so a modal loop inside the handler does not see
            // this message as pending.
            pending->Taken();
            if (TWindow* owner = OwnerOf(target.data())) owner->SendMessage(msg, wParam, lParam);
        },
        Qt::QueuedConnection);
    return true;
}

}  // namespace lampstep
