#pragma once
// Texts stay Windows-1252 bytes inside the program; these convert them at the Qt boundary:
// drawing, widgets, the clipboard and names on the bus.
#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/Windows1252Table.h"

namespace lampstep {

// Every byte has a character: the five bytes that Windows-1252 leaves undefined map to the
// control characters of the same value, as Windows itself converts them.
QString FromWindows1252(std::string_view text);

// Empty when some character has no Windows-1252 byte.
std::optional<std::string> ToWindows1252(const QString& text);

}  // namespace lampstep
