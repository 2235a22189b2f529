/*
 * Turns the Qt events of a plain window's widget into messages for the owning TWindow: resizes,
 * double clicks, wheel notches, navigation keys, close requests and scroll bar actions go through
 * SendMessage, and paint events call Paint with the painter shifted by the scroller's position.
 * The scroll bar is made on demand and kept in step with the scroller by SyncScrollBar. Every
 * handler tests owner_, which Detach clears, so a widget that outlives its window paints nothing
 * and leaves its other events to Qt.
 */
#include "platform/WindowWidgetInternal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "platform/Resources.h"
#include "platform/Scroller.h"
#include "platform/gdi/TDC.h"

namespace lampstep {


// The base palette fill draws the background before Paint runs, and strong focus lets clicks and
// Tab give the widget focus, so keyPressEvent receives the navigation keys.
WindowWidget::WindowWidget(TWindow& owner, QWidget* parent) : QWidget(parent), owner_(&owner) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
}

WindowWidget::~WindowWidget() = default;

// Turning the bar off only hides it; turning it on makes it once, hidden, and leaves showing it to
// SyncScrollBar, which shows it only when the scroller has a vertical range.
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
        // Qt's slider actions map onto the Windows scroll codes; any other action sends nothing.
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
    // A drag ends with SB_THUMBPOSITION at the release position, after the SB_THUMBTRACK messages
    // sent while it moved.
    connect(vbar_, &QAbstractSlider::sliderReleased, this, [this] {
        if (!owner_) return;
        owner_->SendMessage(WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(vbar_->sliderPosition(), 0));
    });
}

QRect WindowWidget::ClientArea() const {
    QRect r = rect();
    // For example, a 400-pixel-wide widget with a visible 16-pixel bar gives a client width of
    // 384; the width never goes below 0.
    if (vbar_ && vbar_->isVisible()) r.setWidth(std::max(0, r.width() - vbar_->width()));
    return r;
}

void WindowWidget::SyncScrollBar() {
    if (!vbar_ || !owner_) return;
    TScroller* s = owner_->GetScroller();
    const bool show = s && s->YRange() > 0;
    // While the flag is set, the bar's action handler returns at once, so values taken from the
    // scroller are not sent back as scroll messages.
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
        // Posted, not sent, this WM_SIZE is handled after the current handler returns and carries
        // the area measured with the bar's new visibility.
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
        // Example: with YPos 5 and YUnit 16, dy is 80, so the painter draws 80 pixels higher and a
        // dirty rect at top 0 becomes top 80, in the scrolled coordinates Paint receives.
        const int dy = static_cast<int>(s->YPos() * s->YUnit());
        painter.translate(-dx, -dy);
        dirty.translate(dx, dy);
    }
    TRect rect{dirty.left(), dirty.top(), dirty.left() + dirty.width(), dirty.top() + dirty.height()};
    const bool erase = erase_;
    // The erase request lasts for one paint; later paints erase only after a resize or a
    // RequestErase.
    erase_ = false;
    TDC dc(painter);
    owner_->Paint(dc, erase, rect);
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (vbar_) {
        // The bar is placed before ClientArea is measured, so the WM_SIZE below leaves out the bar
        // at its new position.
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
    // Deltas add up across events, so high-resolution wheels that send fractions of 120 scroll
    // once a whole notch is reached; the remainder keeps its sign.
    wheelDelta_ += event->angleDelta().y();
    const int notches = wheelDelta_ / kDeltaPerNotch;
    wheelDelta_ -= notches * kDeltaPerNotch;
    // Example: three wheel lines of 16 pixels over a YUnit of 16 give 3 messages per notch; a
    // YUnit above 48 gives 0, which the loop raises to 1.
    const int linesPerNotch = QApplication::wheelScrollLines() * kPixelsPerWheelLine / s->YUnit();
    // A positive delta, a wheel turned away from the user, scrolls up.
    const int code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int i = 0, n = std::abs(notches) * std::max(1, linesPerNotch); i < n && owner_; ++i) {
        owner_->SendMessage(WM_VSCROLL, static_cast<WPARAM>(code), 0);
    }
    event->accept();
}

namespace {

// The keys a window may want to move through its contents with, as Windows names them.
int VirtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    default: return 0;
    }
}

}  // namespace

// What the accelerators left reaches the window as WM_KEYDOWN; a window without a table entry
// for it ignores it, as DefWindowProc does.
void WindowWidget::keyPressEvent(QKeyEvent* event) {
    // Only the eight navigation keys are sent; any other key goes to QWidget's own handling.
    const int key = VirtualKeyOf(event->key());
    if (!owner_ || key == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    owner_->SendMessage(WM_KEYDOWN, static_cast<WPARAM>(key), 0);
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
    // Whether the window ends is left to however WM_CLOSE is handled.
    if (owner_) owner_->SendMessage(WM_CLOSE);
}

}  // namespace lampstep
