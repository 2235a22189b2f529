#pragma once
// The widget of a TFrameWindow: the menu bar on top, the client filling the rest, and the saved
// outer size kept once the window manager's frame is known.
#ifndef LAMPSTEP_PLATFORM_INTERNAL
#error "platform/FrameWidgetInternal.h is private to the window framework; use the public headers of platform/"
#endif

#include <QVBoxLayout>
#include <QWidget>

namespace lampstep {

class TFrameWindow;

class FrameWidget : public QWidget {
public:
    FrameWidget(TFrameWindow& owner, QWidget* parent);
    QVBoxLayout* Layout() const { return layout_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitOuterSize();

    TFrameWindow& owner_;
    QVBoxLayout* layout_;
    bool fitted_ = false;
};

}  // namespace lampstep
