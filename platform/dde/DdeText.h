#pragma once
// Names on the bus are D-Bus strings (UTF-8); inside the program they are Windows-1252 bytes.
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace lampstep {

// Every byte has a character; the five bytes Windows-1252 leaves open map to the C1 controls.
QString DdeTextToUnicode(std::string_view text);
// Empty when a character has no Windows-1252 byte.
std::optional<std::string> DdeTextFromUnicode(const QString& text);

}  // namespace lampstep
