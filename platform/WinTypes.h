#pragma once
// The small Windows vocabulary the framework speaks: message numbers, command and close
// codes, styles and geometry records. Values are the Windows ones, so that code written
// against the Windows names reads (and behaves) the same here.
#include <cstdint>

namespace lampstep {

using UINT = unsigned int;
using WPARAM = std::uint16_t;  // 16-bit, as the program was built
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using DWORD = std::uint32_t;

constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                               ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}
constexpr int LOWORD(std::uint32_t v) { return static_cast<int>(v & 0xFFFFu); }
constexpr int HIWORD(std::uint32_t v) { return static_cast<int>((v >> 16) & 0xFFFFu); }

// Messages the framework dispatches to response tables.
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_KEYDOWN = 0x0100;  // wParam: the virtual key (VK_ of Resources.h)
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;

// WM_SIZE size types.
inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;

// WM_COMMAND notification codes (high word of lParam, as in 16-bit Windows).
inline constexpr int BN_CLICKED = 0;
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;

// WM_VSCROLL codes.
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;

// Close codes of dialogs and message boxes.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Window styles (Attr.Style, Attr.ExStyle).
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;

// SetWindowPos: the z-order places and flags.
enum class ZOrder { Top, Bottom, TopMost, NoTopMost };
inline constexpr ZOrder HWND_TOP = ZOrder::Top;
inline constexpr ZOrder HWND_BOTTOM = ZOrder::Bottom;
inline constexpr ZOrder HWND_TOPMOST = ZOrder::TopMost;
inline constexpr ZOrder HWND_NOTOPMOST = ZOrder::NoTopMost;
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;

// Menus.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// System metrics.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;

// System colours.
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;

// Clipboard formats.
inline constexpr UINT CF_TEXT = 1;

// WinHelp commands.
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;

// Raster operation of BitBlt.
inline constexpr DWORD SRCCOPY = 0x00CC0020;

// List box results.
inline constexpr int LB_ERR = -1;
inline constexpr int LB_ERRSPACE = -2;

// Edit control message honoured by SendDlgItemMessage.
inline constexpr UINT EM_SETREADONLY = 0x041F;

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

// A rectangle by its edges; right and bottom lie just outside it, as on Windows.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const TRect&) const = default;
};

}  // namespace lampstep
