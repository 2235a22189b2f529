#include "tools/lampstep-passage/PassageWindow.h"

#include <QIcon>
#include <QKeySequence>
#include <QShortcut>

namespace lampstep {

PassageWindow::PassageWindow() : layout_(this) {
    layout_.setContentsMargins(0, 0, 0, 0);
    layout_.addWidget(&view_);
    view_.setOpenLinks(false);
    view_.document()->setDocumentMargin(16);
    // A little larger than the desktop's text, for reading; a font sized in pixels stays as it is.
    QFont font = view_.font();
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 1.2);
        view_.setFont(font);
    }
    resize(560, 640);
    // Lampstep's icon, from the desktop's theme when it is installed there.
    setWindowIcon(QIcon::fromTheme(QStringLiteral(LAMPSTEP_APP_ID),
                                   QIcon(QStringLiteral(":/lampstep-passage/" LAMPSTEP_APP_ID ".svg"))));
    // The desktop's Close key (Ctrl+W) closes the window, and with it the program.
    auto* closeKey = new QShortcut(QKeySequence::Close, this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

void PassageWindow::Show(const ShownPassage& shown) {
    setWindowTitle(QString::fromStdString(shown.reference));
    view_.setHtml(QString::fromStdString(PassageHtml(shown)));
    shown_ = true;
    if (isMinimized()) showNormal();
    else show();
}

void PassageWindow::Activate() {
    if (!shown_) return;
    if (isMinimized()) showNormal();
    else show();
    raise();
    activateWindow();
}

QString PassageWindow::Reference() const { return shown_ ? windowTitle() : QString(); }

QString PassageWindow::Text() const { return shown_ ? view_.toPlainText() : QString(); }

}  // namespace lampstep
