#include "platform/Window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

#include "platform/MessageBox.h"
#include "platform/Dialog.h"
#include "platform/FrameworkInternal.h"
#include "platform/Scroller.h"
#include "platform/Services.h"
#include "platform/WidgetsInternal.h"
#include "platform/gdi/TDC.h"
#include "platform/text/Windows1252.h"

namespace lampstep {

QString ToQt(std::string_view ansi) { return FromWindows1252(ansi); }

std::string FromQt(const QString& text) {
    if (auto ansi = ToWindows1252(text)) return *ansi;
    // Character by character, so that one foreign character does not lose the rest.
    std::string out;
    for (QChar c : text) {
        auto one = ToWindows1252(QString(c));
        out += one ? *one : std::string("?");
    }
    return out;
}

namespace {
const char* const kOwnerProperty = "lampstepWindow";
}

struct TWindow::Impl {
    QPointer<QWidget> widget;
    QMetaObject::Connection goneConnection;
    bool destroying = false;
    std::function<void()> onDestroyed;  // the application watches its main window
};

void BindWidget(QWidget& widget, TWindow& owner) {
    widget.setProperty(kOwnerProperty, QVariant::fromValue(static_cast<void*>(&owner)));
}

TWindow* OwnerOf(const QWidget* widget) {
    if (!widget) return nullptr;
    return static_cast<TWindow*>(widget->property(kOwnerProperty).value<void*>());
}

// ---- TWindow ----

TWindow::TWindow(TWindow* parent, std::string_view title)
    : title_(title), impl_(std::make_unique<Impl>()) {
    SetParent(parent);
}

TWindow::~TWindow() {
    for (TWindow* child : children_) child->parent_ = nullptr;
    if (parent_) parent_->RemoveChild(this);
    KillAllTimers(this);
    if (QWidget* w = impl_->widget.data()) {
        // The object goes first: the widget must not call back into it.
        QObject::disconnect(impl_->goneConnection);
        w->setProperty(kOwnerProperty, QVariant());
        if (auto* ww = qobject_cast<WindowWidget*>(w)) ww->Detach();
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
    impl_->goneConnection = QObject::connect(widget, &QObject::destroyed, [this] { WidgetGone(); });
}

QWidget* TWindow::MakeWidget(QWidget* parentWidget) {
    return new WindowWidget(*this, parentWidget);
}

bool TWindow::Create() {
    if (IsWindow()) return false;
    QWidget* parentWidget = nullptr;
    // A window with a parent that has a window is its child (frames place their client).
    if (parent_ && parent_->IsWindow() && !dynamic_cast<const TDialog*>(this))
        parentWidget = parent_->Widget();
    QWidget* widget = MakeWidget(parentWidget);
    if (!widget) return false;
    impl_->destroying = false;
    SetWidget(widget);
    widget->setWindowTitle(ToQt(title_));
    if (!parentWidget) {
        if (Attr.X != CW_USEDEFAULT && Attr.Y != CW_USEDEFAULT) widget->move(Attr.X, Attr.Y);
        if (Attr.W != CW_USEDEFAULT && Attr.H != CW_USEDEFAULT && Attr.W > 0 && Attr.H > 0)
            widget->resize(Attr.W, Attr.H);
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, (Attr.ExStyle & WS_EX_TOPMOST) != 0);
    }
    if (auto* ww = qobject_cast<WindowWidget*>(widget))
        ww->SetVerticalBarEnabled((Attr.Style & WS_VSCROLL) != 0);
    const std::vector<TWindow*> children = children_;
    for (TWindow* child : children)
        if (!dynamic_cast<TDialog*>(child) && !child->IsWindow() && child->Create())
            ChildCreated(*child);
    if (scroller_) scroller_->SetPageSize();
    SetupWindow();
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
    default: w->show(); break;
    }
}

// A window being destroyed still exists until its destruction ends, as on Windows: its
// children's clean-up can still ask it for its rectangle.
bool TWindow::IsWindow() const { return !impl_->widget.isNull(); }

void TWindow::Destroy(int /*retValue*/) {
    QWidget* w = impl_->widget.data();
    if (!w || impl_->destroying) return;
    impl_->destroying = true;
    // As WM_DESTROY: this window first, then its children, while every widget still exists.
    CleanupWindow();
    const std::vector<TWindow*> children = children_;
    for (TWindow* child : children) {
        if (child->IsWindow() && child->Widget() && w->isAncestorOf(child->Widget()))
            child->Destroy();
    }
    KillAllTimers(this);
    QObject::disconnect(impl_->goneConnection);
    w->setProperty(kOwnerProperty, QVariant());
    if (auto* ww = qobject_cast<WindowWidget*>(w)) ww->Detach();
    w->hide();
    // Later: we may be inside one of the widget's own handlers.
    w->deleteLater();
    Destroyed();
}

void TWindow::WidgetGone() {
    // Deleted from outside (with a Qt parent): the window still ends the normal way.
    if (impl_->destroying) return;
    impl_->destroying = true;
    CleanupWindow();
    KillAllTimers(this);
    Destroyed();
}

void TWindow::Destroyed() {
    impl_->widget = nullptr;
    impl_->destroying = false;
    if (parent_) parent_->ChildDestroyed(*this);
    if (impl_->onDestroyed) {
        auto notify = impl_->onDestroyed;  // a copy: the callback may replace itself
        notify();
    }
}

void TWindow::CloseWindow(int retValue) {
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
    if (auto* ww = qobject_cast<WindowWidget*>(w)) ww->RequestErase(erase);
    w->update();
}

void TWindow::UpdateWindow() {
    if (QWidget* w = Widget(); w && w->isVisible()) w->repaint();
}

TRect TWindow::GetClientRect() const {
    QWidget* w = Widget();
    if (!w) return {};
    QRect r = w->rect();
    if (auto* ww = qobject_cast<WindowWidget*>(w)) r = ww->ClientArea();
    return TRect{0, 0, r.width(), r.height()};
}

TRect TWindow::GetWindowRect() const {
    QWidget* w = Widget();
    if (!w) return {};
    QRect r = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TWindow::SetFocus() {
    QWidget* w = Widget();
    if (!w) return;
    QWidget* top = w->window();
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
    if (!(flags & SWP_NOMOVE)) top->move(x, y);
    if (!(flags & SWP_NOSIZE)) top->resize(cx, cy);
    return true;
}

bool TWindow::IsTopmost() const {
    QWidget* w = Widget();
    return w && w->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

std::string TWindow::GetTitle() const {
    if (QWidget* w = Widget(); w && w->isWindow()) return FromQt(w->windowTitle());
    return title_;
}

void TWindow::SetCaption(std::string_view title) {
    title_ = std::string(title);
    if (QWidget* w = Widget()) w->setWindowTitle(ToQt(title_));
}

void TWindow::SetScroller(std::unique_ptr<TScroller> scroller) {
    scroller_ = std::move(scroller);
    if (scroller_ && IsWindow()) scroller_->SetPageSize();
}

UINT TWindow::SetTimer(UINT timerId, UINT elapseMs) {
    return lampstep::SetTimer(this, timerId, elapseMs);
}

bool TWindow::KillTimer(UINT timerId) { return lampstep::KillTimer(this, timerId); }

LRESULT TWindow::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        const int notify = HIWORD(static_cast<std::uint32_t>(lParam));
        if (!RouteCommand(wParam, notify)) DefaultMessage(msg, wParam, lParam);
        return 0;
    }
    if (msg == WM_SIZE && scroller_) scroller_->SetPageSize();
    if (msg == WM_SIZE) {
        // The framework's part comes first, so that the handler sees the new page size.
        responses_.DispatchMessage(msg, wParam, lParam);
        return 0;
    }
    if (!responses_.DispatchMessage(msg, wParam, lParam)) DefaultMessage(msg, wParam, lParam);
    return 0;
}

void TWindow::DefaultMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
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
    window.impl_->onDestroyed = std::move(callback);
}

bool PostMessage(TWindow* window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!window || !window->IsWindow()) return false;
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
    auto pending = std::make_shared<Pending>();
    QMetaObject::invokeMethod(
        target.data(),
        [target, msg, wParam, lParam, pending] {
            pending->Taken();
            if (TWindow* owner = OwnerOf(target.data())) owner->SendMessage(msg, wParam, lParam);
        },
        Qt::QueuedConnection);
    return true;
}

// ---- WindowWidget ----

WindowWidget::WindowWidget(TWindow& owner, QWidget* parent) : QWidget(parent), owner_(&owner) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
}

WindowWidget::~WindowWidget() = default;

void WindowWidget::SetVerticalBarEnabled(bool on) {
    if (!on) {
        if (vbar_) vbar_->hide();
        return;
    }
    if (vbar_) return;
    vbar_ = new QScrollBar(Qt::Vertical, this);
    vbar_->hide();
    connect(vbar_, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (syncing_ || !owner_) return;
        int code = SB_ENDSCROLL;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: return;
        }
        const int pos = vbar_->sliderPosition();
        owner_->SendMessage(WM_VSCROLL, static_cast<WPARAM>(code), MAKELPARAM(pos, 0));
        // The scroller decides where we are, not the bar.
        if (owner_ && owner_->GetScroller())
            vbar_->setSliderPosition(static_cast<int>(owner_->GetScroller()->YPos()));
    });
    connect(vbar_, &QAbstractSlider::sliderReleased, this, [this] {
        if (!owner_) return;
        owner_->SendMessage(WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(vbar_->sliderPosition(), 0));
    });
}

QRect WindowWidget::ClientArea() const {
    QRect r = rect();
    if (vbar_ && vbar_->isVisible()) r.setWidth(std::max(0, r.width() - vbar_->width()));
    return r;
}

void WindowWidget::SyncScrollBar() {
    if (!vbar_ || !owner_) return;
    TScroller* s = owner_->GetScroller();
    const bool show = s && s->YRange() > 0;
    syncing_ = true;
    if (s) {
        vbar_->setRange(0, static_cast<int>(s->YRange()));
        vbar_->setPageStep(s->YPage());
        vbar_->setSingleStep(1);
        vbar_->setValue(static_cast<int>(s->YPos()));
    }
    syncing_ = false;
    if (show != vbar_->isVisible()) {
        const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        vbar_->setGeometry(this->width() - width, 0, width, height());
        vbar_->setVisible(show);
        // The client area changed, as when Windows shows or hides a scroll bar.
        const QRect area = ClientArea();
        PostMessage(owner_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(area.width(), area.height()));
    }
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    if (!owner_) return;
    QPainter painter(this);
    const QRect area = ClientArea();
    painter.setClipRect(area);
    painter.setFont(font());
    QRect dirty = event->rect().intersected(area);
    if (TScroller* s = owner_->GetScroller()) {
        const int dx = static_cast<int>(s->XPos() * s->XUnit());
        const int dy = static_cast<int>(s->YPos() * s->YUnit());
        painter.translate(-dx, -dy);
        dirty.translate(dx, dy);
    }
    TRect rect{dirty.left(), dirty.top(), dirty.left() + dirty.width(), dirty.top() + dirty.height()};
    const bool erase = erase_;
    erase_ = false;
    TDC dc(painter);
    owner_->Paint(dc, erase, rect);
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (vbar_) {
        const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        vbar_->setGeometry(this->width() - width, 0, width, height());
    }
    erase_ = true;
    if (!owner_) return;
    const QRect area = ClientArea();
    owner_->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(area.width(), area.height()));
    SyncScrollBar();
}

// The wheel scrolls as the scroll bar's arrows do, a few text lines' worth per notch, so a
// desktop mouse works on a window whose scroller knew only the bar.
void WindowWidget::wheelEvent(QWheelEvent* event) {
    constexpr int kPixelsPerWheelLine = 16;
    constexpr int kDeltaPerNotch = 120;
    TScroller* s = owner_ ? owner_->GetScroller() : nullptr;
    if (!s || !vbar_ || !vbar_->isVisible() || s->YUnit() <= 0) {
        QWidget::wheelEvent(event);
        return;
    }
    wheelDelta_ += event->angleDelta().y();
    const int notches = wheelDelta_ / kDeltaPerNotch;
    wheelDelta_ -= notches * kDeltaPerNotch;
    const int linesPerNotch = QApplication::wheelScrollLines() * kPixelsPerWheelLine / s->YUnit();
    const int code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int i = 0, n = std::abs(notches) * std::max(1, linesPerNotch); i < n && owner_; ++i) {
        owner_->SendMessage(WM_VSCROLL, static_cast<WPARAM>(code), 0);
    }
    event->accept();
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!owner_ || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    owner_->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(p.x(), p.y()));
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // Closing from the window manager is a request; the window decides.
    event->ignore();
    if (owner_) owner_->SendMessage(WM_CLOSE);
}

}  // namespace lampstep
