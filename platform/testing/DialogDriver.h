#pragma once
// Works a running dialog as the user would, for the harness's dialog scripts.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialog.h"

namespace lampstep {

// Works a running dialog as the user would; every action goes through the real controls
// and the dialog's response table, then lets posted messages run.
class DialogDriver {
public:
    explicit DialogDriver(TDialog& dialog) : dialog_(dialog) {}

    TDialog& Dialog() const { return dialog_; }
    bool IsRunning() const;

    // A push button, check box or radio button click (disabled controls ignore it).
    void Click(int id);
    // Selects a list entry by index or by its exact text, with the notification a click sends.
    void SelectListEntry(int id, int index);
    void SelectListEntry(int id, std::string_view text);
    void DoubleClickListEntry(int id, int index);
    // Replaces an edit control's text as typing would (Windows-1252).
    void Type(int id, std::string_view text);
    // A key as typed into the focused control, such as "Alt+R", "Up" or "Tab": mnemonics and
    // the dialog's own keys work as they do for the user.
    void PressKey(std::string_view keys);
    // The id of the control that has the focus; -1 when none of the dialog's has it.
    int FocusedControl() const;
    void PressEscape();
    void PressEnter();
    void CloseFromSystemMenu();

    std::string Text(int id) const;
    bool IsChecked(int id) const;
    bool IsEnabled(int id) const;
    bool IsReadOnly(int id) const;
    bool Exists(int id) const;
    std::vector<std::string> ListEntries(int id) const;
    int ListSelection(int id) const;  // -1: none

private:
    TDialog& dialog_;
};

}  // namespace lampstep
