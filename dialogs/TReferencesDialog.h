#pragma once
// The modeless reference viewer: lists the reference sheets (*.LSR bitmaps) beside the
// packages and shows the chosen one in its picture frame, a 325-pixel square centred there.
// ReferencesOpen is set while it exists, so that the reading window brings it forward rather
// than opening another.
#include <memory>
#include <string>

#include "engine/ReadingState.h"
#include "platform/Dialog.h"
#include "platform/Dib.h"

namespace lampstep {

// The drawable picture of a reference sheet.
class THBitmap : public TBitmap {
public:
    using TBitmap::TBitmap;
};

inline constexpr int kReferenceSquare = 325;
// The frame that holds the whole square where the centring puts it (half the frame less 163):
// 163 dialog units of the old system font, two pixels each.
inline constexpr int kReferenceFrame = 326;

// Where the 325-pixel square from a sheet's upper left goes in a picture frame of the given
// client rectangle: centred, at its own size when the frame holds it, else shrunk to fit, so
// that the whole square stays in view with a small desktop font.
TRect ReferenceSquareIn(const TRect& frame);

// How much the viewer grows so that its picture frame holds the whole square one to one: the
// frame's shortfall from kReferenceFrame in each direction, as far as the room a window has on the screen (`room`,
// its client area at most) allows beyond the viewer's client area as it is (`client`).
TSize ReferenceViewerGrowth(TSize frame, TSize client, TSize room);

class TReferencesDialog : public TDialog {
public:
    TReferencesDialog(TWindow* parent, ReadingState& state);
    ~TReferencesDialog() override;

    void SetupWindow() override;
    void CleanupWindow() override;

    // The sheet whose picture is loaded; empty when none is.
    const std::string& ShownName() const { return shownName_; }

private:
    void CmShow();
    void PaintPicture();
    void FitFrameToSquare();

    ReadingState& state_;
    std::string selectedName_;
    std::string shownName_;
    std::unique_ptr<TDib> dib_;
    std::unique_ptr<THBitmap> bitmap_;
};

}  // namespace lampstep
