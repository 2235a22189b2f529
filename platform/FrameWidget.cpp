#include "platform/FrameWidgetInternal.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

#include "platform/FrameWindow.h"
#include "platform/WidgetsInternal.h"

namespace lampstep {

FrameWidget::FrameWidget(TFrameWindow& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

// Closing from the window manager is a request; the frame decides.
void FrameWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (OwnerOf(this) == &owner_) owner_.SendMessage(WM_CLOSE);
}

// The saved size is the outer size: take the window manager's frame off it as soon as the frame
// is known. On X11 that may be only after the window shows, so keep asking until the window is
// first activated.
void FrameWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, [this] { FitOuterSize(); });
}

void FrameWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    FitOuterSize();
}

void FrameWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitOuterSize();
}

void FrameWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FitOuterSize();
        fitted_ = true;
    }
}

void FrameWidget::FitOuterSize() {
    if (fitted_ || !isVisible()) return;
    const int w = owner_.Attr.W;
    const int h = owner_.Attr.H;
    if (w == CW_USEDEFAULT || h == CW_USEDEFAULT || w <= 0 || h <= 0) {
        fitted_ = true;
        return;
    }
    const int dw = frameGeometry().width() - geometry().width();
    const int dh = frameGeometry().height() - geometry().height();
    if (dw <= 0 && dh <= 0) return;  // not known yet
    fitted_ = true;
    resize(std::max(1, w - dw), std::max(1, h - dh));
}

}  // namespace lampstep
