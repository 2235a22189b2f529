#pragma once
// Conversions between the single-byte code pages of package texts and UTF-8, for the places
// where texts leave the program (the package tool's output) or enter it from UTF-8 sources.
#include <optional>
#include <string>
#include <string_view>

namespace lampstep {

enum class Codepage { kWindows1252, kCp437 };

// The character a byte stands for. Bytes below 0x80 are ASCII in both; the five bytes that
// Windows-1252 leaves undefined stand for the C1 controls of the same value, as Windows maps them.
char32_t CodepageToUnicode(Codepage page, unsigned char byte);

// The byte for a character, or nothing when the code page cannot hold it. C1 controls are refused.
std::optional<unsigned char> UnicodeToCodepage(Codepage page, char32_t c);

// Whether the byte stands for a printable character of the page (not a control, not undefined).
bool IsPrintableInCodepage(Codepage page, unsigned char byte);

std::string CodepageToUtf8(Codepage page, std::string_view bytes);

// The page's bytes for a UTF-8 text, or nothing when the text is malformed or holds a character
// the page cannot hold.
std::optional<std::string> Utf8ToCodepage(Codepage page, std::string_view utf8);

// Appends c to out as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Decodes the UTF-8 character at text[pos] and moves pos past it; nothing (pos unchanged) for a
// malformed sequence, an overlong form, a surrogate or a value above U+10FFFF.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);

// Whether the byte is a blank of a text from outside: space, tab, line feed or carriage return.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text with its line breaks, tabs and runs of blanks made single blanks, and none at its ends
// (a text from a SWORD module, whose markup leaves them).
std::string CollapseBlanks(std::string_view text);

}  // namespace lampstep
