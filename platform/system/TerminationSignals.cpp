/*
 * Turns the three signals into bytes on a self-pipe: the handler writes to g_pipe, the event loop
 * watches its read end, TakeTerminationSignal drains it, and EndBySignal ends the program by the
 * signal afterwards.
 */
#include "platform/system/TerminationSignals.h"

#include <csignal>
#include <initializer_list>
#include <fcntl.h>
#include <unistd.h>

namespace lampstep {

namespace {

// Both ends stay -1 until CatchTerminationSignals succeeds, so a failed pipe2 is tried again on
// the next call.
int g_pipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int signal) {
    // Only what is safe in a handler: one byte, never blocking (a full pipe already holds a request).
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (g_pipe[1] >= 0) {
        [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
    }
}

}  // namespace

int CatchTerminationSignals() {
    if (g_pipe[0] >= 0) return g_pipe[0];
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    return g_pipe[0];
}

int TakeTerminationSignal() {
    if (g_pipe[0] < 0) return 0;
    unsigned char byte = 0;
    int signal = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) signal = byte;
    return signal;
}

void EndBySignal(int signal) {
    if (signal <= 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace lampstep
