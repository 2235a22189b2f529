#pragma once
// TWindow: a window of the framework, realised as a Qt widget. The object may outlive its
// window: CloseWindow/Destroy end the window (running CleanupWindow), and the object stays
// with whoever owns it until they let it go. Nothing here needs Qt from the caller.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/MessageBoxStyle.h"
#include "platform/ResponseTable.h"
#include "platform/WinTypes.h"

class QWidget;

namespace lampstep {

class TScroller;
class WindowWidget;

inline constexpr int CW_USEDEFAULT = std::numeric_limits<int>::min();

struct TWindowAttr {
    int X = CW_USEDEFAULT;  // outer edges for top-level windows
    int Y = CW_USEDEFAULT;
    int W = CW_USEDEFAULT;
    int H = CW_USEDEFAULT;
    DWORD Style = 0;    // WS_VSCROLL adds the vertical scroll bar
    DWORD ExStyle = 0;  // WS_EX_TOPMOST keeps a top-level window on top
    int AccelTable = 0; // accelerator resource of a frame, 0 for none
    int Id = 0;
};

class TWindow {
public:
    explicit TWindow(TWindow* parent = nullptr, std::string_view title = {});
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    TWindowAttr Attr;

    // Makes the window and its child windows, then calls SetupWindow. false when it could
    // not be made (or already exists).
    virtual bool Create();
    void Show(int cmdShow);
    bool IsWindow() const;  // the window exists
    // Ends the window: CleanupWindow runs, then it disappears. Nothing when already gone.
    void Destroy(int retValue = 0);
    // Closes as the user would: asks CanClose, then destroys.
    virtual void CloseWindow(int retValue = 0);
    virtual bool CanClose() { return true; }

    TWindow* GetParent() const { return parent_; }
    void SetParent(TWindow* parent);

    // Called once the window exists (its child windows already do) / as it is destroyed.
    virtual void SetupWindow() {}
    virtual void CleanupWindow() {}
    // Called for painting, with the origin already shifted by the scroller. `rect` is the
    // area to paint, in the same (scrolled) coordinates.
    virtual void Paint(DeviceContext& dc, bool erase, TRect& rect);

    // A box owned by this window.
    int MessageBox(std::string_view text, std::string_view caption = {},
                   unsigned style = MB_OK) const;
    void InvalidateRect(bool erase = true);
    void Invalidate(bool erase = true) { InvalidateRect(erase); }
    // Paints now whatever is invalid.
    void UpdateWindow();
    TRect GetClientRect() const;  // (0, 0, width, height) of the area Paint draws on
    TRect GetWindowRect() const;  // outer edges on the screen
    void SetFocus();
    bool HasFocus() const;
    // Z-order only is honoured (HWND_TOPMOST / HWND_NOTOPMOST: the stays-on-top hint);
    // position and size unless SWP_NOMOVE / SWP_NOSIZE.
    bool SetWindowPos(ZOrder insertAfter, int x, int y, int cx, int cy, UINT flags);
    bool IsTopmost() const;
    std::string GetTitle() const;  // Windows-1252
    void SetCaption(std::string_view title);
    std::string GetWindowText() const { return GetTitle(); }
    void SetWindowText(std::string_view text) { SetCaption(text); }

    // The scroller this window owns (WM_VSCROLL and the origin shift of Paint).
    void SetScroller(std::unique_ptr<TScroller> scroller);
    TScroller* GetScroller() const { return scroller_.get(); }

    // Timers of this window: WM_TIMER goes to the response table. 0 when none is free.
    UINT SetTimer(UINT timerId, UINT elapseMs);
    bool KillTimer(UINT timerId);

    // Handles the message now, through the response table and the framework's defaults.
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    TResponseTable& Responses() { return responses_; }
    const TResponseTable& Responses() const { return responses_; }

    // The Qt widget while the window exists (tests and the framework's own use).
    QWidget* Widget() const;

protected:
    // Makes this window's widget; frames and dialogs make their own kind.
    virtual QWidget* MakeWidget(QWidget* parentWidget);
    // A window of its own beside its parent (dialogs): not placed inside the parent's widget, and not
    // made when the parent's window is made, only when it is executed or shown.
    virtual bool StandsApart() const { return false; }
    // The framework's default for a message nobody's table handled.
    virtual void DefaultMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // A child window's window was made / ended (frames place their client, and close with it).
    virtual void ChildCreated(TWindow& child);
    virtual void ChildDestroyed(TWindow& child);
    // The window's command was not handled here: frames pass it on to their client first.
    virtual bool RouteCommand(int id, int notifyCode);
    virtual bool RouteEnabler(TCommandEnabler& enabler);

    void SetWidget(QWidget* widget);
    bool IsDestroying() const;

private:
    friend class WindowWidget;
    friend class TFrameWindow;
    friend class TDialog;
    friend class TApplication;
    friend bool RouteCommandTo(TWindow&, int, int);
    friend bool RouteEnablerTo(TWindow&, TCommandEnabler&);
    friend void SetDestroyedCallback(TWindow&, std::function<void()>);
    void AddChild(TWindow* child);
    void RemoveChild(TWindow* child);
    void WidgetGone();  // the widget was deleted from outside (e.g. with its Qt parent)
    void Destroyed();   // the window is gone: tell the parent and the application

    TWindow* parent_ = nullptr;
    std::vector<TWindow*> children_;  // not owned
    std::string title_;
    TResponseTable responses_;
    std::unique_ptr<TScroller> scroller_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Queues the message for `window`; it is handled after the current handler returns, in the
// order posted. false when the window does not exist.
bool PostMessage(TWindow* window, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Dispatch helpers that respect each window's routing (frames ask their client first).
bool RouteCommandTo(TWindow& window, int id, int notifyCode);
bool RouteEnablerTo(TWindow& window, TCommandEnabler& enabler);

}  // namespace lampstep
