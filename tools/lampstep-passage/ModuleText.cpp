#include "tools/lampstep-passage/ModuleText.h"

#include "engine/Codepage.h"

namespace lampstep {
namespace {

constexpr std::string_view kNoteEnd = "</note>";

// Letters and digits, and every byte of a UTF-8 sequence (the letters of other scripts).
bool IsWordByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0x80;
}

// "<note>" or "<note ...>", and not "<notes>".
bool IsNoteStart(std::string_view tag) {
    return tag.size() >= 6 && tag.substr(0, 5) == "<note" && (tag[5] == '>' || IsBlank(tag[5]) || tag[5] == '/');
}

// The first character shown from `i` on, past any tags; a blank at the end.
char FirstShown(std::string_view raw, std::size_t i) {
    while (i < raw.size() && raw[i] == '<') {
        const std::size_t close = raw.find('>', i);
        if (close == std::string_view::npos) return ' ';
        i = close + 1;
    }
    return i < raw.size() ? raw[i] : ' ';
}

}  // namespace

TitledEntry SplitTitles(std::string_view raw) {
    constexpr std::string_view kEnd = "</title>";
    TitledEntry entry;
    std::size_t from = 0;
    for (std::size_t at = raw.find("<title"); at != std::string_view::npos; at = raw.find("<title", from)) {
        const char next = at + 6 < raw.size() ? raw[at + 6] : '\0';
        const std::size_t end = raw.find(kEnd, at);
        // "<titles>" is another element; an unclosed title is left in the text.
        if ((next != '>' && !IsBlank(next)) || end == std::string_view::npos) break;
        entry.rest.append(raw.substr(from, at - from));
        if (!entry.titles.empty()) entry.titles += ' ';
        entry.titles.append(raw.substr(at, end + kEnd.size() - at));
        from = end + kEnd.size();
    }
    entry.rest.append(raw.substr(from));
    return entry;
}

std::string SeparateNotes(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    char lastShown = ' ';
    std::size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] != '<') {
            lastShown = raw[i];
            out += raw[i++];
            continue;
        }
        const std::size_t close = raw.find('>', i);
        if (close == std::string_view::npos) {
            out.append(raw.substr(i));
            break;
        }
        const std::string_view tag = raw.substr(i, close - i + 1);
        std::size_t end = close + 1;
        if (IsNoteStart(tag) && raw[close - 1] != '/') {
            const std::size_t noteEnd = raw.find(kNoteEnd, end);
            end = noteEnd == std::string_view::npos ? raw.size() : noteEnd + kNoteEnd.size();
        }
        out.append(raw.substr(i, end - i));
        i = end;
        if (IsNoteStart(tag) && IsWordByte(lastShown) && IsWordByte(FirstShown(raw, i))) {
            out += ' ';
            lastShown = ' ';
        }
    }
    return out;
}

}  // namespace lampstep
