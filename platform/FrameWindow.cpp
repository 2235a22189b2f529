#include "platform/FrameWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/FrameworkInternal.h"
#include "platform/MenuInternal.h"
#include "platform/Resources.h"
#include "platform/WidgetsInternal.h"

namespace lampstep {

// The frame's widget: the menu bar on top, the client filling the rest.
class FrameWidget : public QWidget {
public:
    FrameWidget(TFrameWindow& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(0);
    }
    QVBoxLayout* Layout() const { return layout_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (OwnerOf(this) == &owner_) owner_.SendMessage(WM_CLOSE);
    }
    // The saved size is the outer size: take the window manager's frame off it as soon as
    // the frame is known. On X11 that may be only after the window shows, so keep asking
    // until the window is first activated.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        QTimer::singleShot(0, this, [this] { FitOuterSize(); });
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        FitOuterSize();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        FitOuterSize();
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
            FitOuterSize();
            fitted_ = true;
        }
    }

private:
    void FitOuterSize() {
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

    TFrameWindow& owner_;
    QVBoxLayout* layout_;
    bool fitted_ = false;
};

namespace {

int QtKeyOf(int virtualKey) {
    switch (virtualKey) {
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case 0x23: return Qt::Key_End;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    default:
        if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24) return Qt::Key_F1 + (virtualKey - VK_F1);
        return 0;
    }
}

bool Matches(const AcceleratorResource& a, int key, Qt::KeyboardModifiers mods) {
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    if (a.virtualKey) return key == QtKeyOf(a.key) && ctrl == a.control && shift == a.shift && alt == a.alt;
    // A control character (Ctrl+letter) comes with or without Shift, as WM_CHAR gives it.
    if (a.key >= 1 && a.key <= 26) return ctrl && !alt && key == Qt::Key_A + a.key - 1;
    return !ctrl && !alt && key < 0x100 && QChar(key).toUpper() == QChar(a.key).toUpper();
}

// Keys go to the frame's accelerators before any widget inside it sees them.
class AcceleratorFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        auto* frame = dynamic_cast<TFrameWindow*>(OwnerOf(widget->window()));
        if (!frame) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            // Claim the key so that no menu shortcut takes it; KeyPress then comes to us.
            if (frame->IsAccelerator(key->key(), key->modifiers())) {
                event->accept();
                return true;
            }
            return false;
        }
        return frame->HandleKey(key->key(), key->modifiers());
    }
};

void InstallAcceleratorFilter() {
    static AcceleratorFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new AcceleratorFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace

TFrameWindow::TFrameWindow(TWindow* parent, std::string_view title, std::unique_ptr<TWindow> client,
                           bool shrinkToClient)
    : TWindow(parent, title), client_(std::move(client)), shrinkToClient_(shrinkToClient) {
    if (client_) client_->SetParent(this);
}

TFrameWindow::~TFrameWindow() {
    // The client's window goes with ours; its object first, while we still exist.
    client_.reset();
    menu_.reset();
}

QWidget* TFrameWindow::MakeWidget(QWidget* parentWidget) {
    InstallAcceleratorFilter();
    auto* widget = new FrameWidget(*this, parentWidget);
    widget->setWindowFlag(Qt::Window);
    if (menu_) widget->Layout()->setMenuBar(menu_->Widget());
    if (iconId_) {
        widget->setWindowIcon(QIcon(QStringLiteral(":/lampstep/icons/%1.xpm").arg(iconId_)));
    }
    return widget;
}

void TFrameWindow::ChildCreated(TWindow& child) {
    auto* frame = static_cast<FrameWidget*>(Widget());
    if (&child == client_.get() && frame && child.Widget()) frame->Layout()->addWidget(child.Widget(), 1);
}

void TFrameWindow::ChildDestroyed(TWindow& child) {
    // A frame has no purpose without its client.
    if (&child == client_.get() && IsWindow() && !IsDestroying()) PostMessage(this, WM_CLOSE, 0, 0);
}

bool TFrameWindow::AssignMenu(std::string_view menuName) {
    auto* frame = static_cast<FrameWidget*>(Widget());
    if (frame) frame->Layout()->setMenuBar(nullptr);
    menu_.reset();
    // The client takes the menu bar's place (or gives it back) at once, with its WM_SIZE.
    auto relayout = [frame] {
        if (!frame) return;
        frame->Layout()->invalidate();
        frame->Layout()->activate();
    };
    if (menuName.empty()) {
        relayout();
        return true;
    }
    const MenuResource* resource = FindMenuResource(menuName);
    if (!resource) {
        relayout();
        return false;
    }
    menu_ = std::make_unique<TMenu>(*resource, true);
    menu_->SetCallbacks(MenuCallbacks{
        [this](int id) { SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0); },
        [this](TMenu& popup) { PopupAboutToShow(popup); },
    });
    if (frame) {
        frame->Layout()->setMenuBar(menu_->Widget());
        menu_->Widget()->show();
        relayout();
    }
    return true;
}

void TFrameWindow::DrawMenuBar() {
    if (menu_ && menu_->Widget()) menu_->Widget()->update();
}

bool TFrameWindow::SetIcon(int iconId) {
    // A QIcon of a missing file is not null until drawn: ask for the picture itself.
    const QPixmap picture(QStringLiteral(":/lampstep/icons/%1.xpm").arg(iconId));
    if (picture.isNull()) return false;
    const QIcon icon(picture);
    iconId_ = iconId;
    if (QWidget* w = Widget()) w->setWindowIcon(icon);
    return true;
}

void TFrameWindow::PopupAboutToShow(TMenu& popup) {
    popup.ApplyEnablers([this](int id) { return QueryCommand(id); });
}

TCommandEnabler TFrameWindow::QueryCommand(int id) {
    TCommandEnabler enabler(id);
    RouteEnabler(enabler);
    return enabler;
}

bool TFrameWindow::RouteCommand(int id, int notifyCode) {
    if (client_ && client_->IsWindow() && RouteCommandTo(*client_, id, notifyCode)) return true;
    return TWindow::RouteCommand(id, notifyCode);
}

bool TFrameWindow::RouteEnabler(TCommandEnabler& enabler) {
    if (client_ && client_->IsWindow() && RouteEnablerTo(*client_, enabler)) return true;
    return TWindow::RouteEnabler(enabler);
}

const AcceleratorResource* TFrameWindow::FindAccelerator(int qtKey, int qtModifiers) const {
    if (Attr.AccelTable == 0) return nullptr;
    const auto* table = FindAcceleratorResource(Attr.AccelTable);
    if (!table) return nullptr;
    const auto mods = Qt::KeyboardModifiers(qtModifiers) & ~Qt::KeypadModifier;
    for (const auto& a : *table)
        if (Matches(a, qtKey, mods)) return &a;
    return nullptr;
}

bool TFrameWindow::IsAccelerator(int qtKey, int qtModifiers) const {
    return FindAccelerator(qtKey, qtModifiers) != nullptr;
}

bool TFrameWindow::HandleKey(int qtKey, int qtModifiers) {
    const AcceleratorResource* a = FindAccelerator(qtKey, qtModifiers);
    if (!a || !IsWindow()) return false;
    // As on Windows, a key whose command is grayed does nothing.
    if (QueryCommand(a->command).IsEnabled()) SendMessage(WM_COMMAND, static_cast<WPARAM>(a->command), 0);
    return true;
}

}  // namespace lampstep
