// TDib's checks on BMP files built here, and copying a bitmap into a dialog control.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Dib.h"
#include "platform/testing/Harness.h"
#include "resources/ids/Reference.h"
#include "tests/platform/bmp/BmpFixture.h"

namespace lampstep {
namespace {

using namespace lampstep::bmp_fixture;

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
    // The newer headers ImageMagick writes, 24 bits and 32 with masks in the header.
    for (const auto& [info, bits] : {std::pair{108u, 24}, std::pair{124u, 24}, std::pair{108u, 32}, std::pair{124u, 32}}) {
        SCOPED_TRACE(std::to_string(info) + " bytes, " + std::to_string(bits) + " bits");
        const TDib v(Write("v.lsr", BmpWithHeader(info, 5, 3, bits)));
        EXPECT_EQ(v.Width(), 5);
        EXPECT_EQ(v.Height(), 3);
        EXPECT_EQ(QColor(v.Image().pixel(4, 2)), QColor(255, 0, 0));
    }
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
    // The error names the file, without its folder, and says what is wrong with it.
    try {
        TDib dib(Write("signature.lsr", badSignature));
        ADD_FAILURE() << "no error";
    } catch (const TXGdi& error) {
        EXPECT_STREQ(error.what(), "Unable to read the picture \"signature.lsr\": it is not a bitmap file.");
    }
}

// The 325-pixel square copied below is wider than the 100-pixel picture, so the test can check
// both the red picture and the white area beyond it within one copy.
TEST_F(Pictures, BitBltCopiesIntoTheControlCentred) {
    Harness harness;
    TDialog viewer(nullptr, ids::Reference::Template);
    ASSERT_TRUE(viewer.Create());
    const TDib dib(Write("red.lsr", Bmp(100, 100)));
    const TBitmap bitmap(dib);

    const TRect frame = TStatic(&viewer, ids::Reference::Picture).GetClientRect();
    ASSERT_GT(frame.right, 0);
    // Half of 325 is about 163, so subtracting it from the control's centre centres the copy; with
    // a client rect right of 400, x = 200 - 163 = 37 and the copy spans 37 to 362.
    const int x = frame.right / 2 - 163;
    const int y = frame.bottom / 2 - 163;
    HDC control = GetDC(viewer, ids::Reference::Picture);
    HDC memory = CreateCompatibleDC(control);
    ASSERT_NE(control, nullptr);
    // A fresh memory DC has nothing selected yet, so the previous selection returned here is null.
    EXPECT_EQ(SelectObject(memory, &bitmap), nullptr);
    EXPECT_TRUE(BitBlt(control, x, y, 325, 325, memory, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(control, x, y, 325, 325, memory, 0, 0, 0x00EE0086));  // only SRCCOPY
    EXPECT_TRUE(DeleteDC(memory));
    // ReleaseDC reports 1 for a DC it actually released.
    EXPECT_EQ(ReleaseDC(viewer, control), 1);
    EXPECT_FALSE(DeleteDC(memory));  // already gone

    const QImage shown = qobject_cast<QLabel*>(viewer.Control(ids::Reference::Picture))->pixmap().toImage();
    // The origin is negative when the control is narrower than the copy, so each coordinate is
    // clamped at 0 to stay inside the shown image.
    auto at = [&](int px, int py) { return QColor(shown.pixel(std::max(0, x + px), std::max(0, y + py))); };
    EXPECT_EQ(at(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(at(99, 99), QColor(255, 0, 0));
    EXPECT_EQ(at(150, 150), QColor(255, 255, 255));  // beyond the 100-pixel picture
    // An id with no matching control yields no DC.
    EXPECT_EQ(GetDC(viewer, 4711), nullptr);

    // Erasing takes the copies away, as the control's own repaint would.
    EXPECT_TRUE(EraseCopies(viewer, ids::Reference::Picture));
    EXPECT_TRUE(qobject_cast<QLabel*>(viewer.Control(ids::Reference::Picture))->pixmap().isNull());
    EXPECT_FALSE(EraseCopies(viewer, 4711));

    // Stretching scales the source area, white beyond the picture, into the target only.
    control = GetDC(viewer, ids::Reference::Picture);
    memory = CreateCompatibleDC(control);
    SelectObject(memory, &bitmap);
    // The 200-pixel source is squeezed into 50 target pixels, a factor of 4: target (10,10) reads
    // source (40,40), inside the red picture, and target (40,40) reads source (160,160), past its
    // 100 pixels and so white.
    EXPECT_TRUE(StretchBlt(control, 0, 0, 50, 50, memory, 0, 0, 200, 200, SRCCOPY));
    // A zero-width source is refused.
    EXPECT_FALSE(StretchBlt(control, 0, 0, 50, 50, memory, 0, 0, 0, 200, SRCCOPY));
    DeleteDC(memory);
    ReleaseDC(viewer, control);
    const QImage stretched = qobject_cast<QLabel*>(viewer.Control(ids::Reference::Picture))->pixmap().toImage();
    EXPECT_EQ(QColor(stretched.pixel(10, 10)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(stretched.pixel(40, 40)), QColor(255, 255, 255));
    // (60,60) lies outside the 50-pixel target, so it stays transparent.
    EXPECT_EQ(qAlpha(stretched.pixel(60, 60)), 0);  // nothing copied there
    viewer.CloseWindow(IDCANCEL);
}

}  // namespace
}  // namespace lampstep
