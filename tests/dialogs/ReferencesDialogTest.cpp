// The reference viewer through the real framework, headless: its list, Show and its rules,
// the picture in its frame, and sheets that cannot be read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/TReferencesDialog.h"
#include "platform/Controls.h"
#include "resources/ids/Reference.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/platform/bmp/BmpFixture.h"

namespace lampstep {
namespace {

using namespace lampstep::bmp_fixture;
namespace fs = std::filesystem;

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);

class ReferencesTest : public DialogFixture {
protected:
    void Sheet(const std::string& name, const Bytes& data) {
        std::ofstream(state_.packageDir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    // A 100 x 100 sheet of one colour.
    void Sheet(const std::string& name, const QColor& colour) {
        Sheet(name, Bmp(100, 100, false, 0, static_cast<unsigned char>(colour.blue()),
                        static_cast<unsigned char>(colour.green()), static_cast<unsigned char>(colour.red())));
    }

    void Open() {
        viewer_ = std::make_unique<TReferencesDialog>(nullptr, state_);
        ASSERT_TRUE(viewer_->Create());
        viewer_->Show(SW_SHOW);
        driver_ = std::make_unique<DialogDriver>(*viewer_);
    }
    void ShowSheet(const std::string& name) {
        driver_->SelectListEntry(ids::Reference::References, name);
        driver_->Click(ids::Reference::Show);
    }

    // The colour at (x, y) of the 325-pixel square as the frame shows it (shrunk when the frame
    // is smaller); an invalid colour outside the frame or when it is empty.
    QColor At(int x, int y) const {
        auto* frame = qobject_cast<QLabel*>(viewer_->Control(ids::Reference::Picture));
        const QImage shown = frame->pixmap().toImage();
        const TRect square = ReferenceSquareIn({0, 0, frame->width(), frame->height()});
        const int px = square.left + x * square.Width() / kReferenceSquare;
        const int py = square.top + y * square.Height() / kReferenceSquare;
        if (shown.isNull() || !shown.valid(px, py)) return {};
        return QColor(shown.pixel(px, py));
    }
    bool FrameEmpty() const {
        return qobject_cast<QLabel*>(viewer_->Control(ids::Reference::Picture))->pixmap().isNull();
    }

    std::unique_ptr<TReferencesDialog> viewer_;
    std::unique_ptr<DialogDriver> driver_;
};

TEST(ReferenceSquare, CentredAtItsSizeOrShrunkToFit) {
    struct Case {
        TRect frame;
        TRect square;
    };
    const Case cases[] = {
        {{0, 0, 326, 326}, {0, 0, 325, 325}},        // the frame it was made for
        {{0, 0, 500, 400}, {87, 37, 412, 362}},      // larger: centred at its own size
        {{0, 0, 285, 285}, {0, 0, 285, 285}},        // a small desktop font: shrunk to the frame
        {{0, 0, 400, 300}, {50, 0, 350, 300}},       // shrunk to the shorter side, centred
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReferenceSquareIn(c.frame), c.square) << c.frame.right << "x" << c.frame.bottom;
    }
}

TEST(ReferenceViewerGrowth, TheFrameGrowsToTheSquareAsFarAsTheScreenAllows) {
    struct Case {
        const char* name;
        TSize frame, client, room, growth;
    };
    const Case cases[] = {
        {"the toolkit's default font", {285, 285}, {303, 370}, {1024, 740}, {41, 41}},
        {"a frame that holds it already", {326, 326}, {346, 422}, {1024, 740}, {0, 0}},
        // One pixel short: the centred square would lose its first row and column.
        {"325 pixels", {325, 325}, {345, 420}, {1024, 740}, {1, 1}},
        {"wider than tall", {330, 300}, {350, 390}, {1024, 740}, {0, 26}},
        {"a screen with a little room", {285, 285}, {303, 370}, {320, 380}, {17, 10}},
        {"a screen with none", {285, 285}, {303, 370}, {300, 200}, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReferenceViewerGrowth(c.frame, c.client, c.room), c.growth) << c.name;
}

// The application's font for one test.
class FontOverride {
public:
    explicit FontOverride(const QFont& font) : previous_(QApplication::font()) { QApplication::setFont(font); }
    ~FontOverride() { QApplication::setFont(previous_); }

private:
    QFont previous_;
};

TEST_F(ReferencesTest, AtTheToolkitsDefaultFontASheetIsShownOneToOne) {
    // Debian's default desktop font, whose dialog units make the template's frame 285 pixels.
    const FontOverride font(QFont("DejaVu Sans", 9));
    // A sheet of one-pixel checks: any scaling blurs them.
    Bytes sheet = Bmp(kReferenceSquare, kReferenceSquare);
    const std::size_t row = ((kReferenceSquare * 24 + 31) / 32) * 4;
    for (std::size_t y = 0; y < kReferenceSquare; ++y)
        for (std::size_t x = 0; x < kReferenceSquare; ++x)
            if ((x + y) % 2 == 0) std::fill_n(sheet.begin() + 54 + static_cast<std::ptrdiff_t>(y * row + x * 3), 3, 255);
    Sheet("checks.lsr", sheet);
    Open();
    const TRect frame = TStatic(viewer_.get(), ids::Reference::Picture).GetPlacement();
    EXPECT_GE(frame.Width(), kReferenceFrame);
    EXPECT_GE(frame.Height(), kReferenceFrame);
    // Below the frame and within the window, as in the template.
    const TRect client = viewer_->GetClientRect();
    for (const int id : {ids::Reference::References, ids::Reference::Show, IDCANCEL}) {
        const TRect r = TControl(viewer_.get(), id).GetPlacement();
        EXPECT_GE(r.top, frame.bottom) << id;
        EXPECT_LE(r.bottom, client.bottom) << id;
        EXPECT_LE(r.right, client.right) << id;
    }
    EXPECT_LE(frame.right, client.right);

    ShowSheet("checks.lsr");
    int wrong = 0;
    for (int y = 0; y < kReferenceSquare; ++y)
        for (int x = 0; x < kReferenceSquare; ++x)
            if (At(x, y) != ((x + y) % 2 == 0 ? kWhite : kRed)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST_F(ReferencesTest, ListsTheSheetsBesideThePackagesAndKeepsTheFlag) {
    Sheet("Map.LSR", kRed);
    Sheet("chart.lsr", kGreen);
    Sheet("a very long name for a sheet.lsr", kBlue);
    Sheet(".hidden.lsr", kRed);
    Sheet("notes.txt", kRed);
    fs::create_directory(state_.packageDir / "folder.lsr");
    for (const std::int16_t topmost : {0, 1}) {
        state_.settings.Topmost = topmost;
        Open();
        EXPECT_EQ(driver_->ListEntries(ids::Reference::References),
                  (std::vector<std::string>{"a very long name for a sheet.lsr", "chart.lsr", "map.lsr"}));
        EXPECT_EQ(state_.ReferencesOpen, 1);
        EXPECT_EQ(viewer_->IsTopmost(), topmost == 1);
        EXPECT_TRUE(FrameEmpty());
        driver_->Click(IDCANCEL);  // Close
        EXPECT_FALSE(viewer_->IsWindow());
        EXPECT_EQ(state_.ReferencesOpen, 0);
    }
    // The listed lower-case name finds the file whatever its case, and a long name is kept whole.
    Open();
    ShowSheet("map.lsr");
    EXPECT_EQ(At(50, 50), kRed);
    ShowSheet("a very long name for a sheet.lsr");
    EXPECT_EQ(At(50, 50), kBlue);
    EXPECT_TRUE(harness_.MessageBoxes().empty());
}

TEST_F(ReferencesTest, ShowWithNothingHighlighted) {
    const MessageBoxRequest expected{nullptr, "First highlight a reference to show.", "Oops...",
                                     MB_OK | MB_ICONSTOP | MB_TASKMODAL};
    Open();  // no sheets at all
    EXPECT_TRUE(driver_->ListEntries(ids::Reference::References).empty());
    driver_->Click(ids::Reference::Show);
    ASSERT_EQ(harness_.MessageBoxes().size(), 1u);
    MessageBoxRequest box = harness_.MessageBoxes()[0];
    EXPECT_EQ(box.owner, viewer_.get());
    box.owner = nullptr;
    EXPECT_EQ(box, expected);
    EXPECT_TRUE(driver_->IsRunning());
}

TEST_F(ReferencesTest, DrawsTheSheetInTheCentredSquareAndLoadsItOnce) {
    Sheet("red.lsr", kRed);
    Sheet("green.lsr", kGreen);
    Open();
    ShowSheet("red.lsr");
    EXPECT_EQ(viewer_->ShownName(), "red.lsr");
    // The 100-pixel picture fills the square's upper left; the rest of the square is white.
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{90, 90}, std::pair{90, 10}}) {
        EXPECT_EQ(At(x, y), kRed) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{110, 110}, std::pair{110, 10}, std::pair{320, 320}}) {
        EXPECT_EQ(At(x, y), kWhite) << x << "," << y;
    }

    // A second Show of the same sheet loads nothing: the file's new picture is not read.
    Sheet("red.lsr", kBlue);
    driver_->Click(ids::Reference::Show);
    EXPECT_EQ(At(70, 70), kRed);
    // Another sheet, by double click, then back: now it is read again.
    driver_->DoubleClickListEntry(ids::Reference::References, 0);
    EXPECT_EQ(viewer_->ShownName(), "green.lsr");
    EXPECT_EQ(At(70, 70), kGreen);
    ShowSheet("red.lsr");
    EXPECT_EQ(At(70, 70), kBlue);
    EXPECT_TRUE(harness_.MessageBoxes().empty());
}

TEST_F(ReferencesTest, ASheetThatCannotBeReadIsReportedAndLeavesTheFrameEmpty) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        const char* text;
        const char* listed = nullptr;  // as the list shows it, when not as named
    };
    const Case cases[] = {
        {"signature.lsr", [](Bytes& b) { b[1] = 'X'; },
         "Unable to read the picture \"signature.lsr\": it is not a bitmap file."},
        {"header.lsr", [](Bytes& b) { Put32(b, kInfoSizeAt, 64); },
         "Unable to read the picture \"header.lsr\": its bitmap header is of an unknown kind."},
        {"planes.lsr", [](Bytes& b) { Put16(b, kPlanesAt, 3); },
         "Unable to read the picture \"planes.lsr\": its plane count is not 1."},
        {"rows.lsr", [](Bytes& b) { b.resize(b.size() - 100); },
         "Unable to read the picture \"rows.lsr\": its pixel rows are cut short."},
        {"huge.lsr", [](Bytes& b) { Put32(b, kWidthAt, 1u << 20); Put32(b, kHeightAt, 1u << 20); },
         "Unable to read the picture \"huge.lsr\": its dimensions are out of range."},
        {"gone.lsr", nullptr, "Unable to read the picture \"gone.lsr\": the file cannot be opened."},
        {"f\xC3\xBCr.lsr", [](Bytes& b) { Put16(b, kPlanesAt, 3); },
         "Unable to read the picture \"f\xFCr.lsr\": its plane count is not 1.", "f\xFCr.lsr"},
    };
    Sheet("good.lsr", kGreen);
    for (const Case& c : cases) {
        Bytes b = Bmp(100, 100);
        if (c.spoil) c.spoil(b);
        Sheet(c.name, b);
    }
    Open();
    fs::remove(state_.packageDir / "gone.lsr");  // listed, then taken away
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowSheet("good.lsr");
        ASSERT_FALSE(FrameEmpty());
        harness_.ClearMessageBoxes();
        ShowSheet(c.listed ? c.listed : c.name);
        EXPECT_EQ(harness_.MessageBoxes(), (std::vector<MessageBoxRequest>{
                                               {viewer_.get(), c.text, "Lampstep Reference", MB_OK | MB_ICONSTOP}}));
        EXPECT_TRUE(FrameEmpty());
        EXPECT_EQ(viewer_->ShownName(), "");
        // The failed sheet does not count as shown: Show tries it again.
        driver_->Click(ids::Reference::Show);
        EXPECT_EQ(harness_.MessageBoxes().size(), 2u);
    }
    // A readable sheet shows again afterwards.
    ShowSheet("good.lsr");
    EXPECT_EQ(At(70, 70), kGreen);
}

}  // namespace
}  // namespace lampstep
