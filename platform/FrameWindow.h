#pragma once
// TFrameWindow: a top-level window with an optional menu bar whose client window fills the
// rest. It closes itself when its client is destroyed. Its accelerators (Attr.AccelTable)
// belong to it and work whether or not the menu bar is shown; a command whose enabler grays
// it is not sent. Commands go to the client's response table first, then the frame's.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Menu.h"
#include "platform/Window.h"

namespace lampstep {

struct AcceleratorResource;

class TFrameWindow : public TWindow {
public:
    TFrameWindow(TWindow* parent, std::string_view title,
                 std::unique_ptr<TWindow> client = nullptr, bool shrinkToClient = false);
    ~TFrameWindow() override;

    TWindow* GetClientWindow() const { return client_.get(); }

    // Loads the menu resource by name and shows it as the menu bar; "" removes the menu bar.
    // false when there is no such resource (the menu bar is then removed).
    bool AssignMenu(std::string_view menuName);
    // The menu bar's menu, or nullptr when the frame shows none.
    HMENU GetMenu() const { return menu_.get(); }
    // Shows the menu's changes (ModifyMenu) in the bar.
    void DrawMenuBar();
    // The window icon from icon resource `iconId` (1 or 2).
    bool SetIcon(int iconId);

    // Runs the enablers for command `id` through the client and the frame, as a popup opening
    // does; returns the resulting state.
    TCommandEnabler QueryCommand(int id);

protected:
    QWidget* MakeWidget(QWidget* parentWidget) override;
    void ChildCreated(TWindow& child) override;
    void ChildDestroyed(TWindow& child) override;
    bool RouteCommand(int id, int notifyCode) override;
    bool RouteEnabler(TCommandEnabler& enabler) override;

public:
    // Keys (Qt key and modifiers) that are accelerators of this frame, and their handling.
    bool IsAccelerator(int qtKey, int qtModifiers) const;
    bool HandleKey(int qtKey, int qtModifiers);

private:
    friend class FrameWidget;
    void PopupAboutToShow(TMenu& popup);
    const AcceleratorResource* FindAccelerator(int qtKey, int qtModifiers) const;

    std::unique_ptr<TWindow> client_;
    std::unique_ptr<TMenu> menu_;
    bool shrinkToClient_;
    int iconId_ = 0;
};

}  // namespace lampstep
