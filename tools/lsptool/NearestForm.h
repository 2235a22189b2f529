#pragma once
// Texts from outside (SWORD modules) in the package code page without losing characters: what
// Windows-1252 cannot hold becomes its nearest form (ș → s, ǘ → ü, ﬁ → fi, → → ->, Greek,
// Cyrillic and Hebrew letters transliterated), '?' when there is none.
#include <string>
#include <string_view>

namespace lampstep {

// The Windows-1252 bytes of a UTF-8 text. Combining accents join the letter before them when
// the code page has the pair as one letter and are left out otherwise, as are invisible format
// characters (zero-width joiners, byte-order marks). Bytes that are not UTF-8 are taken as
// Latin-1, the encoding of SWORD modules that declare none.
std::string NearestWindows1252(std::string_view utf8);

// The text as UTF-8, its bytes that are not UTF-8 taken as Latin-1 as above.
std::string AsUtf8(std::string_view text);

}  // namespace lampstep
