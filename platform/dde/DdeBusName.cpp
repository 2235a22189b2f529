#include "platform/dde/DdeBusName.h"

#include <string>

namespace lampstep {

std::optional<std::string> DdeServiceBusName(std::string_view service) {
    if (service.empty()) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string element;
    for (const char c : service) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 'a' && byte <= 'z') byte = static_cast<unsigned char>(byte - 'a' + 'A');
        if ((byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) {
            element += static_cast<char>(byte);
        } else {
            element += '_';
            element += kHex[byte >> 4];
            element += kHex[byte & 0x0F];
        }
    }
    if (element.front() >= '0' && element.front() <= '9') element.insert(element.begin(), '_');
    std::string name = kDdeBusNamePrefix + element;
    if (name.size() > kMaxBusNameLength) return std::nullopt;
    return name;
}

}  // namespace lampstep
