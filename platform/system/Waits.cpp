#include "platform/system/Waits.h"

#include <utility>
#include <vector>

namespace lampstep {

namespace {

struct WaitState {
    int depth = 0;
    std::vector<std::function<void()>> held;
};

WaitState& State() {
    static WaitState state;
    return state;
}

}  // namespace

ScopedWait::ScopedWait() { ++State().depth; }

ScopedWait::~ScopedWait() {
    WaitState& state = State();
    if (--state.depth > 0) return;
    // An action may start a wait of its own and hold more: take the list first.
    while (state.depth == 0 && !state.held.empty()) {
        auto actions = std::exchange(state.held, {});
        for (auto& action : actions) action();
    }
}

bool Waiting() { return State().depth > 0; }

void AfterWaits(std::function<void()> action) {
    if (!action) return;
    if (Waiting()) State().held.push_back(std::move(action));
    else action();
}

}  // namespace lampstep
