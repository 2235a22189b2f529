/*
 * Builds the concordance fixture on AppFixture. SetUp checks that the private bus and the PATH
 * folder are ready before the base sets up. TearDown sets the transaction time-out ceiling back to
 * 0 before the base tears down. Tests add packages, set the two concordance keys and call Start,
 * and then start peers or install a peer program. The free functions below build the tab-separated
 * lines that peers log: the kind, the topic, the item, the data and a byte count.
 */
#include "tests/concordance/ConcordanceAppFixture.h"

#include <regex>

#include "concordance/ConcordanceProtocol.h"

namespace lampstep::testing {

void ConcordanceAppTest::SetUp() {
    ASSERT_TRUE(bus_.Running());
    ASSERT_TRUE(path_.Valid());
    AppFixture::SetUp();
}

void ConcordanceAppTest::TearDown() {
    SetTransactionTimeoutCeiling(0);
    AppFixture::TearDown();
}

void ConcordanceAppTest::AddPackage(const std::string& file, const std::string& title, const std::string& text,
                                    char marker, const std::string& trailer) {
    // Only a nonzero marker appends itself and the trailer: the quiz gives "Who saw the burning
    // bush?\Moses (Exodus 3:1-10)".
    const std::string chunk = marker != 0 ? text + marker + trailer : text;
    // The base overload asks for each day's text by its number. This callback ignores the number,
    // so every day gets the same chunk.
    AddPackage(file, title, marker, [&](int) { return chunk; });
}

void ConcordanceAppTest::AddLinkPackages() {
    AddPackage("PLAN.LSP", "Through the Bible", "Morning: Genesis 1-3 / Evening: Matthew 1");
    AddPackage("QUIZ.LSP", "Bible Quiz", "Who saw the burning bush?", '\\', "Moses (Exodus 3:1-10)");
    AddPackage("VERSE.LSP", "Verse (King James Version)", "For God so loved the world.", '-', "John 3:16");
}

void ConcordanceAppTest::Start(const std::string& server, const std::string& translation) {
    SetKey("ConcordanceServer", server);
    SetKey("ConcordanceTranslation", translation);
    StartApp();
    ASSERT_NE(app_->GetVerseWindow(), nullptr);
    ASSERT_NE(app_->DdeInstance, 0u) << "DDE on the private bus";
    // Forgets the boxes the start showed, so that a test's box assertions see only its own.
    harness_.ClearMessageBoxes();
}

std::unique_ptr<Peer> ConcordanceAppTest::StartPeer(std::vector<std::string> args, const std::string& log) {
    args.insert(args.end(), {"--log", File(log)});
    auto peer = std::make_unique<Peer>(args);
    EXPECT_TRUE(peer->Ready());
    return peer;
}

ConcordanceAppTest::CasePeer ConcordanceAppTest::StartCasePeer(const std::vector<std::string>& args) {
    // Each call numbers a fresh log (peer1.log, peer2.log and so on) even when no peer starts, so
    // a case without a server still has a name no other case uses.
    CasePeer started{nullptr, "peer" + std::to_string(++cases_) + ".log"};
    if (!args.empty()) started.peer = StartPeer(args, started.log);
    return started;
}

void ConcordanceAppTest::InstallPeerProgram(const std::string& name, const std::string& args,
                                            const std::string& log) {
    // The script appends its shell's process id to the pids file, one line per start, and then
    // execs the peer in place of the shell. That id is therefore the peer's, and the peer's output
    // is thrown away.
    path_.Script(name, "echo $$ >> '" + File("pids") + "'\nexec '" + PeerProgram() + "' " + args + " --log '" +
                           File(log) + "' > /dev/null");
}

std::vector<std::string> ConcordanceAppTest::Log(std::size_t lines, const std::string& log) {
    // Waits until the log has at least `lines` lines and then reads it afresh, so the result may
    // hold more lines than asked for.
    WaitFor([&] { return ReadLines(File(log)).size() >= lines; });
    return ReadLines(File(log));
}

std::string ConnectLine(const std::string& topic) { return "CONNECT\t" + topic + "\t\t\t0"; }
std::string DisconnectLine(const std::string& topic) { return "DISCONNECT\t" + topic + "\t\t\t0"; }
std::string ExecuteLine(const std::string& command, std::size_t block) {
    return "EXECUTE\tVerses\t\t" + command + "\t" + std::to_string(block);
}
std::string RequestLine(const std::string& topic, const std::string& item) {
    return "REQUEST\t" + topic + "\t" + item + "\t\t0";
}
std::string PokeLine(const std::string& item, const std::string& text) {
    // The count is the text's size plus its ending NUL, so a text of "John 3:16" ends the line
    // with a tab and 10.
    return "POKE\tPassage\t" + item + "\t" + text + "\t" + std::to_string(text.size() + 1);
}

// The 40-byte block of the settings dialog's queries, with the handle already written as #, to
// compare with what WithoutBlockHandles returns.
std::string BlockQueryLine(const std::string& command) { return ExecuteLine("[" + command + "(#)]", 40); }

std::vector<std::string> WithoutBlockHandles(std::vector<std::string> log) {
    // Only the digits of these two queries are replaced: [LoadTranslations(1234)] becomes
    // [LoadTranslations(#)], so logs compare equal whatever handle the block got.
    static const std::regex handle(R"(\[(LoadProgVersion|LoadTranslations)\(\d+\)\])");
    for (std::string& line : log) line = std::regex_replace(line, handle, "[$1(#)]");
    return log;
}

}  // namespace lampstep::testing
