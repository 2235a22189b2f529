#include "engine/DayCollectionLoader.h"

#include <algorithm>

#include "engine/DaySelection.h"
#include "engine/PackageReader.h"
#include "platform/profile/Profile.h"
#include "platform/system/DosDirectory.h"
#include "platform/system/FileReplacement.h"

namespace lampstep {

namespace {

constexpr std::size_t kFontNameBuffer = kFontNameMax + 1;

std::int16_t ChooseDayIndex(ReadingState& state) {
    switch (state.settings.QuoteMethod) {
        case kQuoteRandom: return RandomDayIndex(state);
        case kQuoteIncrement: return IncrementDayIndex(state);
        default: return DateDayIndex(state);
    }
}

// Written beside and renamed into place: on a full disk the last good copy stays whole rather
// than being cut mid-reference.
bool WriteTextOutput(const std::filesystem::path& path, const std::string& text) {
    return !ReplaceFileContents(path, text);
}

}  // namespace

std::string MarqueeText(const PackageEntry& entry) {
    std::string text = entry.Text.empty() ? std::string() : entry.Text.front().text;
    if (entry.TrailerKind == kTrailerAnswer)
        text += "...";
    else if (entry.TrailerKind != kTrailerNone)
        text += ' ';
    if (entry.TrailerKind != kTrailerNone) text += entry.Trailer;
    return text;
}

void FreeDayCollection(DayCollection& collection) { collection.clear(); }

DayCollectionLoad LoadDayCollection(ReadingState& state, const MessageBoxFn& messageBox) {
    DayCollectionLoad result;
    state.ShowAnswers = 0;
    state.QuizPresent = 0;
    const std::vector<std::string> files = ListNormalFiles(state.packageDir, kPackagePattern);
    if (files.empty()) {
        FreeDayCollection(state.collection);
        if (messageBox) messageBox(kNoPackagesText, kNoPackagesCaption, MB_OK);
        return result;
    }
    result.packagesFound = true;
    state.DayIndex = ChooseDayIndex(state);

    std::string textOutput;
    std::string* output = state.settings.SaveFile ? &textOutput : nullptr;
    // The font keys of all packages come from one reading of LAMPSTEP.INI, grouped by package.
    const ProfileKeyGroups fontKeys = ProfileKeyGroups::Read(state.SettingsFile(), kSettingsSection, {kFontNameSuffix, kFontSizeSuffix});
    // The day before's entries are read over in place, keeping their buffers: a day step then
    // neither allocates nor moves an entry. A package without a day's text leaves its slot to
    // the next.
    DayCollection& collection = state.collection;
    collection.reserve(files.size());
    std::string path = state.packageDir.empty() ? std::string() : state.packageDir.string() + "/";
    const std::size_t folderLength = path.size();
    std::size_t loaded = 0;
    for (const auto& name : files) {
        if (loaded == collection.size()) collection.emplace_back();
        PackageEntry& entry = collection[loaded];
        path.resize(folderLength);
        path += name;
        ReadDayEntry(state, path.c_str(), entry, output);
        if (!HasDayText(entry)) continue;
        entry.FileName.assign(name);
        LowerCaseNameInPlace(entry.FileName);
        const auto fonts = fontKeys.Find(entry.FileName);
        const std::optional<std::string_view> fontName = fonts.empty() ? std::nullopt : fonts[0];
        const std::optional<std::string_view> fontSize = fonts.empty() ? std::nullopt : fonts[1];
        entry.FontName.assign(fontName.value_or("System").substr(0, kFontNameBuffer - 1));
        // A package never given a font is drawn in the desktop's, at the desktop's size.
        entry.FontSize = !fontName && !fontSize ? kDesktopFontSize
                                                : static_cast<std::int16_t>(std::clamp(profile_detail::ParseProfileInt(fontSize.value_or(""), 10), -32768, 32767));
        if (state.settings.ScreenSaver && entry.FileName == state.settings.SaverTitle)
            WritePrivateProfileString(kMarqueeSection, kMarqueeKey, MarqueeText(entry), state.ControlFile());
        ++loaded;
    }
    collection.resize(loaded);
    if (output != nullptr) result.textOutputFailed = !WriteTextOutput(state.PackagePath(kTextOutputFile), textOutput);
    return result;
}

}  // namespace lampstep
