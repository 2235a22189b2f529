#pragma once
// Windows services other than windows themselves: timers, screen metrics, the clipboard and
// help. Texts are Windows-1252.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/DeviceContext.h"
#include "platform/WinTypes.h"
#include "platform/dde/GlobalMemory.h"

namespace lampstep {

class TWindow;

// WM_TIMER every `elapseMs` to `window` with `timerId`; returns timerId, or 0 when no timer
// is free. Setting an existing id again restarts it.
UINT SetTimer(TWindow* window, UINT timerId, UINT elapseMs);
bool KillTimer(TWindow* window, UINT timerId);

// SM_CXSCREEN / SM_CYSCREEN: the primary screen's size in pixels; SM_CXFULLSCREEN /
// SM_CYFULLSCREEN: the room a window's client area has on it, the desktop's panels and a title
// bar taken off; 0 for anything else.
int GetSystemMetrics(int index);

// COLOR_WINDOW: the background of text views, the palette's base colour; COLOR_WINDOWTEXT: the
// text drawn on it. Black for anything else.
COLORREF GetSysColor(int index);

// The clipboard, as on Windows: open, empty, hand over a global memory block, close.
// CF_TEXT blocks hold Windows-1252 text up to a NUL; the clipboard gets it as UTF-8
// text/plain. The block passes to the clipboard: it is freed here.
bool OpenClipboard(TWindow* owner);
bool EmptyClipboard();
// Returns the block on success, 0 when the clipboard is not open or the block unreadable.
HGLOBAL SetClipboardData(UINT format, HGLOBAL block);
bool CloseClipboard();

// Opens the program's help document with the desktop's default viewer. `file` names the
// help file ("Lampstep.hlp"); the document is the file of that name with the extension
// .html, looked for in $LAMPSTEP_HELP_DIR, beside the program, in ../share/lampstep/ from
// it and in the current directory, with xdg-open. false when there is none or it cannot be
// opened (no viewer: xdg-open fails, or neither it nor the toolkit finds one).
bool WinHelp(TWindow* window, std::string_view file, UINT command, DWORD data);

// Moves the file to the desktop's trash (the freedesktop.org trash that file managers show, as
// the Recycle Bin on Windows). false, leaving it in place, when there is no trash to take it.
bool MoveToTrash(const std::filesystem::path& file);
// Where WinHelp finds the document for `file`; when it finds none (found false), where an
// installation keeps it, so that a message can point the user there.
struct HelpDocument {
    std::filesystem::path path;
    bool found = false;
};
HelpDocument FindHelpDocument(std::string_view file);

// A callable address for a callback: here the function itself.
template <typename Fn>
Fn MakeProcInstance(Fn fn, const void* /*instance*/ = nullptr) {
    return fn;
}
template <typename Fn>
void FreeProcInstance(Fn /*fn*/) {}

}  // namespace lampstep
