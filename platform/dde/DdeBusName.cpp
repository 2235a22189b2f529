/*
 * Maps a Windows-1252 DDE service name to the bus name that client and server both compute,
 * folding case before escaping other bytes, so the result is either a legal bus name or nothing.
 */
#include "platform/dde/DdeBusName.h"

#include <string>

#include "platform/text/Windows1252Case.h"

namespace lampstep {

std::optional<std::string> DdeServiceBusName(std::string_view service) {
    if (service.empty()) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string element;
    for (const char c : service) {
        // Folded before escaping, so that names equal but for case reach the same server.
        const unsigned char byte = Windows1252ToUpper(static_cast<unsigned char>(c));
        if ((byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) {
            element += static_cast<char>(byte);
        } else {
            element += '_';
            // A space, byte 0x20, becomes "_20".
            element += kHex[byte >> 4];
            element += kHex[byte & 0x0F];
        }
    }
    // A bus name element may not begin with a digit: "7up" becomes "_7UP".
    if (element.front() >= '0' && element.front() <= '9') element.insert(element.begin(), '_');
    std::string name = kDdeBusNamePrefix + element;
    if (name.size() > kMaxBusNameLength) return std::nullopt;
    return name;
}

}  // namespace lampstep
