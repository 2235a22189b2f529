/*
 * Builds the passage window's HTML from a ShownPassage. It writes the reference as a heading, then
 * the translation's description and abbreviation, each falling back to the module name. Verses
 * follow, run together into paragraphs, with a chapter heading whenever book or chapter changes.
 * Every piece of text passes through Escaped, and CommonBookName gives headings the usual book
 * names.
 */
#include "tools/lampstep-passage/PassageText.h"

#include <string_view>
#include <utility>

namespace lampstep {
namespace {

// Each byte is handled once, so "&" becomes "&amp;" without being escaped again.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string CommonBookName(std::string_view swordName) {
    if (swordName == "Revelation of John") return "Revelation";
    if (swordName == "Psalms") return "Psalm";
    static constexpr std::pair<std::string_view, std::string_view> kNumbers[] = {
        {"III ", "3 "}, {"II ", "2 "}, {"I ", "1 "}};
    for (const auto& [roman, arabic] : kNumbers) {
        if (swordName.substr(0, roman.size()) == roman)
            return std::string(arabic) + std::string(swordName.substr(roman.size()));
    }
    return std::string(swordName);
}

std::string PassageHtml(const ShownPassage& shown) {
    const BibleModule& module = shown.translation.module;
    std::string html = "<h2>" + Escaped(shown.reference) + "</h2>\n<p><i>";
    html += Escaped(module.description.empty() ? module.name : module.description);
    html += " (" + Escaped(module.abbreviation.empty() ? module.name : module.abbreviation) + ")</i></p>\n";
    // Points at the place of the verse that opened the current chapter heading; it stays valid
    // because the vector is not changed during the loop.
    const VersePlace* chapter = nullptr;
    bool open = false;  // a paragraph of verses
    for (const PassageVerse& verse : shown.passage.verses) {
        const bool newChapter =
            !chapter || chapter->book != verse.place.book || chapter->chapter != verse.place.chapter;
        // A paragraph closes at a new chapter and also before a superscription, so the verse after
        // a heading starts a fresh paragraph.
        if (open && (newChapter || !verse.heading.empty())) {
            html += "</p>\n";
            open = false;
        }
        if (newChapter) {
            html += "<h3>" + Escaped(CommonBookName(verse.place.book)) + ' ' + std::to_string(verse.place.chapter) +
                    "</h3>\n";
            chapter = &verse.place;
        }
        if (!verse.heading.empty()) html += "<h4><i>" + Escaped(verse.heading) + "</i></h4>\n";
        // A verse with a heading but no text shows only its heading.
        if (verse.text.empty()) continue;
        html += open ? " " : "<p>";
        open = true;
        // The verse number and the text's first word are joined by a non-breaking space, and
        // verses within one paragraph are separated by a plain blank.
        html += "<sup>" + std::to_string(verse.place.verse) + "</sup>&nbsp;" + Escaped(verse.text);
    }
    if (open) html += "</p>\n";
    if (shown.passage.shortened) {
        html += "<p><i>Only the first " + std::to_string(kPassageVersesMax) + " verses are shown.</i></p>\n";
    }
    return html;
}

}  // namespace lampstep
