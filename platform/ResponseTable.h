#pragma once
// Response tables: a window binds command ids, command enablers, list notifications and
// messages to its member functions, usually in its constructor:
//
//     Responses().Commands({Menu::New, Menu::Exit}, [this](int id) { CmCommand(id); });
//     Responses().Enablers({Menu::StartDate}, [this](TCommandEnabler& ce) { CeCommand(ce); });
//     Responses().Size([this](UINT type, TSize size) { EvSize(type, size); });
//
// The first entry that matches handles the event.
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/WinTypes.h"

namespace lampstep {

// Handed to enablers just before a popup opens (and before an accelerator's command is
// sent): they set the item's grayed and checked state.
class TCommandEnabler {
public:
    enum { Unchecked = 0, Checked = 1 };
    explicit TCommandEnabler(int id, bool enabled = true, int check = Unchecked)
        : id_(id), enabled_(enabled), check_(check) {}

    int GetId() const { return id_; }
    void Enable(bool enable = true) { enabled_ = enable; handled_ = true; }
    void SetCheck(int state) { check_ = state; handled_ = true; }

    bool IsEnabled() const { return enabled_; }
    int GetCheck() const { return check_; }
    bool WasHandled() const { return handled_; }

private:
    int id_;
    bool enabled_;
    int check_;
    bool handled_ = false;
};

class TResponseTable {
public:
    using CommandFn = std::function<void(int id)>;
    using EnablerFn = std::function<void(TCommandEnabler&)>;
    using NotifyFn = std::function<void()>;
    using SizeFn = std::function<void(UINT sizeType, TSize size)>;
    using TimerFn = std::function<void(UINT timerId)>;
    using MouseFn = std::function<void(UINT keys, TPoint point)>;
    using ScrollFn = std::function<void(int code, int thumbPos)>;
    using KeyFn = std::function<void(UINT virtualKey)>;
    using MessageFn = std::function<void(WPARAM wParam, LPARAM lParam)>;

    // WM_COMMAND with these ids (menu, accelerator, button click, or posted).
    void Command(int id, std::function<void()> handler);
    void Commands(std::initializer_list<int> ids, CommandFn handler);
    void Enabler(int id, EnablerFn handler);
    void Enablers(std::initializer_list<int> ids, EnablerFn handler);
    // List box notifications of control `id` (LBN_SELCHANGE, LBN_DBLCLK).
    void ListSelChange(int id, NotifyFn handler);
    void ListDoubleClick(int id, NotifyFn handler);
    // WM_SIZE: after the framework's own handling (the scroller's page size).
    void Size(SizeFn handler);
    void Timer(TimerFn handler);
    void LButtonDblClk(MouseFn handler);
    // WM_VSCROLL: when not bound, the window's scroller handles it.
    void VScroll(ScrollFn handler);
    // WM_KEYDOWN: a key the accelerators left to the focused window.
    void KeyDown(KeyFn handler);
    // Any other message number.
    void Message(UINT msg, MessageFn handler);

    // Lookups, used by the framework's dispatch. false when nothing matched.
    bool DispatchCommand(int id, int notifyCode) const;
    bool DispatchEnabler(TCommandEnabler& enabler) const;
    bool DispatchMessage(UINT msg, WPARAM wParam, LPARAM lParam) const;

private:
    struct CommandEntry {
        int id;
        int notifyCode;
        CommandFn handler;
    };
    struct EnablerEntry {
        int id;
        EnablerFn handler;
    };
    struct MessageEntry {
        UINT msg;
        MessageFn handler;
    };
    std::vector<CommandEntry> commands_;
    std::vector<EnablerEntry> enablers_;
    std::vector<MessageEntry> messages_;
};

}  // namespace lampstep
