// Conformance of the Qt device context to the Windows GDI results that painting relies on.
#include "platform/gdi/EnumFonts.h"
#include "platform/gdi/TDC.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lampstep {
namespace {

// The tests rely on this face being installed and assert it where it matters.
constexpr const char* kKnownFace = "DejaVu Sans";

LOGFONT Request(const char* face, int height) {
    LOGFONT font;
    // Only the height and face are set; lfHeight is 16 bits wide, so the height is narrowed to
    // fit.
    font.lfHeight = static_cast<std::int16_t>(height);
    SetFaceName(font, face);
    return font;
}

// A white canvas with a painter and a device context in a known font.
struct Canvas {
    explicit Canvas(int width = 400, int height = 100, int fontHeight = 20)
        : image(width, height, QImage::Format_RGB32) {
        image.fill(Qt::white);
        painter.begin(&image);
        dc = std::make_unique<TDC>(painter);
        dc->SelectObject(dc->CreateFont(Request(kKnownFace, fontHeight)));
        dc->SetBkMode(TRANSPARENT);
    }
    ~Canvas() { Finish(); }
    // The context is destroyed before the painter ends, and drawing must end before pixels are
    // read, so tests call Finish before inspecting the image. reset and the isActive check make
    // the destructor's second call harmless.
    void Finish() {
        dc.reset();
        if (painter.isActive()) painter.end();
    }
    // A gray value below 160 counts as ink; faint antialiased edges do not.
    bool Inked(int x, int y) const { return qGray(image.pixel(x, y)) < 160; }
    // Starts of the runs of inked columns, left to right.
    std::vector<int> InkRunStarts() const {
        // A column is inked if any row in it is. A start is recorded where an inked column follows
        // a clear one, so "l l l l" gives four starts.
        std::vector<int> starts;
        bool inRun = false;
        for (int x = 0; x < image.width(); ++x) {
            bool column = false;
            for (int y = 0; y < image.height() && !column; ++y) column = Inked(x, y);
            if (column && !inRun) starts.push_back(x);
            inRun = column;
        }
        return starts;
    }
    int RightmostInk() const {
        // Scans columns from the right and gives the first inked x, or -1 on a blank image.
        for (int x = image.width() - 1; x >= 0; --x)
            for (int y = 0; y < image.height(); ++y)
                if (Inked(x, y)) return x;
        return -1;
    }

    QImage image;
    QPainter painter;
    std::unique_ptr<TDC> dc;
};

TEST(TDC, ExtentIsTheAdvanceOfTheConvertedTextAndTheCellHeight) {
    Canvas canvas(10, 10, 20);
    const QFont reference = TFont(Request(kKnownFace, 20)).QtFont();
    ASSERT_EQ(reference.family(), QString(kKnownFace));
    const QFontMetrics metrics(reference, &canvas.image);
    const QFontMetricsF metricsF(reference, &canvas.image);
    struct Case {
        const char* text;
        QString unicode;
    };
    const Case cases[] = {
        {"", QString()},
        {"x", QStringLiteral("x")},
        {"In the beginning was the Word", QStringLiteral("In the beginning was the Word")},
        {"caf\xE9 \x93quoted\x94", QString::fromUtf16(u"caf\u00E9 \u201Cquoted\u201D")},
    };
    for (const Case& c : cases) {
        // The width is in the low word and the cell height in the high word. The expected width
        // adds the rounded advance of each converted Unicode character, so the code page bytes
        // 0xE9, 0x93 and 0x94 are measured as their Unicode characters. An empty string gives
        // width 0 but still the full cell height.
        const std::uint32_t extent = canvas.dc->GetTextExtent(c.text);
        int expected = 0;  // whole-pixel advances of the converted characters
        for (const QChar ch : c.unicode) expected += qRound(metricsF.horizontalAdvance(ch));
        EXPECT_EQ(LOWORD(extent), expected) << c.text;
        EXPECT_EQ(HIWORD(extent), metrics.height()) << c.text;
    }
    EXPECT_GT(LOWORD(canvas.dc->GetTextExtent("WWWW")), LOWORD(canvas.dc->GetTextExtent("iiii")));
    // The height follows the request, not the text.
    canvas.dc->SelectObject(canvas.dc->CreateFont(Request(kKnownFace, 40)));
    // The 40-pixel request gives a taller cell than the 20-pixel reference font.
    EXPECT_GT(HIWORD(canvas.dc->GetTextExtent("x")), metrics.height());
}

TEST(TDC, TextIsAsWideAsItsCharactersWithoutKerning) {
    // GDI neither kerns nor forms ligatures: the extent is the sum of the characters, and the
    // drawing ends where the extent says, so right-aligned and justified lines meet the margin.
    Canvas canvas(600, 60, 30);
    // The text holds kerning pairs (AV, To, Wo) and a possible ffi ligature, where shaped text
    // would differ from the sum of single characters.
    const char* text = "AVAVAVAV To Wo ffi";
    int sum = 0;
    for (const char* c = text; *c; ++c) sum += LOWORD(canvas.dc->GetTextExtent(std::string(1, *c)));
    const int width = LOWORD(canvas.dc->GetTextExtent(text));
    EXPECT_EQ(width, sum);
    canvas.dc->TextOut(10, 10, text);
    // The bar is drawn starting exactly at the measured extent.
    canvas.dc->TextOut(10 + width, 10, "|");
    canvas.Finish();
    // The last run is the bar; any earlier one is the text.
    const std::vector<int> runs = canvas.InkRunStarts();
    ASSERT_GE(runs.size(), 2u);
    // The bar drawn at the extent is clear of the text, and the text reaches up to it: its
    // last ink lies within a side bearing of the extent.
    const int bar = runs.back();
    EXPECT_GE(bar, 10 + width);
    // The bar's own left side bearing may put its first ink up to 6 pixels past its origin.
    EXPECT_LE(bar, 10 + width + 6);
    bool inkNearExtent = false;
    bool inkPastExtent = false;
    for (int y = 0; y < 60; ++y) {
        // The last 5 columns before the extent must hold ink, and the columns between the extent
        // and the bar must hold none.
        for (int x = 10 + width - 5; x < 10 + width; ++x) inkNearExtent |= canvas.Inked(x, y);
        for (int x = 10 + width; x < bar; ++x) inkPastExtent |= canvas.Inked(x, y);
    }
    EXPECT_TRUE(inkNearExtent);
    EXPECT_FALSE(inkPastExtent);
}

TEST(TDC, APointSizedFontIsDrawnAtTheSizeItIsMeasuredAtOnAHighResolutionDevice) {
    QImage image(600, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(7559);  // 192 dpi
    image.setDotsPerMeterY(7559);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QFont(kKnownFace, 12));
    int width = 0;
    {
        // No font is selected here, so the context measures and draws in the painter's point-sized
        // font, which the 192 dpi image scales.
        TDC dc(painter);  // draws in the font it found
        width = LOWORD(dc.GetTextExtent("WWWWWW"));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(10, 10, "WWWWWW");
    }
    painter.end();
    int rightmost = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 160) rightmost = x;
    // The rightmost inked column is compared with the extent's end; 3 pixels allows for the last
    // glyph's side bearing.
    EXPECT_NEAR(rightmost, 10 + width, 3);
}

TEST(TDC, ExtentWidthSaturatesInsteadOfWrapping) {
    Canvas canvas(10, 10, 40);
    const std::string huge(5000, 'W');
    // At 40 pixels, 5000 W's measure far beyond 65535 pixels, so the low word must clamp at 0xFFFF
    // rather than wrap; the height is still reported.
    const std::uint32_t extent = canvas.dc->GetTextExtent(huge);
    EXPECT_EQ(LOWORD(extent), 0xFFFF);
    EXPECT_GT(HIWORD(extent), 0);
}

TEST(TFont, RequestFieldsBecomeTheQtFont) {
    LOGFONT plain = Request(kKnownFace, 17);
    LOGFONT styled = plain;
    styled.lfItalic = 1;
    styled.lfUnderline = 1;
    styled.lfStrikeOut = 1;
    styled.lfWeight = 700;
    LOGFONT negative = Request(kKnownFace, -23);

    // Without any style fields, the font has Normal weight and no flags. The positive height 17
    // bounds the cell, so the metrics height is at most 17.
    const QFont a = TFont(plain).QtFont();
    EXPECT_EQ(a.family(), QString(kKnownFace));
    EXPECT_LE(QFontMetrics(a).height(), 17);
    EXPECT_EQ(a.weight(), QFont::Normal);
    EXPECT_FALSE(a.italic() || a.underline() || a.strikeOut());

    const QFont b = TFont(styled).QtFont();
    // Nonzero italic, underline and strike-out fields turn on the matching QFont flags, and weight
    // 700 becomes Bold. A negative height is taken directly as the pixel size.
    EXPECT_TRUE(b.italic() && b.underline() && b.strikeOut());
    EXPECT_EQ(b.weight(), QFont::Bold);
    EXPECT_EQ(TFont(negative).QtFont().pixelSize(), 23);
}

TEST(TFont, AFaceThatIsNotInstalledFallsBackToTheDesktopFont) {
    const QString desktop = QGuiApplication::font().family();
    // A request that names the desktop family sets the size every fallback must match.
    const int desktopSize = TFont(Request(desktop.toLatin1().constData(), 15)).QtFont().pixelSize();
    // The name "System", an empty name and an unknown name all give the desktop family.
    for (const char* face : {"System", "", "No Such Face At All"}) {
        const QFont font = TFont(Request(face, 15)).QtFont();
        EXPECT_EQ(font.family(), desktop) << face;
        EXPECT_EQ(font.pixelSize(), desktopSize) << face;
    }
}

TEST(TFont, APositiveHeightIsTheCellAndANegativeOneTheEm) {
    // As GDI reads a request: a positive height is the character cell, ascent plus descent with
    // the internal leading, and the font is the largest whose cell fits; a negative one is the
    // em size. Taking a positive height as the em drew DejaVu Sans 10, 20 and 30 in cells of
    // 11, 24 and 35 pixels.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    for (const char* face : {kKnownFace, "DejaVu Serif", "System"}) {
        for (const int height : {7, 10, 11, 20, 24, 30, 35, 72}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            TDC dc(painter);
            dc.SelectObject(dc.CreateFont(Request(face, height)));
            // The cell is the extent's height for "x"; it must not exceed the requested height.
            const int cell = HIWORD(dc.GetTextExtent("x"));
            EXPECT_LE(cell, height);
            QFont larger = TFont(Request(face, height)).QtFont();
            // One pixel size larger must overflow the request, so the size chosen is the largest
            // whose cell fits.
            larger.setPixelSize(larger.pixelSize() + 1);
            EXPECT_GT(QFontMetrics(larger, &image).height(), height);

            // A negative height is the em size, taken exactly.
            EXPECT_EQ(TFont(Request(face, -height)).QtFont().pixelSize(), height);
        }
    }
}

TEST(TDC, TextOutPutsTheTopOfTheCellAtY) {
    Canvas canvas(200, 120, 30);
    // The cell height sets the band in which ink may fall.
    const int height = HIWORD(canvas.dc->GetTextExtent("x"));
    canvas.dc->TextOut(10, 40, "\xC9gjy|");  // tall and descending glyphs
    canvas.Finish();
    // top is the first inked row and bottom the last, over the whole image.
    int top = -1, bottom = -1;
    for (int y = 0; y < canvas.image.height(); ++y)
        for (int x = 0; x < canvas.image.width(); ++x)
            if (canvas.Inked(x, y)) {
                if (top < 0) top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    // The ascent is a whole number of pixels, so an accent's edge may touch the row above.
    EXPECT_GE(top, 39);
    EXPECT_LT(top, 40 + height / 4);  // the tall glyphs reach up near the cell's top
    EXPECT_LE(bottom, 40 + height);  // antialiasing may touch the row below the cell
    EXPECT_GT(bottom, 40 + height / 2);  // the descenders reach down near the cell's bottom
}

TEST(TDC, JustificationSpreadsExactlyTheExtraPixelsOverTheBlanks) {
    struct Case {
        int extra;
        int count;
        // The shifts add up word by word. The extra pixels are split evenly over count blanks, and
        // the first extra % count blanks take one more. For 5 over 3, 5 / 3 is 1 with remainder 2,
        // so the blanks get 2, 2, 1 and the words move 0, 2, 4, 5. For -5, C++ division gives -1
        // with remainder -2, so the blanks get -2, -2, -1.
        std::vector<int> shifts;  // of each word against the unjustified line
    };
    const Case cases[] = {
        {0, 1, {0, 0, 0, 0}},
        {6, 3, {0, 2, 4, 6}},
        {5, 3, {0, 2, 4, 5}},     // the first blanks take the remainder
        {2, 3, {0, 1, 2, 2}},
        {-5, 3, {0, -2, -4, -5}}, // squeezing
    };
    // Each single "l" inks as one narrow run, so each word yields exactly one run start.
    const char* line = "l l l l";
    Canvas plain;
    plain.dc->TextOut(20, 10, line);
    plain.Finish();
    const std::vector<int> natural = plain.InkRunStarts();
    ASSERT_EQ(natural.size(), 4u);

    for (const Case& c : cases) {
        Canvas canvas;
        canvas.dc->SetTextJustification(c.extra, c.count);
        canvas.dc->TextOut(20, 10, line);
        canvas.Finish();
        const std::vector<int> runs = canvas.InkRunStarts();
        ASSERT_EQ(runs.size(), 4u) << c.extra;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i] - natural[i], c.shifts[i]) << "extra " << c.extra << " word " << i;
        }
    }
}

TEST(TDC, ALineWithACharacterTheFontLacksIsStillPlacedWordByWord) {
    const char* line = "l l\x01 l l";  // a control character has no glyph of its own
    Canvas plain;
    plain.dc->TextOut(20, 10, line);
    plain.Finish();
    Canvas justified;
    // The same 6 extra pixels over 3 blanks must move the words 0, 2, 4, 6 even with the glyphless
    // character inside the second word.
    justified.dc->SetTextJustification(6, 3);
    justified.dc->TextOut(20, 10, line);
    justified.Finish();
    const std::vector<int> natural = plain.InkRunStarts();
    const std::vector<int> runs = justified.InkRunStarts();
    ASSERT_EQ(natural.size(), 4u);
    ASSERT_EQ(runs.size(), 4u);
    const int shifts[] = {0, 2, 4, 6};
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i] - natural[i], shifts[i]) << i;
}

TEST(TDC, JustifiedLineEndsAtTheMeasuredWidthPlusTheExtra) {
    const char* line = "And God said, Let there be light";
    // Both lines start at x = 4, so their rightmost ink can be compared directly.
    Canvas plain;
    plain.dc->TextOut(4, 10, line);
    const int width = LOWORD(plain.dc->GetTextExtent(line));
    plain.Finish();

    Canvas canvas;
    const int target = 392;  // a 400 px client less the margins
    // The line has six blanks. The extra width is exactly what is needed to carry the line from
    // its measured end, 4 + width, to 392.
    canvas.dc->SetTextJustification(target - 4 - width, 6);
    canvas.dc->TextOut(4, 10, line);
    canvas.Finish();
    EXPECT_EQ(canvas.RightmostInk() - plain.RightmostInk(), target - 4 - width);
    // The last glyph's ink ends a little before its advance, hence 2 pixels of slack against the
    // target.
    EXPECT_NEAR(canvas.RightmostInk(), target, 2);
}

TEST(TDC, ResetAndUnrelatedTextDrawNaturally) {
    Canvas plain;
    plain.dc->TextOut(20, 10, "l l l l");
    plain.Finish();

    Canvas reset;
    reset.dc->SetTextJustification(12, 3);
    // Setting 0 extra pixels over 1 blank clears the earlier 12 over 3, so the line must match the
    // plain one.
    reset.dc->SetTextJustification(0, 1);
    reset.dc->TextOut(20, 10, "l l l l");
    reset.Finish();
    EXPECT_EQ(reset.InkRunStarts(), plain.InkRunStarts());
}

TEST(TDC, OpaqueModeFillsTheCellBehindTheTextInTheBackgroundColour) {
    struct Case {
        int mode;
        QRgb insideCell;
    };
    const Case cases[] = {{OPAQUE, qRgb(255, 0, 0)}, {TRANSPARENT, qRgb(255, 255, 255)}};
    for (const Case& c : cases) {
        Canvas canvas(200, 80, 20);
        canvas.dc->SetBkColor(RGB(255, 0, 0));
        canvas.dc->SetTextColor(RGB(0, 0, 255));
        canvas.dc->SetBkMode(c.mode);
        const std::uint32_t extent = canvas.dc->GetTextExtent("--");
        // The dashes sit mid-cell, so the probed corner pixels hold background only and never ink.
        const int w = LOWORD(extent), h = HIWORD(extent);
        canvas.dc->TextOut(30, 20, "--");
        canvas.Finish();
        const QImage& img = canvas.image;
        EXPECT_EQ(img.pixel(30, 20), c.insideCell) << c.mode;            // top-left of the cell
        // The bottom-right probe lies 2 pixels inside the cell's width and 1 inside its height,
        // clear of its edges.
        EXPECT_EQ(img.pixel(30 + w - 2, 20 + h - 1), c.insideCell) << c.mode;
        EXPECT_EQ(img.pixel(29, 20), qRgb(255, 255, 255)) << c.mode;    // outside stays
        EXPECT_EQ(img.pixel(30, 19), qRgb(255, 255, 255)) << c.mode;
        EXPECT_EQ(img.pixel(30 + w + 1, 20), qRgb(255, 255, 255)) << c.mode;
        EXPECT_EQ(img.pixel(30, 20 + h), qRgb(255, 255, 255)) << c.mode;
        // The text itself is in the text colour.
        bool blueInk = false;
        for (int x = 30; x < 30 + w && !blueInk; ++x)
            for (int y = 20; y < 20 + h && !blueInk; ++y)
                blueInk = qBlue(img.pixel(x, y)) > 200 && qRed(img.pixel(x, y)) < 60;
        EXPECT_TRUE(blueInk) << c.mode;
    }
}

TEST(TDC, OpaqueJustifiedLineFillsTheWidenedWidth) {
    Canvas canvas(300, 60, 20);
    canvas.dc->SetBkMode(OPAQUE);
    canvas.dc->SetBkColor(RGB(0, 0, 0));
    canvas.dc->SetTextColor(RGB(0, 0, 0));
    // Ink and background are both black, so the widened cell reads as one black block.
    const int w = LOWORD(canvas.dc->GetTextExtent("a b"));
    canvas.dc->SetTextJustification(50, 1);
    canvas.dc->TextOut(0, 0, "a b");
    canvas.Finish();
    // With 50 extra pixels on the single blank, the cell reaches w + 50. Row 1 is just inside it,
    // 2 pixels before its right edge, and the pixel just past it stays white.
    EXPECT_EQ(canvas.image.pixel(w + 50 - 2, 1), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.image.pixel(w + 50 + 1, 1), qRgb(255, 255, 255));
}

TEST(TDC, ColourAndModeSettersReturnThePreviousValue) {
    Canvas canvas(10, 10);
    // The defaults are black text on a white background; Canvas has already set transparent mode.
    EXPECT_EQ(canvas.dc->SetTextColor(RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(canvas.dc->SetTextColor(RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(canvas.dc->SetBkColor(RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(canvas.dc->SetBkMode(OPAQUE), TRANSPARENT);
    // An unknown mode returns 0 and leaves the mode unchanged, so the next call still reports
    // OPAQUE.
    EXPECT_EQ(canvas.dc->SetBkMode(99), 0);  // refused
    EXPECT_EQ(canvas.dc->SetBkMode(TRANSPARENT), OPAQUE);
}

TEST(TDC, TheFontFoundAtTheStartIsSelectedAgainAtTheEnd) {
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    QFont before("DejaVu Serif");
    before.setPixelSize(11);
    painter.setFont(before);
    {
        // The context takes the painter's font when created and puts it back when destroyed; a
        // selection changes the painter's font in between.
        TDC dc(painter);
        dc.SelectObject(dc.CreateFont(Request(kKnownFace, 30)));
        EXPECT_EQ(painter.font().pixelSize(), TFont(Request(kKnownFace, 30)).QtFont().pixelSize());
        // Without a selection the context measures in the font it found.
        EXPECT_EQ(painter.font().family(), QString(kKnownFace));
    }
    // The font is compared whole, size and family alike, against the one set before the context
    // existed.
    EXPECT_EQ(painter.font(), before);

    TDC fresh(painter);
    // A context made afterwards measures in the restored font.
    EXPECT_EQ(HIWORD(fresh.GetTextExtent("x")), QFontMetrics(before, &image).height());
}

TEST(TDC, ASelectedFontOutlivesItsLastOwner) {
    Canvas canvas(100, 40);
    {
        // The only FontPtr the test holds is gone after this block; the context keeps the selected
        // font usable.
        FontPtr font = canvas.dc->CreateFont(Request(kKnownFace, 25));
        canvas.dc->SelectObject(font);
    }
    EXPECT_EQ(HIWORD(canvas.dc->GetTextExtent("x")),
              QFontMetrics(TFont(Request(kKnownFace, 25)).QtFont(), &canvas.image).height());
    canvas.dc->TextOut(0, 0, "still drawable");
}

TEST(EnumFonts, OneCallPerUsableFamilyUntilTheCallbackSaysStop) {
    std::vector<std::string> faces;
    // Returning 1 asks for the next family. EnumFonts returns the last value the callback gave, so
    // 1 after a full run.
    const int result = EnumFonts([&](const LOGFONT& font) {
        faces.emplace_back(font.lfFaceName);
        return 1;
    });
    EXPECT_EQ(result, 1);
    const std::set<std::string> distinct(faces.begin(), faces.end());
    EXPECT_EQ(distinct.size(), faces.size());
    EXPECT_TRUE(distinct.count(kKnownFace));
    for (const std::string& face : faces) {
        // Each name must fit LF_FACESIZE with room left for its NUL.
        EXPECT_LE(face.size(), LF_FACESIZE - 1);
        EXPECT_FALSE(face.empty());
    }

    int calls = 0;
    // Returning 0 on the second call stops at once, with no third call, and that 0 is EnumFonts'
    // result.
    EXPECT_EQ(EnumFonts([&](const LOGFONT&) { return ++calls == 2 ? 0 : 1; }), 0);
    EXPECT_EQ(calls, 2);
}

TEST(EnumFonts, NamesAFamilyOnceWithoutTheFoundryTheToolkitTagsItWith) {
    // SetFontFamilySource replaces the family list and returns the old source, which is put back
    // right after enumerating so later tests see the real families.
    const FontFamilySource previous = SetFontFamilySource([] {
        return std::vector<std::string>{"C059 [urw]", "Nimbus Sans [URW ]", "C059 [UKWN]", "c059",
                                        "Nimbus Sans [urw]", "[Bracket]", "Plain"};
    });
    std::vector<std::string> faces;
    EnumFonts([&](const LOGFONT& font) {
        faces.emplace_back(font.lfFaceName);
        return 1;
    });
    SetFontFamilySource(previous);
    // "C059 [UKWN]" and "c059" are dropped as repeats of "C059", with case ignored. "[Bracket]"
    // keeps its brackets because nothing comes before the tag.
    EXPECT_EQ(faces, (std::vector<std::string>{"C059", "Nimbus Sans", "[Bracket]", "Plain"}));

    const std::pair<const char*, const char*> names[] = {
        {"C059 [urw]", "C059"}, {"D050000L [URW ]", "D050000L"}, {"Plain", "Plain"}, {"[Bracket]", "[Bracket]"},
        {"Two [a] [b]", "Two [a]"}, {"Open [tag", "Open [tag"}, {"", ""}};
    // Only one trailing " [..]" tag is removed: "Two [a] [b]" keeps "Two [a]". A tag that is never
    // closed is left as it is, and an empty name stays empty.
    for (const auto& [face, family] : names) EXPECT_EQ(FamilyName(face), family) << face;
}

TEST(DrawnFontOf, NamesTheFaceAndCellARequestIsDrawnIn) {
    const QFont desktop = QGuiApplication::font();
    const std::string desktopFace = QFontInfo(desktop).family().toStdString();
    // "System" is the desktop's font; at size 0 also the desktop's size.
    const DrawnFont system = DrawnFontOf(Request("System", 0));
    // The expected face is the desktop family with its foundry tag stripped; size 0 gives the
    // desktop's own cell height.
    EXPECT_EQ(system.face, desktopFace.substr(0, desktopFace.find(" [")));
    EXPECT_EQ(system.cellHeight, QFontMetrics(desktop).height());
    // Face names are matched without regard to case, and an unknown face falls back to the same
    // desktop face.
    EXPECT_EQ(DrawnFontOf(Request("sYSTEM", 0)).face, system.face);
    EXPECT_EQ(DrawnFontOf(Request("No Such Face At All", 0)).face, system.face);

    const DrawnFont known = DrawnFontOf(Request(kKnownFace, 20));
    EXPECT_EQ(known.face, kKnownFace);
    // A 20-pixel cell request is drawn in a cell of 18 to 20 pixels.
    EXPECT_LE(known.cellHeight, 20);
    EXPECT_GE(known.cellHeight, 18);
    // A name stored with a foundry tag still finds its family.
    EXPECT_EQ(DrawnFontOf(Request("DejaVu Sans [oldtag]", 20)).face, kKnownFace);
}

}  // namespace
}  // namespace lampstep
