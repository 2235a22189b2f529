/*
 * Checks the mapping from a DDE service name to a bus name under a fixed prefix. Letters are
 * upper-cased, Windows-1252 ones included, so names that differ only in case meet on one bus name.
 * Other bytes, underscores included, become an underscore and two lowercase hex digits, and a name
 * starting with a digit gets an underscore in front. An empty name, or one too long once escaped,
 * gives no name.
 */
#include "platform/dde/DdeBusName.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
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
        {"\xE9t\xE9", "org.lampstep.dde._c9T_c9"},  // été: Windows-1252 letters fold as well
        {"\x9A\x9C\x9E\xFF", "org.lampstep.dde._8a_8c_8e_9f"},
        {"\xF7\xDF\xB5", "org.lampstep.dde._f7_df_b5"},  // no upper case of their own
        {std::string("a\0b", 3), "org.lampstep.dde.A_00B"},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DdeServiceBusName(c.service), c.busName) << c.service;
}

TEST(DdeServiceBusName, NamesEqualButForCaseShareTheirBusName) {
    const std::pair<std::string, std::string> pairs[] = {
        {"\xE9t\xE9", "\xC9T\xC9"},                  // été, ÉTÉ
        {"b\xEF" "bel \xE0\xFE", "B\xCF" "BEL \xC0\xDE"},  // bïbel àþ
        {"\x9Cuvre", "\x8CUVRE"},                      // œuvre
    };
    for (const auto& [lower, upper] : pairs) {
        EXPECT_EQ(DdeServiceBusName(lower), DdeServiceBusName(upper)) << upper;
    }
}

TEST(DdeServiceBusName, RefusesNamesTooLongForTheBus) {
    // The room left after the prefix: a name of exactly that many letters fits and one more does
    // not.
    const std::size_t room = kMaxBusNameLength - std::string(kDdeBusNamePrefix).size();
    EXPECT_TRUE(DdeServiceBusName(std::string(room, 'A')).has_value());
    EXPECT_FALSE(DdeServiceBusName(std::string(room + 1, 'A')).has_value());
    // Each space becomes three characters (_20), so room / 3 + 1 spaces take at least room + 1
    // characters even though the raw name is far shorter.
    EXPECT_FALSE(DdeServiceBusName(std::string(room / 3 + 1, ' ')).has_value()) << "escapes count";
}

}  // namespace
}  // namespace lampstep
