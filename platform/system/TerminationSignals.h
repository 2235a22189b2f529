#pragma once
// SIGTERM, SIGINT and SIGHUP (the session's end, Ctrl+C, a closed terminal) as something an event
// loop can watch: the handler only writes the signal's number to a pipe, and the loop reads it from
// the other end when that becomes readable, then asks itself to quit in its own way. Both programs
// with a window use it. No Qt.

namespace lampstep {

// Starts catching the three signals. Gives the descriptor to watch for reading, or -1 when no pipe
// could be made (the signals then keep their default action). Later calls give the same descriptor.
int CatchTerminationSignals();

// The last of the signals that came since the previous call, 0 for none. Never blocks.
int TakeTerminationSignal();

// Gives a caught signal its default action and raises it again: the program ends as that signal
// means it to, for when there is nothing left to close in order.
void EndBySignal(int signal);

}  // namespace lampstep
