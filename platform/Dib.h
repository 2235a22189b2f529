#pragma once
// Bitmaps: TDib reads a BMP file (our own header checks, then Qt decodes it), TBitmap is the
// drawable copy, and a small set of device-context calls copies one into a dialog control,
// as BitBlt did. An unreadable file raises TXGdi.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/WinTypes.h"

class QImage;

namespace lampstep {

class TDialog;

// The framework's graphics error.
class TXGdi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TDib {
public:
    // Throws TXGdi, naming the file, when it is missing, short, not a BMP ("BM", an info header
    // of 40, 12, 108 or 124 bytes, one plane), of absurd dimensions or size (platform/bmp/BmpFile.h), or
    // cannot be decoded. Nothing large is allocated before the checks passed.
    explicit TDib(const std::string& fileName);
    ~TDib();
    TDib(const TDib&) = delete;
    TDib& operator=(const TDib&) = delete;

    int Width() const;
    int Height() const;
    const QImage& Image() const { return *image_; }

private:
    std::unique_ptr<QImage> image_;
};

class TBitmap {
public:
    explicit TBitmap(const TDib& dib);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    int Width() const;
    int Height() const;
    const QImage& Image() const { return *image_; }

private:
    std::unique_ptr<QImage> image_;
};

// Device contexts for copying bitmaps: a control's (GetDC), and memory ones compatible with
// it into which a bitmap is selected. What is copied into a control stays shown in it until
// the next copy or until its dialog closes.
class TBitmapDC;
using HDC = TBitmapDC*;

// The device context of dialog control `controlId`; nullptr when there is no such control.
HDC GetDC(TDialog& dialog, int controlId);
int ReleaseDC(TDialog& dialog, HDC dc);
HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);
// Selects the bitmap into a memory context; returns the one selected before (may be null).
// The bitmap must outlive its selection.
const TBitmap* SelectObject(HDC dc, const TBitmap* bitmap);
// Copies the source's (xSrc, ySrc, cx, cy) to (x, y) of the destination. Only SRCCOPY.
// Parts outside the source bitmap, or all of it when none is selected, come out white.
bool BitBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int xSrc, int ySrc, DWORD rop);
// The same, scaling the source's (xSrc, ySrc, cxSrc, cySrc) smoothly to (x, y, cx, cy).
bool StretchBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int xSrc, int ySrc, int cxSrc, int cySrc,
                DWORD rop);
// Erases what was copied into dialog control `controlId`, as the control repainting itself
// from scratch would; false when there is no such control.
bool EraseCopies(TDialog& dialog, int controlId);

}  // namespace lampstep
