#include "platform/gdi/EnumFonts.h"

#include "platform/text/Windows1252.h"

#include <QFontDatabase>
#include <QStringList>

namespace lampstep {

int EnumFonts(const FontEnumProc& callback) {
    int result = 1;
    for (const QString& family : QFontDatabase::families()) {
        const std::optional<std::string> face = ToWindows1252(family);
        if (!face || face->empty() || face->size() > LF_FACESIZE - 1) {
            continue;
        }
        LOGFONT font;
        SetFaceName(font, *face);
        result = callback(font);
        if (result == 0) {
            break;
        }
    }
    return result;
}

}  // namespace lampstep
