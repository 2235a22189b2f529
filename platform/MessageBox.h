#pragma once
// Message boxes: a QMessageBox with the MB_ buttons and icon, answering the Windows ID code
// of the button pressed. A test installs a handler that answers and records every box
// instead, so that each message of the program can be asserted word for word.
#include <functional>
#include <string>
#include <string_view>

#include "platform/MessageBoxStyle.h"
#include "platform/WinTypes.h"

namespace lampstep {

class TWindow;

// A box as the user would see it: the caption is the one shown ("Error" when none was given).
struct MessageBoxRequest {
    const TWindow* owner = nullptr;
    std::string text;     // Windows-1252
    std::string caption;  // Windows-1252
    unsigned style = 0;
    bool operator==(const MessageBoxRequest&) const = default;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows a box owned by `owner` (may be null) and returns IDOK, IDCANCEL, IDYES, ... An empty
// caption means none was given: the box is captioned "Error", as Windows does.
int MessageBox(const TWindow* owner, std::string_view text, std::string_view caption,
               unsigned style);

// The same, in the form the engine takes for its messages (MessageBoxFn).
MessageBoxFn MessageBoxOwnedBy(const TWindow* owner);

// The ID code that pressing the box's default button gives (MB_DEFBUTTONn of its buttons).
int DefaultButtonResult(unsigned style);

// Replaces the real boxes (nullptr restores them); returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace lampstep
