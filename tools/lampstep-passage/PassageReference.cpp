#include "tools/lampstep-passage/PassageReference.h"

#include "engine/Codepage.h"

namespace lampstep {

namespace {

constexpr char kEnDash = '\x96';  // Windows-1252

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Book names are in letters of any script; their UTF-8 bytes all count as letters.
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
}

// Reads one side of a range at `pos`: an optional book name, then an optional place, at least
// one of the two. Moves `pos` past it and the blanks after it.
class SideReader {
public:
    explicit SideReader(std::string_view text) : text_(text) {}

    bool Side(std::size_t& pos) const {
        const bool book = Book(pos);
        const bool place = Place(pos);
        return book || place;
    }

private:
    void Blanks(std::size_t& pos) const {
        while (pos < text_.size() && text_[pos] == ' ') ++pos;
    }
    bool Number(std::size_t& pos) const {
        const std::size_t start = pos;
        while (pos < text_.size() && IsDigit(text_[pos])) ++pos;
        return pos > start;
    }
    bool Word(std::size_t& pos) const {
        const std::size_t start = pos;
        while (pos < text_.size() && IsLetter(text_[pos])) ++pos;
        return pos > start;
    }
    // "Genesis", "Gen.", "1 John", "1. Jn", "Song of Solomon": words, the first of which may
    // follow a book's number.
    bool Book(std::size_t& pos) const {
        std::size_t at = pos;
        if (Number(at)) {
            if (at < text_.size() && text_[at] == '.') ++at;
            Blanks(at);
        }
        if (!Word(at)) return false;
        for (;;) {
            std::size_t next = at;
            if (next < text_.size() && text_[next] == '.') ++next;
            Blanks(next);
            if (!Word(next)) {
                at = next;
                break;
            }
            at = next;
        }
        pos = at;
        return true;
    }
    // "3", "3:16", "3.16".
    bool Place(std::size_t& pos) const {
        if (!Number(pos)) return false;
        if (pos + 1 < text_.size() && (text_[pos] == ':' || text_[pos] == '.') && IsDigit(text_[pos + 1])) {
            ++pos;
            Number(pos);
        }
        Blanks(pos);
        return true;
    }

    std::string_view text_;
};

}  // namespace

Result<std::string> ReferenceForParsing(std::string_view reference) {
    const std::size_t first = reference.find_first_not_of(' ');
    if (first == std::string_view::npos) return Error("the reference is empty");
    const std::size_t last = reference.find_last_not_of(' ');
    std::string text(reference.substr(first, last - first + 1));
    for (char& c : text) {
        if (c == kEnDash) c = '-';
    }
    return CodepageToUtf8(Codepage::kWindows1252, text);
}

Result<std::size_t> ReferencePieces(std::string_view reference) {
    const SideReader reader(reference);
    std::size_t pieces = 0;
    std::size_t pos = 0;
    for (;;) {
        while (pos < reference.size() && reference[pos] == ' ') ++pos;
        if (!reader.Side(pos)) return Error("\"" + std::string(reference.substr(pos)) + "\" names no place");
        if (pos < reference.size() && reference[pos] == '-') {
            ++pos;
            while (pos < reference.size() && reference[pos] == ' ') ++pos;
            // Nothing after the hyphen runs to the end of the Bible, as SWORD reads it.
            const bool open = pos == reference.size() || reference[pos] == ',' || reference[pos] == ';';
            if (!open && !reader.Side(pos)) return Error("a range that does not end in a place");
        }
        ++pieces;
        if (pos == reference.size()) return pieces;
        if (reference[pos] != ',' && reference[pos] != ';') {
            return Error("\"" + std::string(reference.substr(pos)) + "\" is not part of a reference");
        }
        ++pos;
    }
}

std::string XiphosAddress(std::string_view module, const VersePlace& verse) {
    // SWORD module names are letters, digits and a few marks; anything else would change what
    // the address means, so Xiphos's own module is used instead.
    bool plain = !module.empty();
    for (const char c : module) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) plain = false;
    }
    std::string address = "sword://";
    if (plain) address += module;
    address += '/';
    address += verse.book;
    address += ' ' + std::to_string(verse.chapter) + ':' + std::to_string(verse.verse);
    return address;
}

}  // namespace lampstep
