#pragma once
// Package Settings: switches packages on and off (renaming them between .LSP and .OFF) and
// gives each enabled package its font face and size in LAMPSTEP.INI. Every action takes
// effect at once; state.SettingsChanged tells the reading window to reload afterwards.
#include <string>

#include "engine/ReadingState.h"
#include "platform/DeviceContext.h"
#include "platform/Dialog.h"

namespace lampstep {

class TListBox;

// The size type of the re-layout request Assign posts to the reading window.
inline constexpr WPARAM kAssignRelayoutSizeType = 99;
inline constexpr int kSmallestFontSize = 6;
inline constexpr int kLargestFontSize = 80;

// A size as the size list shows it: "%2i" with a leading blank made "0" ("06", "10", "80"), so
// that the sorted list is in numeric order and a stored size finds its entry by prefix.
std::string FontSizeEntry(int size);

// The font enumeration's callback: adds the face to the list; 1 to go on, 0 once the list
// refuses an entry.
int ENUMERATEFONT(const LOGFONT& font, TListBox& fontList);

class TPackageSettingsDialog : public TDialog {
public:
    TPackageSettingsDialog(TWindow* parent, ReadingState& state);
    void SetupWindow() override;
    void CmOk() override;

private:
    void EvEnabledSelChange();
    void EvDisabledSelChange();
    void EvFontOrSizeSelChange(int listId);
    void CmOnOff();
    void CmAssign();
    void CmHelp();
    void FillPackageLists();

    ReadingState& state_;
    std::string selected_;  // as the lists show it: lower case, with its extension
    // The id of the list or command that last changed the state; 0 when just opened.
    int lastChange_ = 0;
};

}  // namespace lampstep
