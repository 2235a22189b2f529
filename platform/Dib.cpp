#include "platform/Dib.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Dialog.h"
#include "platform/WidgetsInternal.h"

namespace lampstep {

namespace {

std::uint32_t U32(const QByteArray& b, int at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
std::uint16_t U16(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

constexpr int kFileHeaderSize = 14;
constexpr std::int64_t kMaxSide = 32767;

[[noreturn]] void Refuse(const std::string& fileName, const char* why) {
    throw TXGdi("Unable to read the picture \"" + fileName + "\": " + why + ".");
}

// The BMP checks of our own: signature, header form, one plane, and pixel data that is all
// there; Qt does the decoding.
QImage ReadBmp(const std::string& fileName) {
    QFile file(QString::fromLocal8Bit(fileName.c_str()));
    if (!file.open(QIODevice::ReadOnly)) Refuse(fileName, "the file cannot be opened");
    const QByteArray data = file.readAll();
    if (data.size() < kFileHeaderSize + 4) Refuse(fileName, "the file is too short");
    if (U16(data, 0) != 0x4D42) Refuse(fileName, "it is not a bitmap file");
    const std::uint32_t infoSize = U32(data, kFileHeaderSize);
    if (infoSize != 40 && infoSize != 12) Refuse(fileName, "its bitmap header is of an unknown kind");
    if (data.size() < kFileHeaderSize + static_cast<int>(infoSize)) Refuse(fileName, "the file is too short");
    std::int64_t width = 0, height = 0;
    int planes = 0, bits = 0;
    std::uint32_t compression = 0;
    if (infoSize == 40) {
        width = static_cast<std::int32_t>(U32(data, 18));
        height = static_cast<std::int32_t>(U32(data, 22));
        planes = U16(data, 26);
        bits = U16(data, 28);
        compression = U32(data, 30);
    } else {
        width = U16(data, 18);
        height = U16(data, 20);
        planes = U16(data, 22);
        bits = U16(data, 24);
    }
    if (planes != 1) Refuse(fileName, "its plane count is not 1");
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        Refuse(fileName, "its size is out of range");
    if (compression == 0) {
        const std::int64_t rowBytes = ((width * bits + 31) / 32) * 4;
        const std::int64_t offset = U32(data, 10);
        if (offset + rowBytes * height > data.size()) Refuse(fileName, "the file is too short");
    }
    QImage image;
    if (!image.loadFromData(data, "BMP") || image.isNull()) Refuse(fileName, "it cannot be decoded");
    return image;
}

}  // namespace

TDib::TDib(const std::string& fileName) : image_(std::make_unique<QImage>(ReadBmp(fileName))) {}
TDib::~TDib() = default;
int TDib::Width() const { return image_->width(); }
int TDib::Height() const { return image_->height(); }

TBitmap::TBitmap(const TDib& dib) : image_(std::make_unique<QImage>(dib.Image())) {}
TBitmap::~TBitmap() = default;
int TBitmap::Width() const { return image_->width(); }
int TBitmap::Height() const { return image_->height(); }

// ---- device contexts ----

class TBitmapDC {
public:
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
    if (rop != SRCCOPY || !Known(dest) || !Known(source) || cx <= 0 || cy <= 0) return false;
    auto* label = qobject_cast<QLabel*>(dest->control.data());
    if (!label) return false;
    // The control keeps what was copied into it as its picture.
    QImage layer(label->size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const QPixmap current = label->pixmap();
    if (!current.isNull()) {
        QPainter keep(&layer);
        keep.drawPixmap(0, 0, current);
    }
    {
        QPainter painter(&layer);
        const QRect target(x, y, cx, cy);
        painter.fillRect(target, Qt::white);  // whatever lies beyond the picture
        if (source->bitmap)
            painter.drawImage(QPoint(x, y), source->bitmap->Image(), QRect(xSrc, ySrc, cx, cy));
    }
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setPixmap(QPixmap::fromImage(layer));
    return true;
}

}  // namespace lampstep
