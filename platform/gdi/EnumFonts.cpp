/*
 * Lists the installed font families for a Windows-style enumeration, one callback per family, and
 * reports which face and cell height a font request is really drawn in. Families come from the
 * toolkit's database unless a test has set its own source, which is read again on each
 * enumeration.
 */
#include "platform/gdi/EnumFonts.h"

#include "platform/gdi/TDC.h"
#include "platform/text/Windows1252.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSet>
#include <QStringList>

#include <utility>

namespace lampstep {

namespace {

// A function-local static, so the source exists on first use; while it is empty, the toolkit's
// families are used.
FontFamilySource& Source() {
    static FontFamilySource source;
    return source;
}

QStringList Families() {
    if (!Source()) return QFontDatabase::families();
    QStringList families;
    for (const std::string& family : Source()()) families.push_back(QString::fromStdString(family));
    return families;
}

}  // namespace

FontFamilySource SetFontFamilySource(FontFamilySource source) { return std::exchange(Source(), std::move(source)); }

std::string_view FamilyName(std::string_view face) {
    // "C059 [urw]" ends in ']', " [" is found at 4, so "C059" is returned; a name that starts with
    // " [" stays whole rather than becoming empty.
    if (face.size() < 3 || face.back() != ']') return face;
    const std::size_t open = face.rfind(" [");
    return open == std::string_view::npos || open == 0 ? face : face.substr(0, open);
}

int EnumFonts(const FontEnumProc& callback) {
    int result = 1;
    QSet<QString> listed;  // folded, as the toolkit compares family names
    for (const QString& family : Families()) {
        const std::optional<std::string> tagged = ToWindows1252(family);
        if (!tagged) continue;
        const std::string face(FamilyName(*tagged));
        // At most LF_FACESIZE - 1 bytes, one short of the face field.
        if (face.empty() || face.size() > LF_FACESIZE - 1) continue;
        const QString key = FromWindows1252(face).toCaseFolded();
        // "C059 [urw]" and "C059 [UKWN]" both fold to "c059", so only the first reaches the
        // callback.
        if (listed.contains(key)) continue;
        listed.insert(key);
        LOGFONT font;
        SetFaceName(font, face);
        result = callback(font);
        if (result == 0) {
            break;
        }
    }
    return result;
}

DrawnFont DrawnFontOf(const LOGFONT& request) {
    const QFont font = TFont(request).QtFont();
    // A family outside Windows-1252 yields an empty face.
    const std::string family = ToWindows1252(QFontInfo(font).family()).value_or(std::string());
    return DrawnFont{std::string(FamilyName(family)), QFontMetrics(font).height()};
}

}  // namespace lampstep
