// TDib and TBitmap, apart from the device contexts of Dib.cpp: they need Qt's images only, so
// that the fuzzer loads pictures the way the reference viewer does, without the widgets.
#include "platform/Dib.h"

#include <QByteArray>
#include <QImage>

#include <filesystem>

#include "platform/bmp/BmpFile.h"
#include "platform/system/DosDirectory.h"

namespace lampstep {

namespace {

// Our own checks first, so that nothing large is allocated for a file that is not a sensible
// bitmap; Qt decodes what passed them.
QImage ReadBmp(const std::string& fileName) {
    const std::string name = FileNameText(std::filesystem::path(fileName).filename().string());
    auto refuse = [&name](const std::string& why) {
        return TXGdi("Unable to read the picture \"" + name + "\": " + why + ".");
    };
    const Result<BmpFile> file = ReadBmpFile(fileName);
    if (!file) throw refuse(file.Error().Message());
    QImage image;
    const auto bytes = QByteArray::fromRawData(file->bytes.data(), static_cast<qsizetype>(file->bytes.size()));
    if (!image.loadFromData(bytes, "BMP") || image.isNull()) throw refuse("it cannot be decoded");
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

}  // namespace lampstep
