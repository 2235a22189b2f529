#pragma once
// Seams for the test harness: what a test puts in place of the user, the clock and the
// desktop. The program never sets them.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/WinTypes.h"

namespace lampstep {

class TDialog;
class TWindow;

// Runs a modal dialog instead of the user: called once the dialog shows; it must end the
// dialog (CloseWindow / CmOk / CmCancel), or Execute ends it with IDCANCEL.
using ModalDriver = std::function<void(TDialog& dialog)>;
ModalDriver SetModalDriver(ModalDriver driver);

// Timers: in manual mode no real time passes; AdvanceTimers fires what falls due, in order.
void SetManualTimers(bool manual);
void AdvanceTimers(unsigned milliseconds);
// At most this many timers at once (default: unlimited); SetTimer answers 0 beyond it.
void SetTimerCapacity(int capacity);
int ActiveTimerCount();

// Opens a URL instead of the desktop; answers whether it was opened.
using UrlOpener = std::function<bool(const std::string& url)>;
UrlOpener SetUrlOpener(UrlOpener opener);

// Takes the files MoveToTrash is given instead of the desktop's trash; answers whether it took one.
using TrashMover = std::function<bool(const std::filesystem::path& file)>;
TrashMover SetTrashMover(TrashMover mover);

// The clipboard refuses to open while this is false.
void SetClipboardAvailable(bool available);

// Sees each command a window is sent, before it is routed: how a test knows that a menu item or
// a key reached the window.
using CommandObserver = std::function<void(const TWindow& window, int id)>;
CommandObserver SetCommandObserver(CommandObserver observer);

// Runs every queued message and deferred deletion until none is left.
void ProcessPendingMessages();

}  // namespace lampstep
