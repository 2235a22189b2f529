/*
 * Keeps a window's handlers in three lists, for commands, enablers and raw messages, each filled
 * in registration order. List notifications share the command list, told apart from plain commands
 * by their notify code. The typed message handlers are wrapped into raw ones that unpack wParam
 * and lParam. Each Dispatch method scans its list from the start, calls only the first matching
 * entry, and reports whether one matched.
 */
#include "platform/ResponseTable.h"

#include <utility>

namespace lampstep {

namespace {
constexpr int kAnyNotify = -1;
}

void TResponseTable::Command(int id, std::function<void()> handler) {
    commands_.push_back({id, kAnyNotify, [h = std::move(handler)](int) { h(); }});
}

// The one handler is copied into an entry per id and is given the id, so it can tell them apart.
void TResponseTable::Commands(std::initializer_list<int> ids, CommandFn handler) {
    for (int id : ids) commands_.push_back({id, kAnyNotify, handler});
}

void TResponseTable::Enabler(int id, EnablerFn handler) {
    enablers_.push_back({id, std::move(handler)});
}

void TResponseTable::Enablers(std::initializer_list<int> ids, EnablerFn handler) {
    for (int id : ids) enablers_.push_back({id, handler});
}

void TResponseTable::ListSelChange(int id, NotifyFn handler) {
    commands_.push_back({id, LBN_SELCHANGE, [h = std::move(handler)](int) { h(); }});
}

void TResponseTable::ListDoubleClick(int id, NotifyFn handler) {
    commands_.push_back({id, LBN_DBLCLK, [h = std::move(handler)](int) { h(); }});
}

void TResponseTable::Size(SizeFn handler) {
    Message(WM_SIZE, [h = std::move(handler)](WPARAM w, LPARAM l) {
        // l = 0x00C80140 gives a low word of 320 and a high word of 200.
        h(w, TSize{LOWORD(static_cast<std::uint32_t>(l)), HIWORD(static_cast<std::uint32_t>(l))});
    });
}

void TResponseTable::Timer(TimerFn handler) {
    Message(WM_TIMER, [h = std::move(handler)](WPARAM w, LPARAM) { h(w); });
}

void TResponseTable::LButtonDblClk(MouseFn handler) {
    Message(WM_LBUTTONDBLCLK, [h = std::move(handler)](WPARAM w, LPARAM l) {
        const auto u = static_cast<std::uint32_t>(l);
        // Coordinates are signed 16-bit values.
        h(w, TPoint{static_cast<std::int16_t>(LOWORD(u)), static_cast<std::int16_t>(HIWORD(u))});
    });
}

void TResponseTable::VScroll(ScrollFn handler) {
    Message(WM_VSCROLL, [h = std::move(handler)](WPARAM w, LPARAM l) {
        h(w, static_cast<std::int16_t>(LOWORD(static_cast<std::uint32_t>(l))));
    });
}

void TResponseTable::KeyDown(KeyFn handler) {
    Message(WM_KEYDOWN, [h = std::move(handler)](WPARAM w, LPARAM) { h(static_cast<UINT>(w)); });
}

// Typed registrations end up here too, so a Message(WM_SIZE, ...) bound after Size never runs.
void TResponseTable::Message(UINT msg, MessageFn handler) {
    messages_.push_back({msg, std::move(handler)});
}

bool TResponseTable::DispatchCommand(int id, int notifyCode) const {
    for (const auto& entry : commands_) {
        if (entry.id != id) continue;
        // Plain command entries take clicks, menu items, accelerators and posted commands
        // (all with code 0); list entries only their own notification.
        const bool matches = entry.notifyCode == kAnyNotify ? notifyCode == BN_CLICKED
                                                            : entry.notifyCode == notifyCode;
        // With Command(5) and ListSelChange(5) both bound, an LBN_SELCHANGE from control 5 skips
        // the plain entry and reaches the list one.
        if (!matches) continue;
        entry.handler(id);
        return true;
    }
    return false;
}

bool TResponseTable::DispatchEnabler(TCommandEnabler& enabler) const {
    for (const auto& entry : enablers_) {
        if (entry.id != enabler.GetId()) continue;
        entry.handler(enabler);
        return true;
    }
    // With no match the enabler is left as it was, and WasHandled stays false.
    return false;
}

bool TResponseTable::DispatchMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
    for (const auto& entry : messages_) {
        if (entry.msg != msg) continue;
        entry.handler(wParam, lParam);
        return true;
    }
    return false;
}

}  // namespace lampstep
