#include "platform/dde/DdeBusName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lampstep {
namespace {

TEST(DdeServiceBusName, MapsServiceNamesAsTheTransportFixes) {
    struct Case {
        std::string service;
        std::optional<std::string> busName;
    };
    const Case cases[] = {
        {"QVWIN", "org.lampstep.dde.QVWIN"},
        {"Logos", "org.lampstep.dde.LOGOS"},
        {"logos", "org.lampstep.dde.LOGOS"},
        {"My Bible", "org.lampstep.dde.MY_20BIBLE"},
        {"smw", "org.lampstep.dde.SMW"},
        {"a_b-c.d", "org.lampstep.dde.A_5fB_2dC_2eD"},
        {"3D", "org.lampstep.dde._3D"},
        {"_x", "org.lampstep.dde._5fX"},
        {"\xE9t\xE9", "org.lampstep.dde._e9T_e9"},  // bytes above 0x7F are never folded
        {std::string("a\0b", 3), "org.lampstep.dde.A_00B"},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DdeServiceBusName(c.service), c.busName) << c.service;
}

TEST(DdeServiceBusName, RefusesNamesTooLongForTheBus) {
    const std::size_t room = kMaxBusNameLength - std::string(kDdeBusNamePrefix).size();
    EXPECT_TRUE(DdeServiceBusName(std::string(room, 'A')).has_value());
    EXPECT_FALSE(DdeServiceBusName(std::string(room + 1, 'A')).has_value());
    EXPECT_FALSE(DdeServiceBusName(std::string(room / 3 + 1, ' ')).has_value()) << "escapes count";
}

}  // namespace
}  // namespace lampstep
