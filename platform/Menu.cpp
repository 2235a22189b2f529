/*
 * Builds a menu bar or a popup tree of Qt widgets from a menu resource. Each menu keeps a list of
 * its items beside the Qt actions, so that Windows-style calls can find an item by position or by
 * command id. Every menu of one tree shares the root's MenuCallbacks. Triggered actions report
 * their command id there, and opening popups report themselves so the frame can set item states
 * through ApplyEnablers.
 */
#include "platform/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <functional>
#include <vector>

#include "platform/MenuInternal.h"
#include "platform/Resources.h"
#include "platform/WidgetsInternal.h"

namespace lampstep {

// Items are kept in resource order, so an index into items is the MF_BYPOSITION position. Each
// action is held through a QPointer, which turns null if Qt deletes the action.
struct TMenu::Impl {
    struct Item {
        MenuItemResource::Kind kind;
        int id;
        QPointer<QAction> action;
        std::unique_ptr<TMenu> popup;
    };
    QPointer<QWidget> widget;
    bool menuBar = false;
    std::vector<Item> items;
    // The menu at the top of this tree; only that menu retires the widgets in ~TMenu.
    TMenu* root = nullptr;
    // The root's, shared by every popup and by the toolkit's connections, which may outlive
    // the menu by a little (see ~TMenu): emptied when the root goes.
    std::shared_ptr<MenuCallbacks> callbacks;

    QAction* AddAction(const QString& text) {
        if (auto* bar = qobject_cast<QMenuBar*>(widget.data())) return bar->addAction(text);
        return qobject_cast<QMenu*>(widget.data())->addAction(text);
    }
};

TMenu::TMenu(const MenuResource& resource, bool menuBar) : TMenu(resource.items, menuBar, nullptr, nullptr) {}

TMenu::TMenu(const std::vector<MenuItemResource>& items, bool menuBar, TMenu* root, QWidget* parent)
    : impl_(std::make_unique<Impl>()) {
    impl_->menuBar = menuBar;
    impl_->root = root ? root : this;
    // A popup takes its root's callbacks object itself, not a copy, so a later SetCallbacks on the
    // root reaches every popup already built.
    impl_->callbacks = root ? root->impl_->callbacks : std::make_shared<MenuCallbacks>();
    if (menuBar) impl_->widget = new QMenuBar(parent);
    else impl_->widget = new QMenu(parent);
    // Only popups (QMenu) report their opening. The lambda holds the callbacks by shared_ptr, so
    // it can still run after the menu is gone; it then finds them emptied and does not touch this.
    if (auto* menu = qobject_cast<QMenu*>(impl_->widget.data())) {
        QObject::connect(menu, &QMenu::aboutToShow, menu, [callbacks = impl_->callbacks, this] {
            if (callbacks->popupOpening) callbacks->popupOpening(*this);
        });
    }
    for (const auto& item : items) {
        Impl::Item entry{item.kind, item.id, nullptr, nullptr};
        switch (item.kind) {
        case MenuItemResource::Kind::Separator:
            if (auto* m = qobject_cast<QMenu*>(impl_->widget.data())) entry.action = m->addSeparator();
            else entry.action = qobject_cast<QMenuBar*>(impl_->widget.data())->addSeparator();
            break;
        case MenuItemResource::Kind::Popup: {
            entry.id = -1;
            // The child shares this tree's root and is parented to this menu's widget, which then
            // owns its QMenu.
            entry.popup = std::make_unique<TMenu>(item.items, false, impl_->root, impl_->widget.data());
            auto* sub = qobject_cast<QMenu*>(entry.popup->Widget());
            sub->setTitle(ToQt(item.text));
            if (auto* m = qobject_cast<QMenu*>(impl_->widget.data())) entry.action = m->addMenu(sub);
            else entry.action = qobject_cast<QMenuBar*>(impl_->widget.data())->addMenu(sub);
            if (item.grayed) entry.action->setEnabled(false);
            break;
        }
        case MenuItemResource::Kind::Item: {
            QAction* action = impl_->AddAction(ToQt(item.text));
            action->setEnabled(!item.grayed);
            if (item.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            ConnectCommand(action, item.id);
            entry.action = action;
            break;
        }
        }
        impl_->items.push_back(std::move(entry));
    }
}

TMenu::~TMenu() {
    // Popups belong to their parent menu's widget; only the top one retires its widget. A menu
    // is replaced or removed by one of its own commands, so the toolkit may still be inside the
    // bar's or a popup's handler: the widgets go once control is back in the event loop, and
    // their actions no longer reach a frame.
    if (impl_->root != this || !impl_->widget) return;
    QWidget* widget = impl_->widget.data();
    *impl_->callbacks = {};
    // Popup objects return early in their own destructors; their QMenus are children of widget and
    // go with it.
    for (auto& item : impl_->items) item.popup.reset();
    widget->hide();
    widget->deleteLater();
}

QWidget* TMenu::Widget() const { return impl_->widget.data(); }

void TMenu::SetCallbacks(MenuCallbacks callbacks) { *impl_->callbacks = std::move(callbacks); }

// The id is copied into the lambda when it is connected, which is why ModifyMenu disconnects and
// connects again to change what an item sends.
void TMenu::ConnectCommand(QAction* action, int id) {
    QObject::connect(action, &QAction::triggered, action, [callbacks = impl_->callbacks, id] {
        if (callbacks->command) callbacks->command(id);
    });
}

int TMenu::GetMenuItemCount() const { return static_cast<int>(impl_->items.size()); }

int TMenu::GetMenuItemID(int pos) const {
    if (pos < 0 || pos >= GetMenuItemCount()) return -1;
    const auto& item = impl_->items[static_cast<std::size_t>(pos)];
    return item.kind == MenuItemResource::Kind::Item ? item.id : -1;
}

HMENU TMenu::GetSubMenu(int pos) const {
    if (pos < 0 || pos >= GetMenuItemCount()) return nullptr;
    return impl_->items[static_cast<std::size_t>(pos)].popup.get();
}

// By position, only this menu's own items count, separators and popups included. By command, the
// search is depth first in item order, so the first Item with that id wins. owner receives the
// menu whose items list holds the action.
QAction* TMenu::FindAction(UINT item, UINT flags, TMenu** owner) const {
    if (flags & MF_BYPOSITION) {
        if (static_cast<int>(item) >= GetMenuItemCount()) return nullptr;
        if (owner) *owner = const_cast<TMenu*>(this);
        return impl_->items[item].action.data();
    }
    for (const auto& entry : impl_->items) {
        if (entry.kind == MenuItemResource::Kind::Item && entry.id == static_cast<int>(item)) {
            if (owner) *owner = const_cast<TMenu*>(this);
            return entry.action.data();
        }
        if (entry.popup)
            if (QAction* a = entry.popup->FindAction(item, flags, owner)) return a;
    }
    return nullptr;
}

// Builds the flags from the action's live state, so changes from ApplyEnablers show: a disabled,
// checked item gives MF_GRAYED | MF_CHECKED.
UINT TMenu::GetMenuState(UINT item, UINT flags) const {
    const QAction* a = FindAction(item, flags, nullptr);
    if (!a) return static_cast<UINT>(-1);
    UINT state = 0;
    if (!a->isEnabled()) state |= MF_GRAYED;
    if (a->isChecked()) state |= MF_CHECKED;
    if (a->isSeparator()) state |= MF_SEPARATOR;
    if (a->menu()) state |= MF_POPUP;
    return state;
}

std::string TMenu::GetMenuString(UINT item, UINT flags) const {
    const QAction* a = FindAction(item, flags, nullptr);
    if (!a) return {};
    // A popup's text lives in its QMenu's title, not in the action.
    return FromQt(a->menu() ? a->menu()->title() : a->text());
}

bool TMenu::ModifyMenu(UINT item, UINT flags, UINT newId, std::string_view text) {
    if (flags & (MF_POPUP | MF_SEPARATOR)) return false;
    TMenu* owner = nullptr;
    QAction* a = FindAction(item, flags, &owner);
    if (!a || a->menu()) return false;
    a->setText(ToQt(text));
    a->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    // Without MF_CHECKED the item becomes uncheckable, so ModifyMenu(5, MF_BYCOMMAND, 7, "Open")
    // leaves a plain, enabled item that now sends 7.
    a->setCheckable((flags & MF_CHECKED) != 0);
    a->setChecked((flags & MF_CHECKED) != 0);
    // The id is stored in the owner's items, which FindAction set, since the action may sit in a
    // popup rather than in this menu.
    for (auto& entry : owner->impl_->items) {
        if (entry.action != a) continue;
        entry.id = static_cast<int>(newId);
        // The item now sends its new id.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        ConnectCommand(a, entry.id);
    }
    return true;
}

bool TMenu::EnableMenuItem(UINT item, UINT flags) {
    QAction* a = FindAction(item, flags, nullptr);
    if (!a) return false;
    a->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    return true;
}

bool TMenu::CheckMenuItem(UINT item, UINT flags) {
    QAction* a = FindAction(item, flags, nullptr);
    if (!a) return false;
    a->setCheckable(true);
    a->setChecked((flags & MF_CHECKED) != 0);
    return true;
}

// Covers only this menu's direct items; each popup runs it for itself when it opens. A check is
// applied only when an enabler handled the command and either set a state other than Unchecked or
// the item is already checkable. That way an unchecked answer never turns a plain item into a
// checkable one.
void TMenu::ApplyEnablers(const std::function<TCommandEnabler(int id)>& query) {
    for (auto& entry : impl_->items) {
        if (entry.kind != MenuItemResource::Kind::Item || !entry.action) continue;
        const TCommandEnabler ce = query(entry.id);
        entry.action->setEnabled(ce.IsEnabled());
        if (ce.WasHandled() && (ce.GetCheck() != TCommandEnabler::Unchecked || entry.action->isCheckable())) {
            entry.action->setCheckable(true);
            entry.action->setChecked(ce.GetCheck() == TCommandEnabler::Checked);
        }
    }
}

// A null menu gives false here and UINT(-1) below, as a missing item does.
bool ModifyMenu(HMENU menu, UINT item, UINT flags, UINT newId, std::string_view text) {
    return menu && menu->ModifyMenu(item, flags, newId, text);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    return menu ? menu->GetMenuState(item, flags) : static_cast<UINT>(-1);
}

}  // namespace lampstep
