#pragma once
// A menu bar or popup loaded from a menu resource. Items are found by command id anywhere
// in the tree (MF_BYCOMMAND) or by position in one menu (MF_BYPOSITION).
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "platform/ResponseTable.h"
#include "platform/WinTypes.h"

class QAction;
class QWidget;

namespace lampstep {

struct MenuResource;
struct MenuItemResource;
struct MenuCallbacks;
class TMenu;
using HMENU = TMenu*;

class TMenu {
public:
    // A menu bar (top == true) or a popup, built from the resource's items.
    TMenu(const MenuResource& resource, bool menuBar);
    ~TMenu();
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    int GetMenuItemCount() const;
    // The command id at a position; -1 for a popup or separator, or no such position.
    int GetMenuItemID(int pos) const;
    HMENU GetSubMenu(int pos) const;
    // MF_GRAYED / MF_CHECKED / MF_SEPARATOR / MF_POPUP of the item; UINT(-1) when none.
    UINT GetMenuState(UINT item, UINT flags) const;
    // The item's text, tab and shortcut text included; empty when none.
    std::string GetMenuString(UINT item, UINT flags) const;
    // Only MF_STRING changes are supported: the item's id and text change in place.
    bool ModifyMenu(UINT item, UINT flags, UINT newId, std::string_view text);
    bool EnableMenuItem(UINT item, UINT flags);
    bool CheckMenuItem(UINT item, UINT flags);

    QWidget* Widget() const;  // QMenuBar or QMenu

    // The framework's own: where chosen items and opening popups are reported, and setting
    // the items' state from their enablers.
    void SetCallbacks(MenuCallbacks callbacks);
    void ApplyEnablers(const std::function<TCommandEnabler(int id)>& query);
    // A popup of a menu being built.
    TMenu(const std::vector<MenuItemResource>& items, bool menuBar, TMenu* root, QWidget* parent);

private:
    friend class TFrameWindow;
    QAction* FindAction(UINT item, UINT flags, TMenu** owner) const;
    void ConnectCommand(QAction* action, int id);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

bool ModifyMenu(HMENU menu, UINT item, UINT flags, UINT newId, std::string_view text);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

}  // namespace lampstep
