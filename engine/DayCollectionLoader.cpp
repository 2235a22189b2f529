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
    FreeDayCollection(state.collection);

    const std::vector<std::string> files = ListNormalFiles(state.packageDir, kPackagePattern);
    if (files.empty()) {
        if (messageBox) messageBox(kNoPackagesText, kNoPackagesCaption, MB_OK);
        return result;
    }
    result.packagesFound = true;
    state.DayIndex = ChooseDayIndex(state);

    std::string textOutput;
    std::string* output = state.settings.SaveFile ? &textOutput : nullptr;
    // The font keys of all packages come from one reading of LAMPSTEP.INI.
    const ProfileSnapshot ini = ProfileSnapshot::Read(state.SettingsFile());
    state.collection.reserve(files.size());
    std::string path = state.packageDir.empty() ? std::string() : state.packageDir.string() + "/";
    const std::size_t folderLength = path.size();
    std::string key;  // the font keys, built in one buffer rather than a string each
    for (const auto& name : files) {
        PackageEntry entry;
        path.resize(folderLength);
        path += name;
        ReadDayEntry(state, path.c_str(), entry, output);
        if (!HasDayText(entry)) continue;
        entry.FileName = LowerCaseName(name);
        key.assign(entry.FileName).append(kFontNameSuffix);
        const bool hasName = ini.Find(kSettingsSection, key).has_value();
        entry.FontName = ini.GetString(kSettingsSection, key, "System", kFontNameBuffer);
        key.resize(entry.FileName.size());
        key.append(kFontSizeSuffix);
        entry.FontSize = static_cast<std::int16_t>(std::clamp(ini.GetInt(kSettingsSection, key, 10), -32768, 32767));
        // A package never given a font is drawn in the desktop's, at the desktop's size.
        if (!hasName && !ini.Find(kSettingsSection, key).has_value()) entry.FontSize = kDesktopFontSize;
        if (state.settings.ScreenSaver && entry.FileName == state.settings.SaverTitle)
            WritePrivateProfileString(kMarqueeSection, kMarqueeKey, MarqueeText(entry), state.ControlFile());
        state.collection.push_back(std::move(entry));
    }
    if (output != nullptr) result.textOutputFailed = !WriteTextOutput(state.PackagePath(kTextOutputFile), textOutput);
    return result;
}

}  // namespace lampstep
