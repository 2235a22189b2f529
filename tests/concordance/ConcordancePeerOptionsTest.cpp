// The test peer's command line: tests and people rely on it refusing what it cannot honour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/concordance-peer/ConcordancePeer.h"

namespace lampstep {
namespace {

// Every option at once. The repeatable --refuse collects its values in order, and --translations
// is split at runs of spaces. --translation-text and --num-versions keep their text exactly as
// written, even "7x".
TEST(ConcordancePeerOptions, ReadsEveryOption) {
    const Result<PeerOptions> parsed =
        ParsePeerOptions({"--service", "My Bible", "--protocol", "logos", "--version", "01.50", "--translations",
                          " KJV  NIV ", "--reject-translation", "--reject-goto", "--silent", "--end-after", "3",
                          "--log", "/tmp/x.log", "--translation-text", " KJV  NIV", "--num-versions", "7x",
                          "--refuse", "GoTo", "--refuse", "VerAbr1", "--no-answer", "Version"});
    ASSERT_TRUE(parsed) << parsed.Error().Message();
    const PeerOptions& options = *parsed;
    EXPECT_EQ(options.service, "My Bible");
    EXPECT_EQ(options.protocol, PeerProtocol::Logos);
    EXPECT_EQ(options.version, "01.50");
    EXPECT_EQ(options.translations, (std::vector<std::string>{"KJV", "NIV"}));
    EXPECT_TRUE(options.rejectTranslation);
    EXPECT_TRUE(options.rejectGoto);
    EXPECT_TRUE(options.silent);
    EXPECT_EQ(options.endAfter, 3);
    EXPECT_EQ(options.logFile, "/tmp/x.log");
    EXPECT_EQ(options.translationText, " KJV  NIV") << "kept as written";
    EXPECT_EQ(options.numVersions, "7x");
    EXPECT_EQ(options.refused, (std::vector<std::string>{"GoTo", "VerAbr1"}));
    EXPECT_EQ(options.unanswered, (std::vector<std::string>{"Version"}));
}

TEST(ConcordancePeerOptions, RefusesWhatItCannotHonour) {
    // Each line lacks something or gives something wrong: no service, no protocol, an unknown
    // protocol, a --protocol or --refuse with no value, an --end-after of zero or not a number, or
    // an option the peer does not know.
    const std::vector<std::vector<std::string>> refused = {
        {"--protocol", "logos"},
        {"--service", "QVWIN"},
        {"--service", "QVWIN", "--protocol", "dde"},
        {"--service", "QVWIN", "--protocol"},
        {"--service", "QVWIN", "--protocol", "parsons", "--end-after", "0"},
        {"--service", "QVWIN", "--protocol", "parsons", "--end-after", "2x"},
        {"--service", "QVWIN", "--protocol", "parsons", "--verbose"},
        {"--service", "QVWIN", "--protocol", "parsons", "--refuse"},
    };
    // The failure message names the last argument, which is the one at fault in six of the eight
    // cases.
    for (const auto& args : refused) EXPECT_FALSE(ParsePeerOptions(args)) << args.back();
}

}  // namespace
}  // namespace lampstep
