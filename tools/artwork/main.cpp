// lampstep-artwork: draws what the build installs as pictures. The reference sheets from the
// reading plan, and the application icon's pixel sizes from its SVG drawing.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/PackageCheck.h"
#include "tools/artwork/ReferenceSheets.h"
#include "tools/artwork/SheetDrawing.h"

namespace {

constexpr const char* kUsage =
    "Usage: lampstep-artwork sheets PLAN.LSP FOLDER    draw the reference sheets into FOLDER\n"
    "       lampstep-artwork icon DRAWING.svg SIZE OUT.png\n";

// Returns the exit code 1, so that callers can end with return Fail(...).
int Fail(const std::string& message) {
    std::cerr << "lampstep-artwork: " << message << "\n";
    return 1;
}

// Each day's chunks are joined into one text before the year sheet is built; the first error stops
// the run.
int DrawSheets(const std::string& planFile, const std::string& folder) {
    std::ifstream in(planFile, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in) return Fail("cannot read " + planFile);
    const auto plan = lampstep::InspectPackage(bytes.str());
    if (!plan) return Fail(planFile + " is not a valid package");
    std::vector<std::string> days;
    for (const auto& chunks : plan->Days) {
        std::string text;
        for (const auto& chunk : chunks) text += chunk;
        days.push_back(text);
    }
    const auto year = lampstep::PlanYearSheet(days);
    if (!year) return Fail(planFile + ": " + year.Error().Message());
    // Written in this order into the folder, each under its own file name; a failed write leaves
    // the earlier files in place.
    for (const auto& sheet : {lampstep::OldTestamentSheet(), lampstep::NewTestamentSheet(), *year}) {
        const auto written = lampstep::WriteBmpFile(std::filesystem::path(folder) / sheet.file, lampstep::DrawSheet(sheet));
        if (!written) return Fail(written.Error().Message());
    }
    return 0;
}

int DrawIcon(const std::string& drawing, const std::string& sizeText, const std::string& output) {
    const int size = std::atoi(sizeText.c_str());
    // atoi gives 0 for text that is not a number, so such text is refused here as well.
    if (size < 8 || size > 1024) return Fail("'" + sizeText + "' is not an icon size");
    QSvgRenderer renderer(QString::fromStdString(drawing));
    if (!renderer.isValid()) return Fail("cannot read the drawing " + drawing);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill keeps whatever the drawing does not paint see-through in the PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (!image.save(QString::fromStdString(output), "PNG")) return Fail("cannot write " + output);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt is shown only the program name, so it takes none of the tool's own arguments for itself.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "sheets") return DrawSheets(args[1], args[2]);
    if (args.size() == 4 && args[0] == "icon") return DrawIcon(args[1], args[2], args[3]);
    std::cerr << kUsage;
    // A wrong command line exits with 2 and a failure with 1.
    return 2;
}
