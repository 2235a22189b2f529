// The four Links commands through the real reading window, against the concordance peer on a
// private bus: the exact transactions the peer saw, and every message box.
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "concordance/ConcordanceProtocol.h"
#include "tests/concordance/ConcordanceAppFixture.h"
#include "platform/system/Waits.h"
#include "resources/ids/Menu.h"

namespace lampstep {
namespace {

namespace Menu = ids::Menu;
using testing::ConnectLine;
using testing::kSilentTimeoutMs;
using testing::DisconnectLine;
using testing::ExecuteLine;
using testing::PokeLine;

class ScriptureLinksTest : public testing::ConcordanceAppTest {
protected:
    // Passes &Verse() as Box's first argument, so an expected box matches a recorded one only if
    // the verse window owned it. The test at 271 checks the same thing through box.owner.
    MessageBoxRequest VerseBox(std::string text, std::string caption, unsigned style) {
        return Box(&Verse(), std::move(text), std::move(caption), style);
    }
};

// One Links menu command and the reference the peer should receive for it. The reference is sent
// exactly as written: the verse keeps its leading space, so the peer sees [GoTo(" John 3:16")].
struct Sent {
    int command;
    const char* reference;
};
// One row per Links command, in menu order. Both server tests run every row in turn, so each
// expected log is four blocks long.
const Sent kEachCommand[] = {
    {Menu::LinkMorning, "Genesis 1-3"},
    {Menu::LinkEvening, "Matthew 1"},
    {Menu::LinkQuiz, "Exodus 3:1-10"},
    {Menu::LinkVerse, " John 3:16"},
};

// For each command the Parsons peer should log one block of five lines: connect to Verses, execute
// Translation, execute GoTo with that row's reference, execute Activate, then disconnect. Four
// commands give 20 lines.
TEST_F(ScriptureLinksTest, ParsonsServerGetsTranslationPassageAndActivateInFixedBlocks) {
    AddLinkPackages();
    auto peer = StartPeer({"--service", "QVWIN", "--protocol", "parsons"});
    Start("QVWIN", "NIV");
    std::vector<std::string> expected;
    for (const Sent& s : kEachCommand) {
        Command(s.command);
        expected.insert(expected.end(), {ConnectLine("Verses"), ExecuteLine("[Translation(\"NIV\")]"),
                                         ExecuteLine(std::string("[GoTo(\"") + s.reference + "\")]"),
                                         ExecuteLine("[Activate]"), DisconnectLine("Verses")});
    }
    // Five columns only: every block is zero after its NUL.
    EXPECT_EQ(Log(expected.size()), expected);
    // A successful command shows no box at all.
    EXPECT_TRUE(harness_.MessageBoxes().empty());
    // A zero HConv after the last command means no conversation is left open.
    EXPECT_EQ(Verse().Conversation().HConv, 0u);
}

// The Logos protocol uses the Passage topic and two pokes, CurVer (the translation) and then
// CurRef (the reference), with no Activate. That gives four lines per command, 16 in all.
TEST_F(ScriptureLinksTest, LogosServerIsPokedTranslationThenPassage) {
    AddLinkPackages();
    auto peer = StartPeer({"--service", "Logos", "--protocol", "logos"});
    Start("logos", "KJV");
    std::vector<std::string> expected;
    for (const Sent& s : kEachCommand) {
        Command(s.command);
        expected.insert(expected.end(), {ConnectLine("Passage"), PokeLine("CurVer", "KJV"),
                                         PokeLine("CurRef", s.reference), DisconnectLine("Passage")});
    }
    EXPECT_EQ(Log(expected.size()), expected);
    EXPECT_TRUE(harness_.MessageBoxes().empty());
}

TEST_F(ScriptureLinksTest, EachFailureEndsInItsMessageAndSendsNothingAfterIt) {
    struct Case {
        const char* name;
        const char* server;
        const char* translation;
        std::vector<std::string> peer;  // none: no server runs
        bool silent;                    // the server never answers: short time-outs
        std::vector<std::pair<std::string, std::string>> boxes;  // text and caption
        unsigned style;                 // of the last box
        // The exact lines the peer should log. It is empty where the command fails before any
        // conversation opens, or where no server runs.
        std::vector<std::string> log;
    };
    // Every case runs the morning command (see 147), whose reference in the added packages is
    // Genesis 1-3.
    const std::string goTo = "[GoTo(\"Genesis 1-3\")]";
    const std::string parsonsLink = "Unable to link with server. Please check your current settings in the DDE "
                                    "Settings dialog.";
    const std::string logosLink = "Unable to link with server. Please check your current settings in the DDE "
                                  "Settings dialog and make sure that your concordance is running.";
    // Builds the translation failure text around the configured name, e.g. "XYZ" gives "Unable to
    // load the XYZ translation. ..."
    auto unableToLoad = [](const std::string& t) {
        return "Unable to load the " + t + " translation. Please check your current settings in the DDE Settings "
               "dialog.";
    };
    // Used where the peer ends the conversation after one transaction: this box comes first, then
    // noGoTo.
    const std::pair<std::string, std::string> disconnected{"Disconnected.", "Error"};
    const std::pair<std::string, std::string> noGoTo{"Unable to go to Genesis 1-3.", "DDE Error"};
    const std::vector<std::string> parsons{"--service", "QVWIN", "--protocol", "parsons"};
    const std::vector<std::string> logos{"--service", "Logos", "--protocol", "logos"};
    // Takes args by value, so the shared parsons and logos lists stay unchanged while each case
    // appends its own peer flags.
    auto with = [](std::vector<std::string> args, std::vector<std::string> more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const Case cases[] = {
        {"no translation set", "QVWIN", "", parsons, false,
         {{"Please select a concordance server and Bible translation first. This may be done in the Data Exchange "
           "Settings dialog.", "DDE Not Set Up"}}, MB_OK, {}},
        {"translation refused", "QVWIN", "NIV", with(parsons, {"--reject-translation"}), false,
         {{unableToLoad("NIV"), "DDE Error"}}, MB_ICONEXCLAMATION,
         {ConnectLine("Verses"), ExecuteLine("[Translation(\"NIV\")]"), DisconnectLine("Verses")}},
        {"go-to refused", "QVWIN", "NIV", with(parsons, {"--reject-goto"}), false, {noGoTo}, MB_ICONEXCLAMATION,
         {ConnectLine("Verses"), ExecuteLine("[Translation(\"NIV\")]"), ExecuteLine(goTo), DisconnectLine("Verses")}},
        {"activate refused: no message", "QVWIN", "NIV", with(parsons, {"--refuse", "Activate"}), false, {}, 0,
         {ConnectLine("Verses"), ExecuteLine("[Translation(\"NIV\")]"), ExecuteLine(goTo), ExecuteLine("[Activate]"),
          DisconnectLine("Verses")}},
        {"parsons server never answers", "QVWIN", "NIV", with(parsons, {"--silent"}), true,
         {{unableToLoad("NIV"), "DDE Error"}}, MB_ICONEXCLAMATION,
         {ConnectLine("Verses"), ExecuteLine("[Translation(\"NIV\")]"), DisconnectLine("Verses")}},
        {"parsons server ends the conversation", "QVWIN", "NIV", with(parsons, {"--end-after", "1"}), false,
         {disconnected, noGoTo}, MB_ICONEXCLAMATION, {ConnectLine("Verses"), ExecuteLine("[Translation(\"NIV\")]")}},
        {"parsons server not running", "SMW", "NIV", {}, false, {{parsonsLink, "DDE Error"}}, MB_ICONEXCLAMATION, {}},
        {"logos translation not loaded", "Logos", "XYZ", logos, false, {{unableToLoad("XYZ"), "DDE Error"}},
         MB_ICONEXCLAMATION, {ConnectLine("Passage"), PokeLine("CurVer", "XYZ"), DisconnectLine("Passage")}},
        {"logos passage refused", "Logos", "NIV", with(logos, {"--reject-goto"}), false, {noGoTo},
         MB_ICONEXCLAMATION,
         {ConnectLine("Passage"), PokeLine("CurVer", "NIV"), PokeLine("CurRef", "Genesis 1-3"),
          DisconnectLine("Passage")}},
        {"logos server never answers", "Logos", "NIV", with(logos, {"--silent"}), true,
         {{unableToLoad("NIV"), "DDE Error"}}, MB_ICONEXCLAMATION,
         {ConnectLine("Passage"), PokeLine("CurVer", "NIV"), DisconnectLine("Passage")}},
        {"logos server ends the conversation", "Logos", "NIV", with(logos, {"--end-after", "1"}), false,
         {disconnected, noGoTo}, MB_ICONEXCLAMATION, {ConnectLine("Passage"), PokeLine("CurVer", "NIV")}},
        {"logos server not running", "LOGOS", "NIV", {}, false, {{logosLink, "DDE Error"}}, MB_ICONEXCLAMATION, {}},
    };
    // The app starts once with an empty server and translation. Each case then writes the two
    // settings straight into the state before running its command.
    AddLinkPackages();
    Start("", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty argument list starts no peer, which is how the "not running" cases are made.
        // The log belongs to this case's peer only.
        auto [peer, log] = StartCasePeer(c.peer);
        State().settings.ConcordanceServer = c.server;
        State().settings.ConcordanceTranslation = c.translation;
        // Only the silent cases lower the time-out ceiling to kSilentTimeoutMs, so a peer that
        // never answers fails quickly. The other cases pass 0.
        SetTransactionTimeoutCeiling(c.silent ? kSilentTimeoutMs : 0);
        // Clears the boxes so only this case's boxes are compared.
        harness_.ClearMessageBoxes();
        Command(Menu::LinkMorning);

        std::vector<MessageBoxRequest> boxes;
        for (const auto& [text, caption] : c.boxes) {
            // Finds the last pair by comparing addresses, since the structured binding refers into
            // c.boxes. Earlier boxes use MB_ICONINFORMATION and only the last takes c.style. For
            // example, the "ends the conversation" cases expect Disconnected as information, then
            // noGoTo as exclamation. With no boxes the loop never runs and a style of 0 goes
            // unused.
            const bool last = &text == &c.boxes.back().first;
            boxes.push_back(VerseBox(text, caption, last ? c.style : MB_ICONINFORMATION));
        }
        EXPECT_EQ(harness_.MessageBoxes(), boxes);
        // Reads as many lines as the case expects, from this case's own log.
        EXPECT_EQ(Log(c.log.size(), log), c.log);
        EXPECT_EQ(Verse().Conversation().HConv, 0u) << "every path closes the conversation";
    }
}

TEST_F(ScriptureLinksTest, CommandsNeedTheirPackageAndAReferenceInTheFirstOne) {
    // The first plan in collection order lacks the morning label; the second has it.
    AddPackage("A_PLAN.LSP", "Through the Bible", "Evening: Matthew 1");
    // This plan could answer the morning command. The parse failure expected below shows the
    // command does not fall back to it once the first plan fails.
    AddPackage("B_PLAN.LSP", "Through the Bible in a Year", "Morning: Genesis 1 / Evening: Matthew 1");
    // Its title names none of the versions listed in the expected Daily Verse box, so that command
    // refuses it even though the package carries a verse reference.
    AddPackage("NOTES.LSP", "Verse notes", "A note.", '-', "John 3:16");
    auto peer = StartPeer({"--service", "QVWIN", "--protocol", "parsons"});
    Start("QVWIN", "NIV");
    const struct {
        int command;
        const char* text;
        const char* caption;
    } cases[] = {
        {Menu::LinkMorning, "Unable to parse Scripture reference.", "Unknown Format"},
        {Menu::LinkQuiz, "First, you must enable the \"Daily Bible Quiz\" package.", "Unable to Comply"},
        {Menu::LinkVerse,
         "In order to pull up today's verse in your concordance, Lampstep needs one of the following packages "
         "enabled: KJV, NIV, NASB, NKJV, TLB, or AMP",
         "Unable to Comply"},
    };
    // Each command fails before sending, with one exclamation box owned by the verse window.
    for (const auto& c : cases) {
        harness_.ClearMessageBoxes();
        Command(c.command);
        EXPECT_EQ(harness_.MessageBoxes(),
                  (std::vector<MessageBoxRequest>{VerseBox(c.text, c.caption, MB_ICONEXCLAMATION)}));
    }
    // Without any plan.
    State().collection.clear();
    harness_.ClearMessageBoxes();
    // With the collection emptied, the evening command cannot find any plan and asks for the
    // package instead.
    Command(Menu::LinkEvening);
    EXPECT_EQ(harness_.MessageBoxes(),
              (std::vector<MessageBoxRequest>{VerseBox("First, you must enable the \"Through the Bible\" package.",
                                                       "Unable to Comply", MB_ICONEXCLAMATION)}));
    // A failure before the sending opens no conversation: the peer saw nothing.
    Command(Menu::New);  // loads the day again; then one command that does reach the peer
    // The first five lines in the log come from this command. That proves none of the earlier
    // refusals reached the peer.
    Command(Menu::LinkEvening);
    EXPECT_EQ(Log(5), (std::vector<std::string>{ConnectLine("Verses"), ExecuteLine("[Translation(\"NIV\")]"),
                                                ExecuteLine("[GoTo(\"Matthew 1\")]"), ExecuteLine("[Activate]"),
                                                DisconnectLine("Verses")}));
}

TEST_F(ScriptureLinksTest, AServerThatIsNotRunningIsStartedFromThePath) {
    AddLinkPackages();
    // No peer is started here. Only a program named qvwin is installed, so the command itself must
    // launch it to get the five lines below.
    InstallPeerProgram("qvwin", "--service QVWIN --protocol parsons");
    Start("QVWIN", "KJV");
    Command(Menu::LinkVerse);
    EXPECT_TRUE(harness_.MessageBoxes().empty());
    EXPECT_EQ(Log(5), (std::vector<std::string>{ConnectLine("Verses"), ExecuteLine("[Translation(\"KJV\")]"),
                                                ExecuteLine("[GoTo(\" John 3:16\")]"), ExecuteLine("[Activate]"),
                                                DisconnectLine("Verses")}));
    // Exactly one line in the pids file: the program was launched once.
    EXPECT_EQ(testing::ReadLines(File("pids")).size(), 1u);
}

}  // namespace
}  // namespace lampstep

namespace lampstep {
namespace {

// Runs `action` once the program is inside a wait for the concordance (it re-arms itself until
// then): input the user gives while a command still waits for its answer.
void DuringNextWait(std::function<void()> action) {
    // The timer has no parent and a zero interval, so it fires on every event loop pass. Until
    // Waiting() is true the slot returns and the timer keeps running. The timer is stopped before
    // the action runs, so a nested event loop inside the action cannot fire it again. deleteLater
    // postpones freeing it while its own signal is still being handled.
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action = std::move(action)] {
        if (!Waiting()) return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

void KeysLater(QWindow* window, std::initializer_list<QKeyCombination> keys) {
    for (const QKeyCombination key : keys) {
        // Queued as the window system queues them, not delivered at once; a plain letter comes
        // with its text, which a menu's mnemonics go by.
        const bool letter = key.keyboardModifiers() == Qt::NoModifier && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z;
        // Maps the key to its lowercase letter by offset, e.g. Key_D gives 'd'.
        const QString text = letter ? QString(QChar('a' + (key.key() - Qt::Key_A))) : QString();
        QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
        QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text);
    }
}

// While Links > Daily Verse waits for a concordance that never answers the GoTo, the user closes
// the window, chooses File > Exit, chooses Daily Verse again, or the session sends SIGTERM. Each
// takes effect after the command: its box has its window, its conversation is closed, and only
// then does the window close or the second command run.
TEST_F(ScriptureLinksTest, WhatComesDuringAPendingCommandWaitsForItsEnd) {
    // Four kinds of input that arrive while the GoTo is unanswered.
    enum class Input { CloseWindow, ExitByKeys, SecondLinkByKeys, Terminate };
    const struct {
        const char* name;
        Input input;
    } cases[] = {
        {"the window manager closes the window", Input::CloseWindow},
        {"File > Exit by keys", Input::ExitByKeys},
        {"Links > Daily Verse again by keys", Input::SecondLinkByKeys},
        {"SIGTERM", Input::Terminate},
    };
    // There is no Activate line: the peer never answers the GoTo, so the command stops after it
    // and disconnects.
    const std::vector<std::string> oneCommand = {ConnectLine("Verses"), ExecuteLine("[Translation(\"KJV\")]"),
                                                 ExecuteLine("[GoTo(\" John 3:16\")]"), DisconnectLine("Verses")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddLinkPackages();
        auto [peer, log] = StartCasePeer({"--service", "Peer", "--protocol", "parsons", "--no-answer", "GoTo"});
        Start("Peer", "KJV");
        // Lets SIGTERM close the main window, so the Terminate case can be checked the same way as
        // the window close.
        App().CloseMainWindowOnSignals();
        SetTransactionTimeoutCeiling(kSilentTimeoutMs);
        // Each box, and whether its window was still there to own it.
        std::vector<std::pair<std::string, bool>> boxes;
        auto recorded = SetMessageBoxHandler(nullptr);
        SetMessageBoxHandler([&](const MessageBoxRequest& box) {
            boxes.emplace_back(box.text, box.owner == &Verse() && Verse().IsWindow());
            return recorded(box);
        });
        // The queued window system events at 278 to 280 are aimed at the frame's native window.
        QWindow* window = Frame().Widget()->windowHandle();
        ASSERT_NE(window, nullptr);
        // Captures window by reference. This is safe only because RunPending at 285 runs the
        // action before the loop iteration ends.
        DuringNextWait([&, input = c.input] {
            switch (input) {
            case Input::CloseWindow: QWindowSystemInterface::handleCloseEvent(window); break;
            case Input::ExitByKeys: KeysLater(window, {Qt::ALT | Qt::Key_F, QKeyCombination(Qt::Key_X)}); break;
            case Input::SecondLinkByKeys: KeysLater(window, {Qt::ALT | Qt::Key_L, QKeyCombination(Qt::Key_D)}); break;
            case Input::Terminate: std::raise(SIGTERM); break;
            }
        });
        // Starts the daily verse command through the menu. RunPending then handles whatever input
        // was queued during the wait.
        ASSERT_TRUE(harness_.ChooseMenuItem(Frame(), Menu::LinkVerse));
        harness_.RunPending();
        SetMessageBoxHandler(std::move(recorded));

        // Two spaces, because the reference itself starts with a space. The flag says the box's
        // owner still existed.
        const std::pair<std::string, bool> goToFailed{"Unable to go to  John 3:16.", true};
        if (c.input == Input::SecondLinkByKeys) {
            EXPECT_TRUE(Frame().IsWindow());
            // Each command shows its own failure box. The log below holds the two commands one
            // after the other, never interleaved.
            EXPECT_EQ(boxes, (std::vector{goToFailed, goToFailed}));
            std::vector<std::string> twoCommands = oneCommand;
            twoCommands.insert(twoCommands.end(), oneCommand.begin(), oneCommand.end());
            EXPECT_EQ(Log(twoCommands.size(), log), twoCommands) << "one conversation at a time";
        } else {
            EXPECT_FALSE(Frame().IsWindow()) << "the close came once the command was over";
            EXPECT_EQ(boxes, std::vector{goToFailed});
            EXPECT_EQ(Log(oneCommand.size(), log), oneCommand);
        }
        EXPECT_EQ(Verse().Conversation().HConv, 0u);
        // Called at the end of every case, so the next case starts with fresh packages, peer and
        // windows.
        TearDown();
    }
}

}  // namespace
}  // namespace lampstep
