#pragma once
// DOS-style directory listings: the "normal files" of a folder matching a pattern such as
// "*.LSP", in a fixed order, and the way back from a lower-case name to the real file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lampstep {

// Whether name matches pattern: '*' stands for any run of characters, '?' for one, letters
// compare case-insensitively. A pattern ending in ".*" also matches names without a dot, as DOS did.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// The names of the normal files in dir that match pattern, sorted by byte value. A normal file is
// a regular file, or a symbolic link to one, whose name does not begin with a dot. Nothing when
// dir cannot be read.
std::vector<std::string> ListNormalFiles(const std::filesystem::path& dir, std::string_view pattern);

// The normal file in dir whose name equals name case-insensitively; an exact match first,
// else the first in byte order.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& dir, std::string_view name);

// A file name as the program shows it: A to Z in lower case, every other byte unchanged.
std::string LowerCaseName(std::string_view name);
// The same, in place.
void LowerCaseNameInPlace(std::string& name);

// A file name (bytes in the locale's encoding, UTF-8) as a text of the program (Windows-1252),
// for a message that names the file: a character without a Windows-1252 byte, and a byte that
// is not UTF-8, show as '?'. Only for showing: the name's own bytes are what finds the file.
std::string FileNameText(std::string_view name);

}  // namespace lampstep
