#pragma once
// Bookkeeping the framework's files share with each other (no Qt).
#ifndef LAMPSTEP_PLATFORM_INTERNAL
#error "platform/FrameworkInternal.h is private to the window framework; use the public headers of platform/"
#endif

#include <functional>

#include "platform/WinTypes.h"

namespace lampstep {

class TWindow;

// Counts messages posted and not yet handled, so that the harness can run the queue dry.
void NotePostedMessage(int delta);
int PendingPostedMessages();

// Stops every timer of a window that is going.
void KillAllTimers(TWindow* window);

// Called once the window has been destroyed (the application watches its main window).
void SetDestroyedCallback(TWindow& window, std::function<void()> callback);

}  // namespace lampstep
