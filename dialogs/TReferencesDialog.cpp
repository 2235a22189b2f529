#include "dialogs/TReferencesDialog.h"

#include <algorithm>

#include "engine/PackageFormat.h"
#include "platform/Controls.h"
#include "platform/Services.h"
#include "platform/system/DosDirectory.h"
#include "resources/ids/Reference.h"

namespace lampstep {

namespace {
constexpr const char* kViewerCaption = "Lampstep Reference";
}  // namespace

TReferencesDialog::TReferencesDialog(TWindow* parent, ReadingState& state)
    : TDialog(parent, ids::Reference::Template), state_(state) {
    // Names are kept whole: a long file name cut short would name no file.
    Responses().ListSelChange(ids::Reference::References,
                              [this] { selectedName_ = TListBox(this, ids::Reference::References).GetSelString(); });
    Responses().ListDoubleClick(ids::Reference::References, [this] { CmShow(); });
    Responses().Command(ids::Reference::Show, [this] { CmShow(); });
    Responses().Message(WM_PAINT, [this](WPARAM, LPARAM) { PaintPicture(); });
}

TReferencesDialog::~TReferencesDialog() = default;

void TReferencesDialog::SetupWindow() {
    bitmap_.reset();
    dib_.reset();
    FitFrameToSquare();
    TListBox(this, ids::Reference::References).DirectoryList(0, (state_.packageDir / kReferencePattern).string());
    selectedName_.clear();
    shownName_.clear();
    state_.ReferencesOpen = 1;
    if (state_.settings.Topmost) SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TReferencesDialog::CleanupWindow() {
    bitmap_.reset();
    dib_.reset();
    state_.ReferencesOpen = 0;
}

void TReferencesDialog::CmShow() {
    if (selectedName_.empty()) {
        MessageBox("First highlight a reference to show.", "Oops...", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
        return;
    }
    if (selectedName_ == shownName_) return;  // already there

    bitmap_.reset();
    dib_.reset();
    // A sheet that fails does not count as shown: a later Show tries it again.
    shownName_.clear();
    const auto path = FindFileNoCase(state_.packageDir, selectedName_).value_or(state_.packageDir / selectedName_);
    try {
        dib_ = std::make_unique<TDib>(path.string());
        bitmap_ = std::make_unique<THBitmap>(*dib_);
    } catch (const TXGdi& error) {
        dib_.reset();
        EraseCopies(*this, ids::Reference::Picture);  // the frame stays empty
        MessageBox(error.what(), kViewerCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    PostMessage(this, WM_PAINT);
    shownName_ = selectedName_;
}

TSize ReferenceViewerGrowth(TSize frame, TSize client, TSize room) {
    const auto grow = [](int side, int clientSide, int roomSide) {
        return std::clamp(kReferenceFrame - side, 0, std::max(0, roomSide - clientSide));
    };
    return {grow(frame.cx, client.cx, room.cx), grow(frame.cy, client.cy, room.cy)};
}

// The template's frame, in dialog units, is a sheet's size only at a font as wide as the old
// system font; at a desktop's smaller one the sheet would be shrunk and softened. The frame grows
// instead, and what lies below it moves down with its bottom and across by half, to stay centred
// under it.
void TReferencesDialog::FitFrameToSquare() {
    TStatic frame(this, ids::Reference::Picture);
    const TRect at = frame.GetPlacement();
    const TRect client = GetClientRect();
    const TSize grow = ReferenceViewerGrowth({at.Width(), at.Height()}, {client.Width(), client.Height()},
                                             {GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)});
    if (grow == TSize{}) return;
    SetClientSize(client.Width() + grow.cx, client.Height() + grow.cy);
    frame.MoveWindow(at.left, at.top, at.Width() + grow.cx, at.Height() + grow.cy);
    for (const int id : {ids::Reference::References, ids::Reference::Show, IDCANCEL}) {
        TControl control(this, id);
        const TRect r = control.GetPlacement();
        control.MoveWindow(r.left + grow.cx / 2, r.top + grow.cy, r.Width(), r.Height());
    }
}

TRect ReferenceSquareIn(const TRect& frame) {
    // Centred: the square's corner sits half a square up and left of the frame's centre.
    constexpr int half = kReferenceSquare / 2 + 1;
    const int side = std::min({kReferenceSquare, frame.right, frame.bottom});
    if (side == kReferenceSquare) {
        const int left = frame.right / 2 - half, top = frame.bottom / 2 - half;
        return {left, top, left + side, top + side};
    }
    const int left = (frame.right - side) / 2, top = (frame.bottom - side) / 2;
    return {left, top, left + side, top + side};
}

void TReferencesDialog::PaintPicture() {
    const TRect frame = TStatic(this, ids::Reference::Picture).GetClientRect();
    if (!bitmap_) return;
    HDC control = GetDC(*this, ids::Reference::Picture);
    if (control == nullptr) return;
    HDC memory = CreateCompatibleDC(control);
    SelectObject(memory, bitmap_.get());
    const TRect square = ReferenceSquareIn(frame);
    if (square.Width() == kReferenceSquare) {
        BitBlt(control, square.left, square.top, kReferenceSquare, kReferenceSquare, memory, 0, 0, SRCCOPY);
    } else {
        StretchBlt(control, square.left, square.top, square.Width(), square.Height(), memory, 0, 0, kReferenceSquare,
                   kReferenceSquare, SRCCOPY);
    }
    DeleteDC(memory);
    ReleaseDC(*this, control);
}

}  // namespace lampstep
