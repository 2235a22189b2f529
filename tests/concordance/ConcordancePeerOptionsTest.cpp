// The test peer's command line: tests and people rely on it refusing what it cannot honour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/concordance-peer/ConcordancePeer.h"

namespace lampstep {
namespace {

TEST(ConcordancePeerOptions, ReadsEveryOption) {
    PeerOptions options;
    const auto error = ParsePeerOptions({"--service", "My Bible", "--protocol", "logos", "--version", "01.50",
                                         "--translations", " KJV  NIV ", "--reject-translation", "--reject-goto",
                                         "--silent", "--end-after", "3", "--log", "/tmp/x.log"},
                                        options);
    ASSERT_FALSE(error.has_value()) << *error;
    EXPECT_EQ(options.service, "My Bible");
    EXPECT_EQ(options.protocol, PeerProtocol::Logos);
    EXPECT_EQ(options.version, "01.50");
    EXPECT_EQ(options.translations, (std::vector<std::string>{"KJV", "NIV"}));
    EXPECT_TRUE(options.rejectTranslation);
    EXPECT_TRUE(options.rejectGoto);
    EXPECT_TRUE(options.silent);
    EXPECT_EQ(options.endAfter, 3);
    EXPECT_EQ(options.logFile, "/tmp/x.log");
}

TEST(ConcordancePeerOptions, RefusesWhatItCannotHonour) {
    const std::vector<std::vector<std::string>> refused = {
        {"--protocol", "logos"},
        {"--service", "QVWIN"},
        {"--service", "QVWIN", "--protocol", "dde"},
        {"--service", "QVWIN", "--protocol"},
        {"--service", "QVWIN", "--protocol", "parsons", "--end-after", "0"},
        {"--service", "QVWIN", "--protocol", "parsons", "--end-after", "2x"},
        {"--service", "QVWIN", "--protocol", "parsons", "--verbose"},
    };
    for (const auto& args : refused) {
        PeerOptions options;
        EXPECT_TRUE(ParsePeerOptions(args, options).has_value()) << args.back();
    }
}

}  // namespace
}  // namespace lampstep
