/*
 * Reads a devotional's raw markup with a small tag scanner rather than a parser. TagAt finds one
 * tag's extent and lower-case name, and the public functions walk the raw text with it.
 * PlainParagraphs splits the filtered text at the marks MarkParagraphs inserted. ReferenceTexts
 * takes each reference from an attribute through Attribute, or else from the enclosed text through
 * TextUntilClose.
 */
#include "tools/lsptool/DevotionalMarkup.h"

#include <algorithm>
#include <optional>

namespace lampstep {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// One tag: its lower-case name, whether it closes, and its text from '<' to '>'.
struct Tag {
    std::string name;
    bool closing = false;
    std::string_view text;
};

// The tag starting at raw[at] == '<', or nothing when it does not end.
std::optional<Tag> TagAt(std::string_view raw, std::size_t at) {
    const std::size_t close = raw.find('>', at);
    // An unterminated '<' yields nothing; callers then treat it as text or stop.
    if (close == std::string_view::npos) return std::nullopt;
    Tag tag;
    tag.text = raw.substr(at, close - at + 1);
    // The name stops at a blank or '/', so <br/> is named "br", and </P> is named "p" with closing
    // set.
    std::size_t i = at + 1;
    if (i < close && raw[i] == '/') {
        tag.closing = true;
        ++i;
    }
    while (i < close && !IsBlank(raw[i]) && raw[i] != '/') tag.name += Lower(raw[i++]);
    return tag;
}

// The value of attribute `name` (lower case) in a tag's text, quoted with " or '.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
    // Only the copy used for searching is lowered. Its offsets match the original, and the value
    // is cut from the original, so the value keeps its case.
    std::string lowered(tag);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    for (std::size_t at = lowered.find(name); at != std::string::npos; at = lowered.find(name, at + 1)) {
        // A match counts only after a blank, so `passage` inside a longer attribute name such as
        // `xpassage` is skipped.
        if (at == 0 || !IsBlank(lowered[at - 1])) continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && IsBlank(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsBlank(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const std::size_t end = tag.find(tag[i], i + 1);
        // A quote that never closes ends the search with no value.
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(tag.substr(i + 1, end - i - 1));
    }
    return std::nullopt;
}

// The text between a tag that ends at `from` and the closing tag `name`, with inner tags left out.
std::string TextUntilClose(std::string_view raw, std::size_t from, std::string_view name) {
    std::string text;
    // Inner tags are skipped whole. Collecting stops at the matching closing tag, at a '<' with no
    // '>', or at the end of raw.
    for (std::size_t i = from; i < raw.size();) {
        if (raw[i] != '<') {
            text += raw[i++];
            continue;
        }
        const std::optional<Tag> tag = TagAt(raw, i);
        if (!tag || (tag->closing && tag->name == name)) break;
        i += tag->text.size();
    }
    return text;
}

std::string Trimmed(std::string_view text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    // For an all-blank text, first ends up at the end and last at the beginning, hence the
    // comparison.
    return first < last ? std::string(first, last) : std::string();
}

}  // namespace

std::string MarkParagraphs(std::string_view raw) {
    static constexpr std::string_view kBreaks[] = {"p", "br", "div", "lb", "cm", "cl"};
    std::string out;
    out.reserve(raw.size() + raw.size() / 8);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // The mark goes in front of the '<', and the tag itself is still copied unchanged.
        if (raw[i] == '<') {
            if (const std::optional<Tag> tag = TagAt(raw, i);
                tag && std::find(std::begin(kBreaks), std::end(kBreaks), tag->name) != std::end(kBreaks))
                out += kParagraphMark;
        }
        out += raw[i];
    }
    return out;
}

std::vector<std::string> PlainParagraphs(std::string_view plain) {
    std::vector<std::string> paragraphs;
    std::string current;
    // `blank` records a pending separator and is set only after some text, so leading and trailing
    // blanks vanish: "  a \n\t b " becomes "a b".
    bool blank = false;
    const auto finish = [&] {
        if (!current.empty()) paragraphs.push_back(std::move(current));
        current.clear();
        blank = false;
    };
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (plain.compare(i, kParagraphMark.size(), kParagraphMark) == 0) {
            finish();
            // This is one less than the mark's size because the loop's ++i steps over its last
            // byte.
            i += kParagraphMark.size() - 1;
        } else if (IsBlank(plain[i])) {
            blank = !current.empty();
        } else {
            if (blank) current += ' ';
            blank = false;
            current += plain[i];
        }
    }
    finish();
    return paragraphs;
}

std::vector<std::string> ReferenceTexts(std::string_view raw) {
    std::vector<std::string> references;
    // The scan resumes one byte after each '<', so tags nested inside a reference are visited too.
    for (std::size_t i = raw.find('<'); i != std::string_view::npos; i = raw.find('<', i + 1)) {
        const std::optional<Tag> tag = TagAt(raw, i);
        if (!tag || tag->closing) continue;
        std::optional<std::string> named;
        if (tag->name == "scripref") {
            named = Attribute(tag->text, "passage");
        } else if (tag->name == "reference") {
            named = Attribute(tag->text, "osisref");
            // "Bible.KJV:Rom.8.28": OSIS references use no colon but the one after a work.
            if (named && named->find(':') != std::string::npos) named->erase(0, named->find(':') + 1);
        } else {
            continue;
        }
        // A tag such as <reference osisRef="..."/> encloses no text, so no closing tag is searched
        // for.
        const bool selfClosing = tag->text.size() >= 2 && tag->text[tag->text.size() - 2] == '/';
        std::string text = named ? Trimmed(*named) : std::string();
        // An empty or missing attribute falls back to the text up to the closing tag of the same
        // name. References that stay empty are dropped.
        if (text.empty() && !selfClosing) text = Trimmed(TextUntilClose(raw, i + tag->text.size(), tag->name));
        if (!text.empty()) references.push_back(std::move(text));
    }
    return references;
}

}  // namespace lampstep
