#pragma once
// The widget of a plain TWindow: paints through Paint, scrolls with the window's scroller
// and turns resizes, double clicks, wheel turns, keys and scroll bar moves into messages.
#ifndef LAMPSTEP_PLATFORM_INTERNAL
#error "platform/WindowWidgetInternal.h is private to the window framework; use the public headers of platform/"
#endif

#include <QScrollBar>
#include <QWidget>

#include "platform/Window.h"

namespace lampstep {

class WindowWidget : public QWidget {
    Q_OBJECT
public:
    WindowWidget(TWindow& owner, QWidget* parent);
    ~WindowWidget() override;

    void Detach() { owner_ = nullptr; }
    void SetVerticalBarEnabled(bool on);
    // The area Paint draws on: the widget less the scroll bar.
    QRect ClientArea() const;
    void SyncScrollBar();
    void RequestErase(bool erase) { erase_ = erase_ || erase; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TWindow* owner_;
    QScrollBar* vbar_ = nullptr;
    bool erase_ = true;
    bool syncing_ = false;
    int wheelDelta_ = 0;  // part of a notch not scrolled yet (high-resolution wheels)
};

}  // namespace lampstep
