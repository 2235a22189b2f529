#pragma once
// How DDE service names and the server object appear on the session bus. Shared by the
// client, the server side and the peers, so that both ends agree byte for byte.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lampstep {

inline constexpr const char* kDdeBusNamePrefix = "org.lampstep.dde.";
inline constexpr const char* kDdeObjectPath = "/org/lampstep/dde";
inline constexpr const char* kDdeInterface = "org.lampstep.dde.Server";
inline constexpr const char* kDdeErrorNoTopic = "org.lampstep.dde.Error.NoTopic";
inline constexpr const char* kDdeErrorNotProcessed = "org.lampstep.dde.Error.NotProcessed";
inline constexpr std::size_t kMaxBusNameLength = 255;  // the bus's own limit

// The bus name of a service (Windows-1252 bytes): the prefix, then the name in upper case
// (accented letters too) with every byte other than A-Z and 0-9 written as '_' and two
// lower-case hex digits, and a '_' in front when that starts with a digit. Empty when the
// result is no valid bus name.
std::optional<std::string> DdeServiceBusName(std::string_view service);

}  // namespace lampstep
