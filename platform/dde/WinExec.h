#pragma once
// Starting a program by name, as WinExec did for a DDE server that was not running.
#include <string_view>

#include "platform/WinTypes.h"  // the SW_ show commands

namespace lampstep {

inline constexpr unsigned WINEXEC_FILE_NOT_FOUND = 2;
inline constexpr unsigned WINEXEC_BAD_FORMAT = 11;
inline constexpr unsigned WINEXEC_STARTED = 33;  // any value above 31 is success

// Runs the program called `name` (Windows-1252) from PATH, first as given, then in lower case:
// no shell, no arguments, nothing but the choice of program. A name with a '/' is refused, and
// empty PATH entries are skipped, so only the folders PATH names decide what runs. The program's
// standard streams are /dev/null. Returns once the program owns the bus name of the DDE service
// `name`, or has exited, or after 5 seconds; meanwhile the windows repaint and the user's input
// waits (see platform/system/Waits.h). The show command has no meaning here.
unsigned WinExec(std::string_view name, int show);

}  // namespace lampstep
