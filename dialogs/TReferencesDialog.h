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

// Where the 325-pixel square from a sheet's upper left goes in a picture frame of the given
// client rectangle: centred, at its own size when the frame holds it, else shrunk to fit, so
// that the whole square stays in view with a small desktop font.
TRect ReferenceSquareIn(const TRect& frame);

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

    ReadingState& state_;
    std::string selectedName_;
    std::string shownName_;
    std::unique_ptr<TDib> dib_;
    std::unique_ptr<THBitmap> bitmap_;
};

}  // namespace lampstep
