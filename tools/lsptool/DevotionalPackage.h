#pragma once
// A daily devotional made a package: the month-and-day keys of a SWORD devotional laid out by
// the program's date rule, each day's text in the package code page, cut where a package entry
// is full, and the first scripture reference as the day's trailer. No SWORD.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PackageFormat.h"
#include "engine/PackageWriter.h"

namespace lampstep {

// The window lays a day out in 16-bit coordinates; this much text fills some 500 lines of a
// narrow window, well inside them at any usual font size.
inline constexpr std::size_t kImportedTextMax = 16000;
inline constexpr std::string_view kCutMark = " [\x85 cut]";
// What the reader removes (control bytes) and a blank that keeps the paragraphs' words apart.
inline constexpr std::string_view kParagraphBreak = " \r\n";
inline constexpr char kImportMarker = '-';

// What the module's configuration says about it, as SWORD gives it (UTF-8, or Latin-1).
struct DevotionalModule {
    std::string name;
    std::string description;
    std::string language;
    std::string version;
    std::string licence;  // DistributionLicense
    std::string about;    // About, with the configuration's RTF escapes (\par)
};

struct DevotionalDay {
    std::vector<std::string> paragraphs;  // plain UTF-8 text
    std::string reference;                // the trailer's reference; empty when the day has none
};

using DevotionalDays = std::array<std::optional<DevotionalDay>, kPackageDays>;

struct MonthDay {
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
};

// The date each day index stands for, by the program's own date rule: the 365 dates of a common
// year at the indexes the rule gives them, and 29 February at 365, which no date selects (the
// rule shows 29 February the entry 355 of 22 December).
const std::array<MonthDay, kPackageDays>& DayDates();

// "MM.DD", the key of a devotional's entry.
std::string DevotionalKey(MonthDay date);

// The chunks of one day's entry in a package whose trailer marker is kImportMarker.
std::vector<std::string> DevotionalChunks(const DevotionalDay& day);

// A configuration value as text: its RTF escapes (\par, \qc, \u8212?) read, blanks collapsed.
std::string ConfigText(std::string_view value);

std::string DevotionalTitle(const DevotionalModule& module);
std::string DevotionalDescription(const DevotionalModule& module);

PackageImage DevotionalPackage(const DevotionalModule& module, const DevotionalDays& days);

}  // namespace lampstep
