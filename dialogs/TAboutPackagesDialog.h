#pragma once
// About Packages: every package of the package folder, enabled or not, and the description of
// the one highlighted.
#include <filesystem>
#include <string>

#include "engine/ReadingState.h"
#include "platform/Dialog.h"

namespace lampstep {

inline constexpr const char* kNoPackagesFoundText = "No Lampstep packages were found in the current directory.";

class TAboutPackagesDialog : public TDialog {
public:
    TAboutPackagesDialog(TWindow* parent, const ReadingState& state);
    void SetupWindow() override;

private:
    void EvPackagesSelChange();
    void ShowDescription(const std::string& listedName);

    std::filesystem::path packageDir_;
};

}  // namespace lampstep
