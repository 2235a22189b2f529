#pragma once
// TDialog: a dialog built from a dialog template of the resources (controls, ids, captions,
// texts; positions in dialog units). Execute runs it modally and returns its close code;
// Create + Show run it modeless. Commands of its controls (button clicks, list box
// notifications) go to its response table; IDOK and IDCANCEL fall back to CmOk / CmCancel.
// Escape and the window's Close button send IDCANCEL.
#include <string>
#include <string_view>

#include "platform/Window.h"

namespace lampstep {

struct DialogResource;

class TDialog : public TWindow {
public:
    TDialog(TWindow* parent, std::string_view templateName);
    ~TDialog() override;

    // Runs modally; the close code, or -1 when the template is unknown.
    int Execute();
    // Makes the modeless dialog (then Show(SW_SHOW)); false when the template is unknown.
    bool Create() override;
    bool IsModal() const { return modal_; }
    const std::string& TemplateName() const { return templateName_; }
    // The close code of the last run (-1 while none).
    int Result() const { return result_; }

    virtual void CmOk();      // closes with IDOK
    virtual void CmCancel();  // closes with IDCANCEL
    // Ends a modal run with `retValue`, or destroys a modeless dialog.
    void CloseWindow(int retValue = 0) override;

    // The dialog-control functions, on this dialog's controls.
    void CheckRadioButton(int firstId, int lastId, int checkId);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;  // 1 checked, 0 not
    void SetDlgItemText(int id, std::string_view text);
    std::string GetDlgItemText(int id) const;
    bool EnableDlgItem(int id, bool enable);
    // EM_SETREADONLY is honoured; anything else answers 0.
    LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wParam, LPARAM lParam);

    // A dialog keeps the size its template gives it at its font; this gives its client area
    // another, for a dialog that makes room for what it shows.
    void SetClientSize(int width, int height);

    // The control's widget, or nullptr (the harness and the control classes use it).
    QWidget* Control(int id) const;

protected:
    QWidget* MakeWidget(QWidget* parentWidget) override;
    bool StandsApart() const override { return true; }
    void DefaultMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ControlCommand(int id, int notifyCode);

    std::string templateName_;
    const DialogResource* resource_ = nullptr;
    bool modal_ = false;
    bool running_ = false;
    int result_ = -1;
    struct Loop;
    Loop* loop_ = nullptr;  // the modal run in progress, owned by Execute
};

}  // namespace lampstep
