#include "tools/lampstep-passage/PassageText.h"

#include <string_view>

namespace lampstep {
namespace {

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

std::string PassageHtml(const ShownPassage& shown) {
    const BibleModule& module = shown.translation.module;
    std::string html = "<h2>" + Escaped(shown.reference) + "</h2>\n<p><i>";
    html += Escaped(module.description.empty() ? module.name : module.description);
    html += " (" + Escaped(module.abbreviation.empty() ? module.name : module.abbreviation) + ")</i></p>\n";
    const VersePlace* chapter = nullptr;
    for (const PassageVerse& verse : shown.passage.verses) {
        if (!chapter || chapter->book != verse.place.book || chapter->chapter != verse.place.chapter) {
            if (chapter) html += "</p>\n";
            html += "<h3>" + Escaped(verse.place.book) + ' ' + std::to_string(verse.place.chapter) + "</h3>\n<p>";
            chapter = &verse.place;
        } else {
            html += ' ';
        }
        html += "<sup>" + std::to_string(verse.place.verse) + "</sup>&nbsp;" + Escaped(verse.text);
    }
    if (chapter) html += "</p>\n";
    if (shown.passage.shortened) {
        html += "<p><i>Only the first " + std::to_string(kPassageVersesMax) + " verses are shown.</i></p>\n";
    }
    return html;
}

}  // namespace lampstep
