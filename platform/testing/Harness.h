#pragma once
// The headless test harness of the window framework. One Harness per test puts itself in
// the user's place: it answers and records every message box, runs each modal dialog with a
// script the test gave (or cancels it), runs the message queue dry, opens menus so that
// their enablers run, presses keys, advances timers and records opened help documents. No
// sleeps anywhere: everything happens when the test says so.
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialog.h"
#include "platform/FrameWindow.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"

namespace lampstep {

// A recorded box as a failed assertion shows it: its owner, text, caption and style.
void PrintTo(const MessageBoxRequest& box, std::ostream* out);

struct MenuItemState {
    int id = -1;  // -1 for popups and separators
    std::string text;
    bool grayed = false;
    bool checked = false;
    bool separator = false;
    bool popup = false;
    bool operator==(const MenuItemState&) const = default;
};

// How ChooseMenuItem reaches an item: as a user does, by keys or by mouse.
enum class MenuInput { Keyboard, Mouse };

struct DialogRun {
    std::string templateName;
    int result = -1;
    bool scripted = false;
};

class Harness {
public:
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Message boxes, in the order shown. Each is answered with the next queued answer, or
    // with its default button.
    const std::vector<MessageBoxRequest>& MessageBoxes() const { return boxes_; }
    void AnswerNextMessageBox(int result) { answers_.push_back(result); }
    void ClearMessageBoxes() { boxes_.clear(); }

    // The next modal dialog of this template runs `script` once it shows (after its posted
    // messages ran). A dialog without a script is cancelled and recorded as unscripted.
    void OnDialog(std::string_view templateName, std::function<void(DialogDriver&)> script);
    const std::vector<DialogRun>& DialogRuns() const { return runs_; }

    // Lets every queued message run.
    void RunPending();
    void PostCommand(TWindow& window, int id);

    // The menu bar's items, and a popup's items after its enablers ran as at its opening.
    std::vector<MenuItemState> MenuBar(TFrameWindow& frame) const;
    std::vector<MenuItemState> OpenPopup(TFrameWindow& frame, int position);
    // Chooses a menu item (by command id) through the toolkit's own menu objects, as the user
    // does: by keyboard, the popup's Alt key, then Down until the item is active, then Return;
    // by mouse, a click on the popup's title, then on the item. An item on the bar itself is
    // clicked either way. Then the queue runs. false when the item is missing or grayed.
    bool ChooseMenuItem(TFrameWindow& frame, int id, MenuInput how = MenuInput::Keyboard);

    // A key press and release in the frame, such as "Ctrl+Left", "F4", "Alt+O" or "Ctrl+N", given
    // to the window as the window system gives it (shortcuts, then the focus widget); then the
    // queue runs.
    void PressKey(TFrameWindow& frame, std::string_view keys);
    // A double click at (x, y) of the window's client area, as the window system gives it.
    void DoubleClick(TWindow& window, int x, int y);

    // Widgets that were deleted while the toolkit was still delivering one of the input events
    // above to them or to their window: a sound program retires widgets later, and so has none.
    int WidgetsDeletedDuringInput() const { return deletedDuringInput_; }

    void AdvanceTime(unsigned milliseconds);
    void SetTimerCapacity(int capacity);

    const std::vector<std::string>& OpenedUrls() const { return urls_; }
    // While true, documents are refused as on a desktop with no viewer for them.
    void SetUrlsRefused(bool refused) { urlsRefused_ = refused; }
    void SetClipboardAvailable(bool available);
    std::string ClipboardText() const;  // UTF-8
    // Global memory blocks are refused while this is true, as when memory runs out.
    void SetGlobalMemoryRefused(bool refused);

private:
    std::vector<MessageBoxRequest> boxes_;
    std::deque<int> answers_;
    std::map<std::string, std::deque<std::function<void(DialogDriver&)>>, std::less<>> scripts_;
    std::vector<DialogRun> runs_;
    std::vector<std::string> urls_;
    int deletedDuringInput_ = 0;
    bool urlsRefused_ = false;
};

}  // namespace lampstep
