/*
 * Turns a SWORD devotional, already read into DevotionalModule and DevotionalDays, into a
 * PackageImage. DayDates maps each package day index to its date by running the program's date
 * rule over a common year, and DevotionalKey gives each date's entry key. DevotionalChunks turns
 * one day into chunks with a trailer. ConfigText, DevotionalTitle and DevotionalDescription make
 * Windows-1252 text of configuration values, and CutTo bounds each result.
 */
#include "tools/lsptool/DevotionalPackage.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Codepage.h"
#include "engine/DaySelection.h"
#include "platform/system/Clock.h"
#include "tools/lsptool/NearestForm.h"

namespace lampstep {
namespace {

// At most `limit` bytes; a longer text ends in `mark`, after the last blank that leaves room.
std::string CutTo(std::string text, std::size_t limit, std::string_view mark) {
    if (text.size() <= limit) return text;
    // With limit 10 and a 3-byte mark, end is 7. A blank at 5 moves the cut there, but a blank at
    // 2 (not past 3) is ignored. The result is at most end plus the mark, within limit.
    std::size_t end = limit - mark.size();
    const std::size_t blank = text.find_last_of(' ', end);
    if (blank != std::string::npos && blank > end / 2) end = blank;
    text.resize(end);
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    return text + std::string(mark);
}

}  // namespace

const std::array<MonthDay, kPackageDays>& DayDates() {
    // The table is built once, on first use, and shared by every later call.
    static const std::array<MonthDay, kPackageDays> dates = [] {
        std::array<MonthDay, kPackageDays> table{};
        static constexpr int kDaysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= kDaysIn[month - 1]; ++day) {
                const FixedClock clock = FixedClock::OnDate(2001, month, day);
                ReadingState state;
                state.clock = &clock;
                BuildDateCaption(state);
                // The index is whatever DateDayIndex gives after BuildDateCaption has run on a
                // state fixed at that date.
                table[static_cast<std::size_t>(DateDayIndex(state))] = MonthDay{month, day};
            }
        }
        // The date rule shows 29 February the entry of 22 December (355) and never chooses 365;
        // the devotional's 29 February goes there, a day's step from 31 December, not lost.
        table[kPackageDays - 1] = MonthDay{2, 29};
        return table;
    }();
    return dates;
}

std::string DevotionalKey(MonthDay date) {
    char key[24];
    // For {3, 7} the key is "03.07".
    std::snprintf(key, sizeof key, "%02d.%02d", date.month, date.day);
    return key;
}

std::vector<std::string> DevotionalChunks(const DevotionalDay& day) {
    std::string text;
    for (const std::string& paragraph : day.paragraphs) {
        // Paragraphs that convert to nothing are dropped, so no empty paragraph leaves a doubled
        // break.
        const std::string converted = CollapseBlanks(NearestWindows1252(paragraph));
        if (converted.empty()) continue;
        if (!text.empty()) text += kParagraphBreak;
        text += converted;
    }
    text = CutTo(std::move(text), kImportedTextMax, kCutMark);
    std::vector<std::string> chunks;
    // The text is cut into fixed pieces of kChunkMax bytes, the last one shorter, so two and a
    // half chunks' worth gives three. An empty text gives no chunks and no trailer.
    for (std::size_t at = 0; at < text.size(); at += kChunkMax) chunks.push_back(text.substr(at, kChunkMax));
    if (chunks.empty()) return chunks;

    std::string reference = CollapseBlanks(NearestWindows1252(day.reference));
    // The reader splits at the last marker, so the reference itself must hold none.
    for (char& c : reference)
        if (c == kImportMarker) c = ' ';
    reference = CollapseBlanks(reference);
    if (!reference.empty()) {
        // One byte for the marker plus at most kChunkMax - 1 for the reference keeps the trailer
        // within one chunk.
        chunks.push_back(kImportMarker + CutTo(std::move(reference), kChunkMax - 1, "\x85"));
    } else {
        // The reader looks for a trailer in the last two chunks only; a hyphen of the text there
        // would become one. Two empty chunks end the entry instead.
        const bool hyphenNearEnd = chunks.back().find(kImportMarker) != std::string::npos ||
                                   (chunks.size() > 1 && chunks[chunks.size() - 2].find(kImportMarker) != std::string::npos);
        if (hyphenNearEnd) chunks.insert(chunks.end(), 2, std::string());
    }
    return chunks;
}

std::string ConfigText(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size();) {
        if (value[i] != '\\') {
            out += value[i++];
            continue;
        }
        std::size_t j = i + 1;
        while (j < value.size() && ((value[j] >= 'a' && value[j] <= 'z') || (value[j] >= 'A' && value[j] <= 'Z'))) ++j;
        const std::string_view word = value.substr(i + 1, j - i - 1);
        if (word.empty()) {  // \\, \{ and the like stand for the character
            // A backslash at the very end has no word and no next character, so it is dropped.
            if (j < value.size()) out += value[j++];
            i = j;
            continue;
        }
        // After the word come an optional '-' and digits, then at most one blank, which belongs to
        // the escape.
        const std::size_t numberStart = j;
        if (j < value.size() && value[j] == '-') ++j;
        while (j < value.size() && value[j] >= '0' && value[j] <= '9') ++j;
        const std::string_view number = value.substr(numberStart, j - numberStart);
        if (j < value.size() && value[j] == ' ') ++j;  // the blank that ends a control word
        // Other control words, such as \qc, are dropped together with their number.
        if (word == "par" || word == "line") {
            out += ' ';
        } else if (word == "u" && !number.empty() && number != "-") {
            long code = std::strtol(std::string(number).c_str(), nullptr, 10);
            if (code < 0) code += 65536;
            if (code > 0 && code < 0x110000 && (code < 0xD800 || code > 0xDFFF)) AppendUtf8(out, static_cast<char32_t>(code));
            if (j < value.size() && value[j] == '?') ++j;  // the stand-in for readers without Unicode
        }
        i = j;
    }
    return CollapseBlanks(out);
}

std::string DevotionalTitle(const DevotionalModule& module) {
    std::string title = CollapseBlanks(NearestWindows1252(ConfigText(module.description)));
    // A description that reads as nothing falls back to the module's name.
    if (title.empty()) title = NearestWindows1252(module.name);
    return CutTo(std::move(title), kTitleSlotSize - 1, "\x85");
}

std::string DevotionalDescription(const DevotionalModule& module) {
    // For name X, version 1.0, licence GPL and an About text, this gives "SWORD module X, version
    // 1.0. Licence: GPL. About text"; an empty part is left out with its words.
    std::string text = "SWORD module " + module.name;
    if (const std::string version = ConfigText(module.version); !version.empty()) text += ", version " + version;
    text += '.';
    if (const std::string licence = ConfigText(module.licence); !licence.empty()) text += " Licence: " + licence + '.';
    if (const std::string about = ConfigText(module.about); !about.empty()) text += ' ' + about;
    return CutTo(CollapseBlanks(NearestWindows1252(text)), kDescriptionMax, "\x85");
}

PackageImage DevotionalPackage(const DevotionalModule& module, const DevotionalDays& days) {
    PackageImage image;
    image.Kind = 0;
    image.TrailerMarker = kImportMarker;
    image.Titles = {PackageTitle{DevotionalTitle(module), {}}};
    image.Description = DevotionalDescription(module);
    for (std::size_t d = 0; d < kPackageDays; ++d)
        if (days[d]) image.Days[d] = DevotionalChunks(*days[d]);
    return image;
}

}  // namespace lampstep
