#pragma once
// What assistive technology reads of a window whose content is painted: its text, in reading
// order, given by the window whenever it changes.
#include <string_view>

namespace lampstep {

class TWindow;

// The window's text (Windows-1252) as screen readers get it through the toolkit's accessibility
// interface; they are told of each change. A window that has none yet is left as it is.
void SetAccessibleText(TWindow& window, std::string_view text);

}  // namespace lampstep
