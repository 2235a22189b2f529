/*
 * Reads and writes the line-based text form of a package image. Parse takes one line at a time:
 * Tokenize splits it into bare words and quoted texts, with ReadString resolving escapes. Keyword
 * then handles a line led by a word, and AddChunks handles a line led by a text while inDay_ says
 * a day is open. Mistakes are recorded with their line and parsing goes on, so one run reports
 * them all. The checks that need the whole source (missing titles, missing days and trailer
 * lengths) run after the last line. FormatPackageSource writes an image in the order the parser
 * requires, escaping bytes with Quote.
 */
#include "tools/lsptool/PackageSource.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

#include "engine/Codepage.h"
#include "engine/PackageCheck.h"

namespace lampstep {

namespace {

// A quoted text as written: characters, and bytes given as \xHH (stored above the Unicode range).
using SourceText = std::u32string;
// One past the last Unicode code point, so kRawByte + b for a byte b from 0 to 255 never collides
// with a character. Encode subtracts it again: \x0A is held as 0x11000A and written as byte 0x0A.
constexpr char32_t kRawByte = 0x110000;

// Holds either a bare word in word or a quoted text in text, as isString says.
struct Token {
    bool isString = false;
    std::string word;
    SourceText text;
};

class Parser {
public:
    Parser(PackageImage& image, std::vector<Problem>& errors) : image_(image), errors_(errors) {}

    void Parse(std::string_view source);

private:
    void Error(std::string message) { errors_.push_back({line_, std::move(message)}); }
    bool Tokenize(std::string_view line, std::vector<Token>& tokens);
    bool ReadString(std::string_view line, std::size_t& pos, SourceText& text);
    std::optional<std::string> Encode(const SourceText& text, Codepage page, const char* what);
    std::optional<unsigned long> Number(const std::vector<Token>& tokens, std::size_t i, unsigned long max, const char* what);
    bool ExpectCount(const std::vector<Token>& tokens, std::size_t count, const char* usage);
    void Keyword(const std::vector<Token>& tokens);
    void AddChunks(const std::vector<Token>& tokens, std::size_t first);
    bool Once(bool& seen, const char* keyword);
    bool BeforeDays(const char* keyword);

    PackageImage& image_;
    std::vector<Problem>& errors_;
    std::size_t line_ = 0;
    // Index of the last day read, -1 before any. Since days must come in order, it also tells
    // which days exist.
    int lastDay = -1;
    // Set by a day line and cleared by any other keyword line. Blank and comment lines leave it as
    // it is, so a day's continuation texts may be separated by them.
    bool inDay_ = false;
    // Line numbers, so a trailer that is too long, found only after the last line, is reported at
    // its day.
    std::array<std::size_t, kPackageDays> dayLines_{};  // where each day starts
    // Flags for keywords a package may have once; titles and days are limited by other checks.
    bool seenKind_ = false, seenReserved_ = false, seenMarker_ = false, seenDescription_ = false,
         seenSpare_ = false, seenTrailing_ = false;
};

std::string Describe(char32_t c) {
    char code[16];
    // For example 'ș' (U+0219); %04X gives at least four hex digits.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string out = "'";
    AppendUtf8(out, c);
    return out + "' (" + code + ")";
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Parser::ReadString(std::string_view line, std::size_t& pos, SourceText& text) {
    ++pos;  // the opening quote
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            // A backslash that ends the line leaves the loop and gets the missing-quote error.
            if (pos + 1 >= line.size()) break;
            const char e = line[pos + 1];
            pos += 2;
            switch (e) {
                case '"': text += U'"'; continue;
                case '\\': text += U'\\'; continue;
                case 'n': text += kRawByte + 0x0A; continue;
                case 'r': text += kRawByte + 0x0D; continue;
                case 't': text += kRawByte + 0x09; continue;
                case 'x': {
                    const int hi = pos < line.size() ? HexValue(line[pos]) : -1;
                    const int lo = pos + 1 < line.size() ? HexValue(line[pos + 1]) : -1;
                    if (hi < 0 || lo < 0) {
                        Error("\\x needs two hex digits, as in \\x0A");
                        return false;
                    }
                    text += kRawByte + static_cast<char32_t>(hi * 16 + lo);
                    pos += 2;
                    continue;
                }
                default:
                    Error(std::string("unknown escape \\") + e + "; write \\\\ for a backslash");
                    return false;
            }
        }
        // Unlike NearestWindows1252, a byte that is not UTF-8 is an error here rather than being
        // taken as Latin-1.
        const auto decoded = DecodeUtf8(line, pos);
        if (!decoded) {
            Error("the text is not valid UTF-8");
            return false;
        }
        if (*decoded < 0x20 || *decoded == 0x7F) {
            Error("a control character inside a text; write it as \\xHH");
            return false;
        }
        text += *decoded;
    }
    Error("the text has no closing quote on this line");
    return false;
}

// Spaces, tabs and carriage returns separate tokens, so CRLF line ends read correctly. A # outside
// a quote ends the line. A quote also ends a bare word, so a word and a text need no space between
// them. Returns false, with tokens incomplete, when a text is broken.
bool Parser::Tokenize(std::string_view line, std::vector<Token>& tokens) {
    std::size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++pos;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token token;
            token.isString = true;
            if (!ReadString(line, pos, token.text)) return false;
            tokens.push_back(std::move(token));
        } else {
            const std::size_t start = pos;
            while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r' && line[pos] != '"')
                ++pos;
            tokens.push_back({false, std::string(line.substr(start, pos - start)), {}});
        }
    }
    return true;
}

// Raw bytes pass through unchanged, and every other character must exist in page. The first one
// that does not is reported, naming what was being encoded, and nothing is returned.
std::optional<std::string> Parser::Encode(const SourceText& text, Codepage page, const char* what) {
    std::string bytes;
    for (char32_t c : text) {
        if (c >= kRawByte) {
            bytes += static_cast<char>(c - kRawByte);
            continue;
        }
        const auto byte = UnicodeToCodepage(page, c);
        if (!byte) {
            Error(Describe(c) + " in the " + what + " has no " +
                  (page == Codepage::kCp437 ? "code page 437" : "Windows-1252") + " character; write \\xHH for a byte");
            return std::nullopt;
        }
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

// Accepts decimal or 0x/0X hex and requires the whole word to be consumed. So "0x1F" gives 31,
// while "12a", "-5" or a bare "0x" (read as decimal, stopping after the 0) are errors.
std::optional<unsigned long> Parser::Number(const std::vector<Token>& tokens, std::size_t i, unsigned long max,
                                            const char* what) {
    if (i >= tokens.size() || tokens[i].isString) {
        Error(std::string("expected a number for ") + what);
        return std::nullopt;
    }
    const std::string& w = tokens[i].word;
    unsigned long value = 0;
    const bool hex = w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X');
    const char* first = w.data() + (hex ? 2 : 0);
    const auto [end, ec] = std::from_chars(first, w.data() + w.size(), value, hex ? 16 : 10);
    if (ec != std::errc() || end != w.data() + w.size() || value > max) {
        Error(std::string("'") + w + "' is not a number from 0 to " + std::to_string(max) + " for " + what);
        return std::nullopt;
    }
    return value;
}

bool Parser::ExpectCount(const std::vector<Token>& tokens, std::size_t count, const char* usage) {
    if (tokens.size() == count) return true;
    Error(std::string("expected: ") + usage);
    return false;
}

// A repeat is an error, and the first value stays.
bool Parser::Once(bool& seen, const char* keyword) {
    if (seen) {
        Error(std::string("a second '") + keyword + "'; a package has one");
        return false;
    }
    seen = true;
    return true;
}

bool Parser::BeforeDays(const char* keyword) {
    if (lastDay < 0) return true;
    Error(std::string("'") + keyword + "' belongs before the first day");
    return false;
}

void Parser::AddChunks(const std::vector<Token>& tokens, std::size_t first) {
    // Day texts are encoded with the page that image_.Kind gives at this moment; BeforeDays keeps
    // a kind line from coming later and changing it.
    const Codepage page = image_.Kind == kOemKind ? Codepage::kCp437 : Codepage::kWindows1252;
    auto& chunks = image_.Days[static_cast<std::size_t>(lastDay)];
    for (std::size_t i = first; i < tokens.size(); ++i) {
        if (!tokens[i].isString) {
            Error("expected texts in double quotes after the day, found '" + tokens[i].word + "'");
            return;
        }
        const auto bytes = Encode(tokens[i].text, page, "day's text");
        // Stops at the first bad text; chunks from earlier texts on the same line stay.
        if (!bytes) return;
        // A long text is cut into chunks of the most one chunk holds.
        std::size_t at = 0;
        // A do-while loop, so an empty text still makes one empty chunk. With a 255-byte limit,
        // 600 bytes become chunks of 255, 255 and 90.
        do {
            chunks.push_back(bytes->substr(at, kChunkMax));
            at += kChunkMax;
        } while (at < bytes->size());
    }
}

// For each keyword, the checks on token count, place in the source and repetition run in order,
// and only the first that fails is reported. Every keyword line closes an open day.
void Parser::Keyword(const std::vector<Token>& tokens) {
    const std::string& key = tokens[0].word;
    inDay_ = false;
    if (key == "kind") {
        if (!ExpectCount(tokens, 2, "kind N") || !BeforeDays("kind") || !Once(seenKind_, "kind")) return;
        if (const auto n = Number(tokens, 1, 255, "the kind")) {
            if (!IsAcceptedKind(static_cast<std::uint8_t>(*n)))
                Error("kind " + std::to_string(*n) + " is not one the program reads (" + AcceptedKindsText() + ")");
            image_.Kind = static_cast<std::uint8_t>(*n);
        }
    } else if (key == "reserved") {
        if (!ExpectCount(tokens, 2, "reserved N") || !Once(seenReserved_, "reserved")) return;
        if (const auto n = Number(tokens, 1, 0xFFFF, "the reserved word")) image_.Reserved = static_cast<std::uint16_t>(*n);
    } else if (key == "marker") {
        if (!ExpectCount(tokens, 2, "marker \"c\" or marker none") || !Once(seenMarker_, "marker")) return;
        // none stores 0, the value FormatPackageSource writes back as none.
        if (!tokens[1].isString && tokens[1].word == "none") {
            image_.TrailerMarker = 0;
            return;
        }
        if (!tokens[1].isString) {
            Error("expected: marker \"c\" or marker none");
            return;
        }
        const auto bytes = Encode(tokens[1].text, Codepage::kWindows1252, "marker");
        if (!bytes) return;
        // The marker must be one byte after encoding, so a \xHH escape also gives a marker.
        if (bytes->size() != 1) {
            Error("the marker is one character");
            return;
        }
        image_.TrailerMarker = (*bytes)[0];
    } else if (key == "title") {
        if (!BeforeDays("title")) return;
        // Accepts title "text" or title "text" padding "bytes", and nothing else.
        if (!(tokens.size() == 2 || (tokens.size() == 4 && !tokens[2].isString && tokens[2].word == "padding")) ||
            !tokens[1].isString || (tokens.size() == 4 && !tokens[3].isString)) {
            Error("expected: title \"text\" (optionally followed by padding \"bytes\")");
            return;
        }
        if (image_.Titles.size() == kMaxTitles) {
            static_assert(kMaxTitles == 7, "the message names the title beyond the last by its ordinal");
            Error("an eighth title; a package has at most " + std::to_string(kMaxTitles));
            return;
        }
        PackageTitle title;
        const auto text = Encode(tokens[1].text, Codepage::kWindows1252, "title");
        if (!text) return;
        if (text->size() > kTitleMax) {
            Error("the title is " + std::to_string(text->size()) + " bytes long; at most " + std::to_string(kTitleMax) + " fit");
            return;
        }
        title.Text = *text;
        if (tokens.size() == 4) {
            const auto padding = Encode(tokens[3].text, Codepage::kWindows1252, "padding");
            if (!padding) return;
            // The padding fills the slot exactly: with 40-byte slots, a 30-byte title needs 10
            // bytes of padding.
            if (padding->size() != kTitleMax - text->size()) {
                Error("the padding must fill the rest of the title's slot: " + std::to_string(kTitleMax - text->size()) + " bytes");
                return;
            }
            title.Padding = *padding;
        }
        image_.Titles.push_back(std::move(title));
    } else if (key == "description") {
        if (!ExpectCount(tokens, 2, "description \"text\"") || !Once(seenDescription_, "description")) return;
        if (!tokens[1].isString) {
            Error("expected: description \"text\"");
            return;
        }
        const auto text = Encode(tokens[1].text, Codepage::kWindows1252, "description");
        if (!text) return;
        if (text->size() > kDescriptionMax) {
            Error("the description is " + std::to_string(text->size()) + " bytes long; at most " + std::to_string(kDescriptionMax) + " fit");
            return;
        }
        image_.Description = *text;
    } else if (key == "spare") {
        if (!ExpectCount(tokens, 4, "spare A B C") || !Once(seenSpare_, "spare")) return;
        for (std::size_t i = 0; i < 3; ++i)
            if (const auto n = Number(tokens, i + 1, 0xFFFFFFFFul, "a spare offset"))
                image_.SpareOffsets[i] = static_cast<std::uint32_t>(*n);
    } else if (key == "day") {
        // Day numbers must run 0, 1, 2 and on, with none skipped or repeated: after day 4, either
        // a day 6 or a second day 4 is reported as expecting day 5. The rest of the line holds the
        // day's texts.
        const auto n = Number(tokens, 1, kPackageDays - 1, "the day");
        if (!n) return;
        if (static_cast<int>(*n) != lastDay + 1) {
            Error("expected day " + std::to_string(lastDay + 1) + ", found day " + std::to_string(*n) +
                  "; days come once each, in order from 0 to " + std::to_string(kPackageDays - 1));
            return;
        }
        lastDay = static_cast<int>(*n);
        // Kept for the trailer check at the end of Parse.
        dayLines_[*n] = line_;
        inDay_ = true;
        AddChunks(tokens, 2);
    } else if (key == "trailing") {
        if (!ExpectCount(tokens, 2, "trailing \"bytes\"") || !Once(seenTrailing_, "trailing")) return;
        // Accepted only once the last day is read, which also means every day was given.
        if (lastDay != static_cast<int>(kPackageDays) - 1) {
            Error("'trailing' belongs after day " + std::to_string(kPackageDays - 1));
            return;
        }
        if (!tokens[1].isString) {
            Error("expected: trailing \"bytes\"");
            return;
        }
        if (const auto bytes = Encode(tokens[1].text, Codepage::kWindows1252, "trailing bytes")) image_.Trailing = *bytes;
    } else {
        Error("unknown word '" + key + "'; expected kind, marker, title, description, day or a text in double quotes");
    }
}

// Splits on '\n' and numbers lines from 1. The loop runs while start <= size and breaks on the
// last piece, so a final line without a newline is still read. A source ending in '\n' yields one
// empty last line, which does nothing.
void Parser::Parse(std::string_view source) {
    std::size_t start = 0;
    while (start <= source.size()) {
        auto end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        ++line_;
        std::vector<Token> tokens;
        // A line whose text is broken has already been reported and is skipped whole.
        if (Tokenize(source.substr(start, end - start), tokens) && !tokens.empty()) {
            if (!tokens[0].isString) {
                Keyword(tokens);
            } else if (inDay_) {
                // A line led by a text continues the open day, and its texts become further
                // chunks.
                AddChunks(tokens, 0);
            } else {
                Error("a text outside a day; start the day with: day N \"text\"");
            }
        }
        if (end == source.size()) break;
        start = end + 1;
    }
    if (image_.Titles.empty()) Error("the package has no title; it needs " + TitleCountRange());
    if (lastDay < static_cast<int>(kPackageDays) - 1)
        Error("the source ends after " + (lastDay < 0 ? std::string("no day") : "day " + std::to_string(lastDay)) +
              "; every day from 0 to " + std::to_string(kPackageDays - 1) + " needs an entry");
    // The marker may come after the days, so their trailers are measured once all is read.
    for (int d = 0; d <= lastDay; ++d) {
        const auto day = static_cast<std::size_t>(d);
        // Errors here take the day's recorded line rather than line_, and the sort in
        // ParsePackageSource then puts them in place.
        if (const std::size_t length = TrailerLength(image_, day); length > kTrailerMax)
            errors_.push_back({dayLines_[day], "the trailer of day " + std::to_string(d) + " is " + std::to_string(length) +
                                                   " characters long; at most " + std::to_string(kTrailerMax) + " fit"});
    }
}

// Text in double quotes: printable characters of the page as UTF-8, everything else as \xHH.
std::string Quote(std::string_view bytes, Codepage page) {
    std::string out = "\"";
    for (char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += b;
        } else if (IsPrintableInCodepage(page, byte)) {
            AppendUtf8(out, CodepageToUnicode(page, byte));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out + "\"";
}

}  // namespace

Result<PackageImage> ParsePackageSource(std::string_view text) {
    PackageImage image;
    std::vector<Problem> errors;
    Parser(image, errors).Parse(text);
    // The stable sort places errors added at the end of Parse among the others by line, while
    // keeping the order of errors on the same line.
    std::stable_sort(errors.begin(), errors.end(), [](const Problem& a, const Problem& b) { return a.line < b.line; });
    if (!errors.empty()) return Error(std::move(errors));
    return image;
}

std::string FormatPackageSource(const PackageImage& image) {
    // Uses the same rule as AddChunks to pick the page for day texts.
    const Codepage dayPage = image.Kind == kOemKind ? Codepage::kCp437 : Codepage::kWindows1252;
    std::string out =
        "# Lampstep package source. Texts are UTF-8 in double quotes; \\xHH is a byte as stored.\n"
        "# Days run from 0 to 365 as the program counts them (355 is 29 February).\n";
    // Kind and titles are written before any day, as the parser requires.
    out += "kind " + std::to_string(image.Kind) + "\n";
    // Written only when non-zero, as spare is below.
    if (image.Reserved != 0) out += "reserved " + std::to_string(image.Reserved) + "\n";
    out += "marker " + (image.TrailerMarker == 0 ? std::string("none")
                                                 : Quote(std::string(1, image.TrailerMarker), Codepage::kWindows1252)) + "\n";
    for (const auto& title : image.Titles) {
        out += "title " + Quote(title.Text, Codepage::kWindows1252);
        // Padding made only of zeros, or no padding at all, is left out.
        if (title.Padding.find_first_not_of('\0') != std::string::npos)
            out += " padding " + Quote(title.Padding, Codepage::kWindows1252);
        out += "\n";
    }
    out += "description " + Quote(image.Description, Codepage::kWindows1252) + "\n";
    if (image.SpareOffsets != decltype(image.SpareOffsets){})
        out += "spare " + std::to_string(image.SpareOffsets[0]) + " " + std::to_string(image.SpareOffsets[1]) + " " +
               std::to_string(image.SpareOffsets[2]) + "\n";
    out += "\n";
    for (std::size_t d = 0; d < kPackageDays; ++d) {
        const auto& chunks = image.Days[d];
        // The first chunk goes on the day line and each further one on an indented line of its
        // own, which Parse reads as continuation texts. A day without chunks is written as an
        // empty text.
        out += "day " + std::to_string(d) + " " + Quote(chunks.empty() ? std::string() : chunks[0], dayPage) + "\n";
        for (std::size_t i = 1; i < chunks.size(); ++i) out += "    " + Quote(chunks[i], dayPage) + "\n";
    }
    // Written after the last day, the only place the parser accepts it.
    if (!image.Trailing.empty()) out += "trailing " + Quote(image.Trailing, Codepage::kWindows1252) + "\n";
    return out;
}

}  // namespace lampstep
