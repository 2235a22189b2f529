#pragma once
// Waits for another program (a DDE transaction, a started server) keep the program answering
// the bus, its timers and repaints, but take no user input: a command still on the stack must
// not see the user close its window or start a second command. A quit request that comes in
// during a wait is held here and carried out once the last wait has ended. No Qt.
#include <functional>

namespace lampstep {

// Marks a wait for as long as it lives; waits may nest.
class ScopedWait {
public:
    ScopedWait();
    ~ScopedWait();
    ScopedWait(const ScopedWait&) = delete;
    ScopedWait& operator=(const ScopedWait&) = delete;
};

// Whether a wait is running now.
bool Waiting();

// Runs `action` at once when no wait is running; otherwise when the outermost wait ends.
void AfterWaits(std::function<void()> action);

}  // namespace lampstep
