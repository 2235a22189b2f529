/*
 * Converts between Windows-1252 bytes and Qt strings one unit per byte. Decoding fills a QString
 * sized in advance through the shared table. Encoding builds the bytes and gives up at the first
 * character the code page lacks.
 */
#include "platform/text/Windows1252.h"

namespace lampstep {

// Each byte becomes exactly one UTF-16 unit, because every table entry lies in the Basic
// Multilingual Plane, so the string's length equals the byte count.
QString FromWindows1252(std::string_view text) {
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char c : text) {
        *dst++ = QChar(Windows1252ToUnicode(static_cast<unsigned char>(c)));
    }
    return out;
}

std::optional<std::string> ToWindows1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar ch : text) {
        const std::optional<unsigned char> byte = UnicodeToWindows1252(ch.unicode());
        // One character without a byte makes the whole text fail: there is no partial result and
        // no replacement character.
        if (!byte) return std::nullopt;
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

}  // namespace lampstep
