/*
 * Turns a ReferenceSheet into one square RGB picture: a centred title and subtitle, a rule under
 * them, then the rows poured into side-by-side blocks, each block repeating the header and
 * striping every other row. ColumnWidths sizes the columns of one block from the cell font's
 * metrics, and DrawSheet uses those widths for every block. The sheet is drawn into a QImage with
 * QPainter, and the painting is ended before the pixels are copied out row by row.
 */
#include "tools/artwork/SheetDrawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace lampstep {

namespace {

constexpr int kMargin = 10;
const QColor kInk(0, 0, 0);
const QColor kTitleInk(0, 0, 128);
const QColor kQuietInk(90, 90, 90);
const QColor kStripe(232, 238, 248);
const QColor kRule(150, 150, 170);

QFont Font(int pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Column widths: the first column fits its widest cell, the others share the rest evenly.
std::vector<int> ColumnWidths(const ReferenceSheet& sheet, int width, const QFontMetrics& metrics) {
    // The first row decides the column count, so every row is taken to have that many cells and at
    // least one.
    const std::size_t columns = sheet.rows.empty() ? 1 : sheet.rows.front().size();
    std::vector<int> widths(columns, 0);
    // Any two-column sheet gets this split whatever its texts are: with a block 100 wide, the name
    // takes 75 and the number 25.
    if (columns == 2) {  // a name and its number, the number right-aligned
        widths = {width * 3 / 4, width - width * 3 / 4};
        return widths;
    }
    int first = 0;
    for (const auto& row : sheet.rows) first = std::max(first, metrics.horizontalAdvance(Text(row[0])));
    // The 8 pixels are the 3-pixel padding drawRow puts on each side, plus a little room.
    widths[0] = first + 8;
    // The last column holds numbers only; it takes what its widest cell needs.
    int last = 0;
    for (const auto& row : sheet.rows) last = std::max(last, metrics.horizontalAdvance(Text(row.back())));
    last += 8;
    const int rest = width - widths[0];
    // The middle columns share what the first and last leave, by integer division: width 150,
    // first 40, last 30 and 4 columns gives each middle column (110 - 30) / 2 = 40.
    for (std::size_t c = 1; c + 1 < columns; ++c) widths[c] = (rest - last) / static_cast<int>(columns - 2);
    widths[columns - 1] = last;
    return widths;
}

}  // namespace

RgbPicture DrawSheet(const ReferenceSheet& sheet) {
    QImage image(kSheetSide, kSheetSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Starting 2 pixels above the margin lifts the title a little closer to the top edge.
    int y = kMargin - 2;
    painter.setPen(kTitleInk);
    painter.setFont(Font(16, true));
    const int titleHeight = QFontMetrics(painter.font()).height();
    painter.drawText(QRect(0, y, kSheetSide, titleHeight), Qt::AlignHCenter | Qt::AlignVCenter, Text(sheet.title));
    y += titleHeight;
    painter.setPen(kQuietInk);
    painter.setFont(Font(11));
    const int subtitleHeight = QFontMetrics(painter.font()).height();
    painter.drawText(QRect(0, y, kSheetSide, subtitleHeight), Qt::AlignHCenter | Qt::AlignVCenter, Text(sheet.subtitle));
    y += subtitleHeight + 4;
    painter.setPen(kRule);
    // The rule runs from margin to margin; the -1 keeps its last pixel inside the right margin.
    painter.drawLine(kMargin, y, kSheetSide - kMargin - 1, y);
    y += 4;

    const int blocks = std::max(1, sheet.blocks);
    const int gap = 12;
    // Blocks and the gaps between them fill the width inside the margins: 3 blocks give (325 - 20
    // - 24) / 3 = 93 pixels each.
    const int blockWidth = (kSheetSide - 2 * kMargin - (blocks - 1) * gap) / blocks;
    // Tables of several columns need the smaller size to fit the page.
    const bool wide = !sheet.rows.empty() && sheet.rows.front().size() > 2;
    const QFont cellFont = Font(wide ? 11 : 12);
    const QFont headerFont = Font(wide ? 11 : 12, true);
    const auto widths = ColumnWidths(sheet, blockWidth, QFontMetrics(cellFont));
    // Rounds up, so no row is left over: 66 rows in 3 blocks gives 22 rows per block, and 67 rows
    // gives 23.
    const int rowsPerBlock = static_cast<int>((sheet.rows.size() + static_cast<std::size_t>(blocks) - 1) / static_cast<std::size_t>(blocks));
    const int headerRows = sheet.header.empty() ? 0 : 1;
    // Rows are at most 22 pixels high and shrink until the header and a full block fit above the
    // bottom margin: with y at 60 and 22 rows plus a header, (325 - 10 - 60) / 23 = 11.
    const int rowHeight = std::min(22, (kSheetSide - kMargin - y) / std::max(1, rowsPerBlock + headerRows));

    const auto drawRow = [&](int x, int top, const std::vector<std::string>& cells) {
        int left = x;
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            // Only the number column of a two-column sheet is right-aligned; wider tables keep
            // every cell left-aligned.
            const bool number = widths.size() == 2 && c == 1;
            const int align = (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            painter.drawText(QRect(left + 3, top, widths[c] - 6, rowHeight), align, Text(cells[c]));
            left += widths[c];
        }
    };

    for (int b = 0; b < blocks; ++b) {
        const int x = kMargin + b * (blockWidth + gap);
        int top = y;
        if (headerRows) {
            painter.setFont(headerFont);
            painter.setPen(kTitleInk);
            drawRow(x, top, sheet.header);
            top += rowHeight;
        }
        painter.setFont(cellFont);
        for (int r = 0; r < rowsPerBlock; ++r) {
            // Rows run down one block before moving on, so block b holds rows b × rowsPerBlock
            // onwards, and the last block may come up short.
            const std::size_t index = static_cast<std::size_t>(b * rowsPerBlock + r);
            if (index >= sheet.rows.size()) break;
            // The stripe counts from each block's first row, so every block starts with a striped
            // row.
            if (r % 2 == 0) painter.fillRect(QRect(x, top, blockWidth, rowHeight), kStripe);
            painter.setPen(kInk);
            drawRow(x, top, sheet.rows[index]);
            top += rowHeight;
        }
    }
    painter.end();

    RgbPicture picture{kSheetSide, kSheetSide, {}};
    picture.pixels.reserve(static_cast<std::size_t>(kSheetSide) * kSheetSide);
    for (int py = 0; py < kSheetSide; ++py)
        for (int px = 0; px < kSheetSide; ++px) picture.pixels.push_back(image.pixel(px, py) & 0xFFFFFFu);
    return picture;
}

}  // namespace lampstep
