// TDib's checks on BMP files built here, and copying a bitmap into a dialog control.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Dib.h"
#include "platform/testing/Harness.h"

namespace lampstep {
namespace {

void Put16(std::vector<unsigned char>& b, std::size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void Put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}

// A 24-bit bitmap of one colour (blue, green, red bytes), with `gap` bytes before the bits.
std::vector<unsigned char> Bmp(int width, int height, bool core = false, int gap = 0,
                               unsigned char b = 0, unsigned char g = 0, unsigned char r = 255) {
    const int info = core ? 12 : 40;
    const int row = ((width * 24 + 31) / 32) * 4;
    const std::size_t offset = static_cast<std::size_t>(14 + info + gap);
    std::vector<unsigned char> data(offset + static_cast<std::size_t>(row * height), 0);
    data[0] = 'B';
    data[1] = 'M';
    Put32(data, 2, static_cast<std::uint32_t>(data.size()));
    Put32(data, 10, static_cast<std::uint32_t>(offset));
    Put32(data, 14, static_cast<std::uint32_t>(info));
    if (core) {
        Put16(data, 18, static_cast<unsigned>(width));
        Put16(data, 20, static_cast<unsigned>(height));
        Put16(data, 22, 1);
        Put16(data, 24, 24);
    } else {
        Put32(data, 18, static_cast<std::uint32_t>(width));
        Put32(data, 22, static_cast<std::uint32_t>(height));
        Put16(data, 26, 1);
        Put16(data, 28, 24);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t p = offset + static_cast<std::size_t>(y * row + x * 3);
            data[p] = b;
            data[p + 1] = g;
            data[p + 2] = r;
        }
    return data;
}

class Pictures : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<unsigned char>& data) {
        const std::string path = (dir.path() + "/").toStdString() + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                    static_cast<std::streamsize>(data.size()));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(Pictures, ReadsWindowsAndCoreBitmaps) {
    const TDib dib(Write("a.lsr", Bmp(3, 2)));
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(QColor(dib.Image().pixel(2, 1)), QColor(255, 0, 0));
    EXPECT_EQ(TDib(Write("core.lsr", Bmp(2, 2, true))).Width(), 2);
    // Bits that start beyond the colour table are found by their offset.
    const TDib gap(Write("gap.lsr", Bmp(2, 2, false, 6, 0, 255, 0)));
    EXPECT_EQ(QColor(gap.Image().pixel(0, 0)), QColor(0, 255, 0));
}

TEST_F(Pictures, RefusesWhatIsNotAReadableBitmap) {
    auto badSignature = Bmp(2, 2);
    badSignature[0] = 'X';
    auto badHeader = Bmp(2, 2);
    Put32(badHeader, 14, 20);
    auto twoPlanes = Bmp(2, 2);
    Put16(twoPlanes, 26, 2);
    auto truncated = Bmp(4, 4);
    truncated.resize(truncated.size() - 5);
    auto huge = Bmp(2, 2);
    Put32(huge, 18, 100000);
    const std::vector<std::pair<const char*, std::vector<unsigned char>>> cases = {
        {"signature", badSignature}, {"header", badHeader}, {"planes", twoPlanes},
        {"truncated", truncated},    {"huge", huge},        {"empty", {}},
        {"short", {'B', 'M', 0}},
    };
    for (const auto& [name, data] : cases) EXPECT_THROW(TDib(Write(name, data)), TXGdi) << name;
    EXPECT_THROW(TDib((dir.path() + "/missing.lsr").toStdString()), TXGdi);
    try {
        TDib dib(Write("signature", badSignature));
    } catch (const TXGdi& error) {
        EXPECT_NE(std::string(error.what()).find("signature"), std::string::npos);
    }
}

TEST_F(Pictures, BitBltCopiesIntoTheControlCentred) {
    Harness harness;
    TDialog viewer(nullptr, "REFERENCE");
    ASSERT_TRUE(viewer.Create());
    const TDib dib(Write("red.lsr", Bmp(100, 100)));
    const TBitmap bitmap(dib);

    const TRect frame = TStatic(&viewer, 100).GetClientRect();
    ASSERT_GT(frame.right, 0);
    const int x = frame.right / 2 - 163;
    const int y = frame.bottom / 2 - 163;
    HDC control = GetDC(viewer, 100);
    HDC memory = CreateCompatibleDC(control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(SelectObject(memory, &bitmap), nullptr);
    EXPECT_TRUE(BitBlt(control, x, y, 325, 325, memory, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(control, x, y, 325, 325, memory, 0, 0, 0x00EE0086));  // only SRCCOPY
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_EQ(ReleaseDC(viewer, control), 1);
    EXPECT_FALSE(DeleteDC(memory));  // already gone

    const QImage shown = qobject_cast<QLabel*>(viewer.Control(100))->pixmap().toImage();
    auto at = [&](int px, int py) { return QColor(shown.pixel(std::max(0, x + px), std::max(0, y + py))); };
    EXPECT_EQ(at(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(at(99, 99), QColor(255, 0, 0));
    EXPECT_EQ(at(150, 150), QColor(255, 255, 255));  // beyond the 100-pixel picture
    EXPECT_EQ(GetDC(viewer, 4711), nullptr);
    viewer.CloseWindow(IDCANCEL);
}

}  // namespace
}  // namespace lampstep
