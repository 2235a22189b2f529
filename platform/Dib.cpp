/*
 * Each device context is a TBitmapDC held in one static list, and its handle is a raw pointer into
 * that list. GetDC makes a context for a dialog control, CreateCompatibleDC makes a memory
 * context, and SelectObject puts a bitmap into a memory context. StretchBlt, and BitBlt through
 * it, paints a source area onto a label control's pixmap and keeps what was drawn there before.
 * ReleaseDC and DeleteDC erase a context from the list, which frees it.
 */
#include "platform/Dib.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/Dialog.h"
#include "platform/WidgetsInternal.h"

namespace lampstep {

class TBitmapDC {
public:
    // A QPointer, so a control deleted since GetDC reads as null, and StretchBlt's cast then
    // refuses it.
    QPointer<QWidget> control;        // a control's context
    const TBitmap* bitmap = nullptr;  // a memory context's selected bitmap
};

namespace {

std::vector<std::unique_ptr<TBitmapDC>>& Contexts() {
    static std::vector<std::unique_ptr<TBitmapDC>> contexts;
    return contexts;
}

bool Known(HDC dc) {
    const auto& all = Contexts();
    return dc && std::any_of(all.begin(), all.end(), [dc](const auto& c) { return c.get() == dc; });
}

// Erasing destroys the context, so its handle dangles afterwards. A second release of the same
// handle finds nothing and answers false, or 0 from ReleaseDC.
bool Forget(HDC dc) {
    auto& all = Contexts();
    const auto it = std::find_if(all.begin(), all.end(), [dc](const auto& c) { return c.get() == dc; });
    if (it == all.end()) return false;
    all.erase(it);
    return true;
}

}  // namespace

HDC GetDC(TDialog& dialog, int controlId) {
    QWidget* control = dialog.Control(controlId);
    if (!control) return nullptr;
    auto dc = std::make_unique<TBitmapDC>();
    dc->control = control;
    Contexts().push_back(std::move(dc));
    return Contexts().back().get();
}

int ReleaseDC(TDialog& /*dialog*/, HDC dc) { return Forget(dc) ? 1 : 0; }

// The argument is ignored, and the new context has no bitmap selected.
HDC CreateCompatibleDC(HDC /*dc*/) {
    Contexts().push_back(std::make_unique<TBitmapDC>());
    return Contexts().back().get();
}

bool DeleteDC(HDC dc) { return Forget(dc); }

const TBitmap* SelectObject(HDC dc, const TBitmap* bitmap) {
    if (!Known(dc)) return nullptr;
    return std::exchange(dc->bitmap, bitmap);
}

bool BitBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int xSrc, int ySrc, DWORD rop) {
    return StretchBlt(dest, x, y, cx, cy, source, xSrc, ySrc, cx, cy, rop);
}

bool StretchBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int xSrc, int ySrc, int cxSrc, int cySrc,
                DWORD rop) {
    if (rop != SRCCOPY || !Known(dest) || !Known(source) || cx <= 0 || cy <= 0 || cxSrc <= 0 || cySrc <= 0)
        return false;
    auto* label = qobject_cast<QLabel*>(dest->control.data());
    if (!label) return false;
    // The source area, white wherever it lies beyond the picture.
    QImage area(cxSrc, cySrc, QImage::Format_RGB32);
    area.fill(Qt::white);
    if (source->bitmap) {
        QPainter copy(&area);
        copy.drawImage(QPoint(0, 0), source->bitmap->Image(), QRect(xSrc, ySrc, cxSrc, cySrc));
    }
    // The control keeps what was copied into it as its picture.
    QImage layer(label->size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        // The current pixmap is drawn first, so earlier copies stay under the new one.
        if (const QPixmap current = label->pixmap(); !current.isNull()) painter.drawPixmap(0, 0, current);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(x, y, cx, cy), area);
    }
    // Top-left alignment makes pixmap coordinates match the control's own.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setPixmap(QPixmap::fromImage(layer));
    return true;
}

bool EraseCopies(TDialog& dialog, int controlId) {
    auto* label = qobject_cast<QLabel*>(dialog.Control(controlId));
    if (!label) return false;
    label->setPixmap(QPixmap());
    return true;
}

}  // namespace lampstep
