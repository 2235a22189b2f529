#include "platform/FrameWindow.h"

#include <QIcon>
#include <QMenuBar>
#include <QPixmap>

#include "platform/AcceleratorFilterInternal.h"
#include "platform/FrameWidgetInternal.h"
#include "platform/FrameworkInternal.h"
#include "platform/MenuInternal.h"
#include "platform/Resources.h"
#include "platform/WidgetsInternal.h"

namespace lampstep {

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
        // Posted, as the menu loop of Windows did: the command runs once the toolkit has left the
        // menu's handlers, so that it may replace the menu or close the window.
        [this](int id) { PostMessage(this, WM_COMMAND, static_cast<WPARAM>(id), 0); },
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
        if (AcceleratorMatches(a, qtKey, mods)) return &a;
    return nullptr;
}

bool TFrameWindow::IsAccelerator(int qtKey, int qtModifiers) const {
    return FindAccelerator(qtKey, qtModifiers) != nullptr;
}

bool TFrameWindow::HandleKey(int qtKey, int qtModifiers) {
    const AcceleratorResource* a = FindAccelerator(qtKey, qtModifiers);
    if (!a || !IsWindow()) return false;
    // As on Windows, a key whose command is grayed does nothing; the command itself is posted,
    // to run once the key's event is over.
    if (QueryCommand(a->command).IsEnabled()) PostMessage(this, WM_COMMAND, static_cast<WPARAM>(a->command), 0);
    return true;
}

}  // namespace lampstep
