#pragma once
// Interface objects for the controls of a dialog template, found by id. They hold no
// window of their own: each operation works on the dialog's control while it exists and
// answers an error (or nothing) when it does not. Texts are Windows-1252.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

class QWidget;

namespace lampstep {

class TDialog;

class TControl {
public:
    TControl(TDialog* parent, int resourceId) : parent_(parent), id_(resourceId) {}
    virtual ~TControl() = default;

    int GetId() const { return id_; }
    TDialog* GetParent() const { return parent_; }
    bool IsWindow() const;
    std::string GetWindowText(std::size_t maxChars = std::string::npos) const;
    void SetWindowText(std::string_view text);
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void SetFocus();
    TRect GetClientRect() const;  // (0, 0, width, height); empty without a window
    // Where the control lies in its dialog's client area; empty without a window.
    TRect GetPlacement() const;
    // Moves and sizes the control within its dialog, in pixels.
    void MoveWindow(int x, int y, int width, int height);
    // Nothing to free here: the control belongs to the dialog's window.
    void Destroy() {}

protected:
    QWidget* Widget() const;

private:
    TDialog* parent_;
    int id_;
};

class TListBox : public TControl {
public:
    using TControl::TControl;

    // Adds the normal files matching `pathSpec` as lower-case name.ext: a pattern such as
    // "*.LSP" lists the current directory, "folder/*.LSP" that folder. The index of the last
    // one added, or LB_ERR. The names show in the locale's encoding (UTF-8), and GetString gives
    // back their bytes, whatever they are.
    int DirectoryList(UINT attributes, std::string_view pathSpec);
    void ClearList();
    // The index the string went to (sorted lists keep their order), or LB_ERR.
    int AddString(std::string_view text);
    int InsertString(std::string_view text, int index);
    int DeleteString(int index);
    int GetCount() const;
    int GetSelIndex() const;       // -1: none
    int SetSelIndex(int index);    // -1 clears the selection; LB_ERR for a bad index
    std::string GetString(int index) const;  // empty for a bad index
    int GetStringLen(int index) const;       // LB_ERR for a bad index
    std::string GetSelString() const;
    // Selects the first entry after `startIndex` (-1: from the top, wrapping) that begins
    // with `prefix`, ignoring case; the index, or LB_ERR with the selection unchanged.
    int SetSelString(std::string_view prefix, int startIndex);
    int FindString(std::string_view prefix, int startIndex) const;
};

class TEdit : public TControl {
public:
    // A text limit of 0 means none.
    TEdit(TDialog* parent, int resourceId, std::size_t textLimit = 0);
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    std::string GetText(std::size_t maxChars = std::string::npos) const {
        return GetWindowText(maxChars);
    }
    void SetText(std::string_view text) { SetWindowText(text); }

private:
    std::size_t textLimit_;
};

// Push buttons, check boxes and radio buttons.
class TButton : public TControl {
public:
    using TControl::TControl;
    UINT GetCheck() const;  // 1 checked, 0 not
    void SetCheck(UINT check);
};
using TCheckBox = TButton;
using TRadioButton = TButton;

class TStatic : public TControl {
public:
    using TControl::TControl;
};

}  // namespace lampstep
