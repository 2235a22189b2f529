#pragma once
// The header of the named ids of one resource file: the control ids of its dialog, or the
// command ids of its menus, so that code and tests name what the data numbers.
#include <string>
#include <string_view>

#include "platform/Resources.h"
#include "platform/Result.h"

namespace lampstep {

// The header declaring, in namespace lampstep::ids::`space`, every name of `script` (read
// from the file `source`, which the header names as its origin), and the resource's own name:
// Template for a dialog's template, MenuName for the menu. A script holds either one dialog or
// at most one menu with accelerators and commands. Refused: an id named Template or MenuName,
// an id without a name (other than -1), a number with two names or a name with two numbers, a
// run Name[0], Name[1]... with a gap, an accelerator given by number.
Result<std::string> BuildIdHeader(const ResourceScript& script, std::string_view space, std::string_view source);

}  // namespace lampstep
