// The concordance settings dialog through the real reading window (command 207), against the
// concordance peer on a private bus: what the dialog shows, the exact transactions the peer
// saw, every message box, and what OK stores.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "concordance/ConcordanceProtocol.h"
#include "resources/ids/DdeSettings.h"
#include "resources/ids/Menu.h"
#include "tests/concordance/ConcordanceAppFixture.h"
#include "tests/support/SettingsFaults.h"

namespace lampstep {
namespace {

namespace Menu = ids::Menu;
using namespace ids::DdeSettings;
using testing::BlockQueryLine;
using testing::ConnectLine;
using testing::kSilentTimeoutMs;
using testing::DisconnectLine;
using testing::RequestLine;
using testing::WithoutBlockHandles;

// What the user sees of the dialog.
struct Seen {
    // Look sets this to the last of its five buttons that reports checked, so it holds one id even
    // if more than one were checked.
    int checked = 0;  // the checked server button; 0 when none
    std::string ddeId;
    bool readOnly = false;
    std::vector<std::string> list;
    std::string selected;  // empty when nothing is selected
    // The defaulted equality lets EXPECT_EQ compare whole snapshots, including the
    // std::optional<Seen> that the tests fill from inside a script.
    bool operator==(const Seen&) const = default;
};

// Googletest finds this overload by argument-dependent lookup and uses it to print a Seen when a
// comparison fails. For example, kNone prints its button id, an empty read-only DDE Id, "list []"
// and an empty selection.
void PrintTo(const Seen& s, std::ostream* out) {
    *out << "{button " << s.checked << ", DDE Id \"" << s.ddeId << "\"" << (s.readOnly ? " read-only" : " editable")
         << ", list [";
    for (const std::string& entry : s.list) *out << entry << ' ';
    *out << "], selected \"" << s.selected << "\"}";
}

// Reads only what the user could see. It takes the checked button, the DDE Id text and whether it
// is read-only, then the translation list and the selected entry, which it looks up by index.
Seen Look(const DialogDriver& d) {
    Seen seen;
    // The order here only matters when more than one button is checked, because the later one
    // overwrites `checked`.
    for (const int button : {Logos, QuickVerse, SeedMaster, Other, NoServer})
        if (d.IsChecked(button)) seen.checked = button;
    seen.ddeId = d.Text(DdeId);
    seen.readOnly = d.IsReadOnly(DdeId);
    seen.list = d.ListEntries(Translations);
    const int selection = d.ListSelection(Translations);
    // A negative selection means nothing is selected and leaves `selected` empty. Any other index
    // must fall inside the list, or .at throws and the test fails.
    if (selection >= 0) seen.selected = seen.list.at(static_cast<std::size_t>(selection));
    return seen;
}

// Some peers list their translations out of order (for example "NIV KJV NASB"), yet the dialog is
// expected to show them in this sorted order.
const std::vector<std::string> kSorted{"KJV", "NASB", "NIV"};
// This is the dialog after a refusal or a failed query: None checked, and an empty DDE Id that is
// read-only. A dialog opened with no saved server differs, because its empty Id stays editable.
const Seen kNone{NoServer, "", true, {}, ""};

class DdeSettingsDialogTest : public testing::ConcordanceAppTest {
protected:
    // Runs the dialog with `script`, from the settings as they are now.
    void OpenDialog(std::function<void(DialogDriver&)> script) {
        // The handler is registered before the command is sent, because the script runs inside
        // Command while the dialog is up. It records the dialog so DialogBox can name it as the
        // owner of expected boxes.
        harness_.OnDialog(ids::DdeSettings::Template, [this, script](DialogDriver& d) {
            dialog_ = &d.Dialog();
            script(d);
        });
        Command(Menu::Dde);
        // Each call must add exactly one run to the harness. Because ASSERT returns only from this
        // helper, the failure is recorded and the calling test goes on.
        ASSERT_EQ(harness_.DialogRuns().size(), ++runs_);
        ASSERT_TRUE(harness_.DialogRuns().back().scripted);
    }
    // This uses the dialog recorded by the latest OpenDialog, so call it only after a dialog has
    // run.
    MessageBoxRequest DialogBox(std::string text, std::string caption, unsigned style) const {
        return Box(dialog_, std::move(text), std::move(caption), style);
    }
    // Block handles are stripped from the log lines so they can be compared with the handle-free
    // BlockQueryLine forms.
    std::vector<std::string> PeerLog(std::size_t lines, const std::string& log = "peer.log") {
        return WithoutBlockHandles(Log(lines, log));
    }
    // The dialog's boxes since the last call.
    std::vector<MessageBoxRequest> TakeBoxes() {
        std::vector<MessageBoxRequest> boxes = harness_.MessageBoxes();
        harness_.ClearMessageBoxes();
        return boxes;
    }

    // The pointer is not owned and is refreshed by every OpenDialog. After the dialog ends it
    // serves only to identify the owner of a box.
    const TWindow* dialog_ = nullptr;
    std::size_t runs_ = 0;
};

// Parsons-style queries use two separate conversations on the "Verses" topic. The first reads the
// program's version and the second the loaded translations, and each is opened and closed on its
// own.
const std::vector<std::string> kParsonsQueries{
    ConnectLine("Verses"), BlockQueryLine("LoadProgVersion"),   DisconnectLine("Verses"),
    ConnectLine("Verses"), BlockQueryLine("LoadTranslations"), DisconnectLine("Verses"),
};

// The saved name picks the button and the DDE Id. "qvwin" shows QuickVerse with "QVWIN", "LOGOS"
// shows Logos, and any other name shows Other with the name as typed. The saved translation is
// matched loosely: "niv" ends with NIV selected and "K" with KJV. OK then stores the dialog's
// spellings.
TEST_F(DdeSettingsDialogTest, OpeningAsksTheSavedServerAtOnceAndOkStoresWhatIsShown) {
    struct Case {
        const char* saved;
        const char* translation;
        std::vector<std::string> peer;  // logging to its own file
        Seen seen;
        std::vector<std::string> log;
        // This is the server name OK must write. It can differ from `saved`, as "qvwin" becomes
        // "QVWIN".
        const char* stored;
    };
    const Case cases[] = {
        {"qvwin", "niv", {"--service", "QVWIN", "--protocol", "parsons"},
         {QuickVerse, "QVWIN", true, kSorted, "NIV"}, kParsonsQueries, "QVWIN"},
        {"smw", "KJV", {"--service", "SMW", "--protocol", "parsons", "--version", "2.63"},
         {SeedMaster, "SMW", true, kSorted, "KJV"}, kParsonsQueries, "SMW"},
        {"LOGOS", "NASB", {"--service", "Logos", "--protocol", "logos", "--translations", "NIV KJV NASB"},
         {Logos, "Logos", true, kSorted, "NASB"},
         {ConnectLine("System"), RequestLine("System", "Version"), DisconnectLine("System"), ConnectLine("Data"),
          RequestLine("Data", "NumVersions"), RequestLine("Data", "VerAbr0"), RequestLine("Data", "VerAbr1"),
          RequestLine("Data", "VerAbr2"), DisconnectLine("Data")},
         "Logos"},
        // Any other name is another program of the Parsons Technology kind, asked at once.
        {"My Bible", "K", {"--service", "MY BIBLE", "--protocol", "parsons", "--version", "0.1"},
         {Other, "My Bible", false, kSorted, "KJV"}, kParsonsQueries, "My Bible"},
        {"", "NIV", {}, {NoServer, "", false, {}, ""}, {}, ""},
    };
    // The app starts with nothing saved. Each case then sets the in-memory settings just before
    // opening, since the dialog starts from the settings as they are at that moment.
    Start("", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        auto [peer, log] = StartCasePeer(c.peer);
        // Only the in-memory settings are changed here. The key file is written later, by OK.
        State().settings.ConcordanceServer = c.saved;
        State().settings.ConcordanceTranslation = c.translation;
        std::optional<Seen> seen;
        OpenDialog([&](DialogDriver& d) {
            seen = Look(d);
            d.Click(IDOK);
        });
        // Because `seen` is optional, a script that never ran compares unequal rather than
        // matching a default Seen.
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(PeerLog(c.log.size(), log), c.log);
        EXPECT_EQ(TakeBoxes(), std::vector<MessageBoxRequest>{});
        // Both the stored keys and the in-memory settings are checked, so OK must update both.
        EXPECT_EQ(Key("ConcordanceServer"), c.stored);
        // The stored translation is the list's spelling of the selection ("NIV"), not the saved
        // spelling ("niv").
        EXPECT_EQ(Key("ConcordanceTranslation"), c.seen.selected);
        EXPECT_EQ(State().settings.ConcordanceServer, c.stored);
        EXPECT_EQ(State().settings.ConcordanceTranslation, c.seen.selected);
    }
}

// Versions are compared as text, so Seed Master "10.0" is refused against "2.63" because '1' sorts
// before '2'. Likewise QuickVerse "1.0h" falls just below "1.0i". A refusal shows one box owned by
// the dialog and resets it to kNone before any translations are asked for.
TEST_F(DdeSettingsDialogTest, VersionsBelowTheMinimumAreRefusedAsTextsAndEndAtNone) {
    struct Case {
        int button;
        std::vector<std::string> peer;
        const char* refusal;  // nothing: accepted
        std::vector<std::string> log;
    };
    // This holds only the version conversation: after a refusal no "LoadTranslations" conversation
    // may follow.
    const std::vector<std::string> parsonsVersion{ConnectLine("Verses"), BlockQueryLine("LoadProgVersion"),
                                                  DisconnectLine("Verses")};
    const Case cases[] = {
        {Logos, {"--service", "Logos", "--protocol", "logos", "--version", "01.50"},
         "Sorry, Lampstep needs Logos 1.60 or higher.",
         {ConnectLine("System"), RequestLine("System", "Version"), DisconnectLine("System")}},
        {SeedMaster, {"--service", "SMW", "--protocol", "parsons", "--version", "10.0"},
         "Sorry, Lampstep needs SeedMaster 2.63 or higher.", parsonsVersion},
        {QuickVerse, {"--service", "QVWIN", "--protocol", "parsons", "--version", "1.0h"},
         "Sorry, Lampstep needs QuickVerse 1.0i or higher.", parsonsVersion},
        // A version longer than its nine characters is judged by those nine.
        {Logos, {"--service", "Logos", "--protocol", "logos", "--version", "01.60 build 7"}, nullptr,
         {ConnectLine("System"), RequestLine("System", "Version"), DisconnectLine("System"), ConnectLine("Data")}},
    };
    Start("", "");
    for (const Case& c : cases) {
        // The last peer argument is the version string, which is what tells the cases apart.
        SCOPED_TRACE(c.peer.back());
        auto [peer, log] = StartCasePeer(c.peer);
        std::optional<Seen> seen;
        OpenDialog([&](DialogDriver& d) {
            // Choosing a server button starts its queries at once, so Look sees the outcome of
            // that click.
            d.Click(c.button);
            seen = Look(d);
            d.Click(IDCANCEL);
        });
        if (c.refusal) {
            EXPECT_EQ(TakeBoxes(), (std::vector<MessageBoxRequest>{DialogBox(c.refusal, "DDE not available", MB_OK)}));
            EXPECT_EQ(seen, kNone);
            EXPECT_EQ(PeerLog(c.log.size(), log), c.log) << "no translations asked for";
        } else {
            EXPECT_EQ(TakeBoxes(), std::vector<MessageBoxRequest>{});
            EXPECT_EQ(seen->list, kSorted);
            // Only the fourth line is compared, the "Data" connect. It proves that listing began
            // after "01.60 build 7" was judged by its first nine characters, "01.60 bui".
            EXPECT_EQ(PeerLog(c.log.size(), log).at(3), c.log.at(3));
        }
    }
    // Every case ends with Cancel, so the server key must still be empty after all of them.
    EXPECT_EQ(Key("ConcordanceServer"), "") << "Cancel stores nothing";
}

// Runs of blanks at either end or in the middle produce no empty entries, and an empty reply gives
// an empty list. A 26-letter name is cut to its first 19 letters, "ABCDEFGHIJKLMNOPQRS", before
// the list is sorted.
TEST_F(DdeSettingsDialogTest, TranslationListsSplitAtAnyRunOfBlanks) {
    const struct {
        const char* reply;
        std::vector<std::string> list;
    } cases[] = {
        {"KJV NIV NASB", kSorted},
        {"KJV NIV  NASB", kSorted},
        {"  NIV   KJV NASB  ", kSorted},
        {"", {}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ KJV", {"ABCDEFGHIJKLMNOPQRS", "KJV"}},
    };
    Start("", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Each peer serves QuickVerse and returns the case's reply as its translation text.
        auto peer = StartPeer({"--service", "QVWIN", "--protocol", "parsons", "--translation-text", c.reply});
        std::vector<std::string> list;
        OpenDialog([&](DialogDriver& d) {
            d.Click(QuickVerse);
            list = d.ListEntries(Translations);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(list, c.list);
        EXPECT_EQ(TakeBoxes(), std::vector<MessageBoxRequest>{});
    }
}

// Each case names the dialog's boxes, what the dialog shows afterwards, the peer's log, and
// whether a conversation was left in the reading window's slot. A refused single translation
// raises no box; it is only missing from the list.
TEST_F(DdeSettingsDialogTest, FailedQueriesSayWhyAndWhereTheyLeaveTheDialog) {
    struct Case {
        const char* name;
        int button;
        std::vector<std::string> peer;  // none: no such program
        bool silent;                    // short time-outs
        bool noMemory;
        std::vector<std::pair<std::string, std::string>> boxes;  // the dialog's: text, caption
        unsigned style;
        Seen seen;
        std::vector<std::string> log;
        bool leftOpen;  // the unanswered conversation stays in the slot
    };
    // One message covers all three unanswered or refused queries, with MB_OK. The link and memory
    // failures use MB_ICONEXCLAMATION instead.
    const std::string notResponding = "The server is not responding. Please check it for any errors.";
    const Case cases[] = {
        {"not running", SeedMaster, {}, false, false, {{"Unable to link with server.", "DDE Error"}},
         MB_ICONEXCLAMATION, kNone, {}, false},
        {"version never answered", QuickVerse, {"--service", "QVWIN", "--protocol", "parsons", "--silent"}, true,
         false, {{notResponding, "DDE Error"}}, MB_OK, kNone,
         {ConnectLine("Verses"), BlockQueryLine("LoadProgVersion")}, true},
        {"version refused", Logos, {"--service", "Logos", "--protocol", "logos", "--refuse", "Version"}, false,
         false, {{notResponding, "DDE Error"}}, MB_OK, kNone,
         {ConnectLine("System"), RequestLine("System", "Version")}, true},
        {"no memory for the shared block", QuickVerse, {"--service", "QVWIN", "--protocol", "parsons"}, false, true,
         {{"Couldn't allocate global memory", "Low Memory"}}, MB_ICONEXCLAMATION, kNone,
         {ConnectLine("Verses"), DisconnectLine("Verses")}, false},
        // A failure while listing leaves the button as it was and the list empty.
        {"translations never answered", QuickVerse,
         {"--service", "QVWIN", "--protocol", "parsons", "--no-answer", "LoadTranslations"}, true, false,
         {{notResponding, "DDE Error"}}, MB_OK, {QuickVerse, "QVWIN", true, {}, ""},
         {ConnectLine("Verses"), BlockQueryLine("LoadProgVersion"), DisconnectLine("Verses"), ConnectLine("Verses"),
          BlockQueryLine("LoadTranslations")},
         true},
        {"a translation refused is left out", Logos, {"--service", "Logos", "--protocol", "logos", "--refuse",
         "VerAbr1"}, false, false, {}, 0, {Logos, "Logos", true, {"KJV", "NASB"}, "KJV"},
         {ConnectLine("System"), RequestLine("System", "Version"), DisconnectLine("System"), ConnectLine("Data"),
          RequestLine("Data", "NumVersions"), RequestLine("Data", "VerAbr0"), RequestLine("Data", "VerAbr1"),
          RequestLine("Data", "VerAbr2"), DisconnectLine("Data")},
         false},
    };
    Start("", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [peer, log] = StartCasePeer(c.peer);
        // Cases that expect silence get the short time-out ceiling; all others pass 0.
        SetTransactionTimeoutCeiling(c.silent ? kSilentTimeoutMs : 0);
        // Refusing global memory applies only while the dialog runs. It is undone right after, so
        // later cases and teardown can allocate normally.
        harness_.SetGlobalMemoryRefused(c.noMemory);
        std::optional<Seen> seen;
        bool open = false;
        OpenDialog([&](DialogDriver& d) {
            d.Click(c.button);
            // This is sampled right after the click and before Cancel. A non-zero handle means the
            // reading window's conversation slot still holds the unanswered conversation.
            open = Verse().Conversation().HConv != 0;
            seen = Look(d);
            d.Click(IDCANCEL);
        });
        harness_.SetGlobalMemoryRefused(false);
        std::vector<MessageBoxRequest> boxes;
        // All boxes of a case share its one style. The refused-translation case has no boxes, so
        // its style of 0 is never used.
        for (const auto& [text, caption] : c.boxes) boxes.push_back(DialogBox(text, caption, c.style));
        EXPECT_EQ(TakeBoxes(), boxes);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(PeerLog(c.log.size(), log), c.log);
        EXPECT_EQ(open, c.leftOpen);
        // A conversation left open lives until its server ends it: here, by leaving the bus.
        peer.reset();
        // Once the peer leaves, the open conversation ends, and the reading window rather than the
        // dialog reports "Disconnected.". Taking that box here keeps it out of the next case's
        // expected boxes.
        if (c.leftOpen) {
            testing::WaitFor([&] { return !harness_.MessageBoxes().empty(); });
            EXPECT_EQ(TakeBoxes(),
                      (std::vector<MessageBoxRequest>{Box(&Verse(), "Disconnected.", "Error", MB_ICONINFORMATION)}));
        }
    }
}

TEST_F(DdeSettingsDialogTest, AServerEndingTheConversationWhileListingCutsTheListShort) {
    // The peer ends the conversation during listing, after answering the version request and part
    // of the translation queries.
    auto peer = StartPeer({"--service", "Logos", "--protocol", "logos", "--end-after", "2"});
    Start("", "");
    std::optional<Seen> seen;
    OpenDialog([&](DialogDriver& d) {
        d.Click(Logos);
        seen = Look(d);
        d.Click(IDCANCEL);
    });
    // The callback's box is the reading window's; the rest of the list fails without a word.
    EXPECT_EQ(TakeBoxes(), (std::vector<MessageBoxRequest>{Box(&Verse(), "Disconnected.", "Error", MB_ICONINFORMATION)}));
    // The list keeps only the translation read before the end, and that one is selected.
    EXPECT_EQ(seen, (Seen{Logos, "Logos", true, {"KJV"}, "KJV"}));
    // Six lines show that no request after VerAbr0 reached the peer and that no "Data" disconnect
    // came from the dialog.
    EXPECT_EQ(PeerLog(6), (std::vector<std::string>{ConnectLine("System"), RequestLine("System", "Version"),
                                                    DisconnectLine("System"), ConnectLine("Data"),
                                                    RequestLine("Data", "NumVersions"),
                                                    RequestLine("Data", "VerAbr0")}));
    // The slot is empty again after the server ended the conversation.
    EXPECT_EQ(Verse().Conversation().HConv, 0u);
}

// Under Other, Retry asks whatever program the DDE Id names. The placeholder "Enter name" and an
// empty Id both count as no name, and 20 characters is one too many.
TEST_F(DdeSettingsDialogTest, OtherAsksTheNamedProgramOnRetry) {
    // Each peer logs to its own file so its transactions can be checked apart from the others.
    auto empty = StartPeer({"--service", "Empty Bible", "--protocol", "parsons", "--version", ""}, "empty.log");
    auto two = StartPeer({"--service", "Bible Two", "--protocol", "parsons", "--version", "0.1", "--translations",
                          "WEB"}, "two.log");
    // This peer reports a Logos version below the 1.60 minimum, which is accepted here because it
    // is reached through Other.
    auto logos = StartPeer({"--service", "Logos", "--protocol", "logos", "--version", "00.10"}, "logos.log");
    Start("", "");
    const std::string needName = "Please enter the server's name in the 'DDE Id' box first.";
    std::vector<std::pair<std::string, Seen>> steps;
    OpenDialog([&](DialogDriver& d) {
        auto step = [&](const char* name) { steps.emplace_back(name, Look(d)); };
        d.Click(Retry);
        step("retry under None");
        d.Click(Other);
        step("other");
        d.Click(Retry);
        d.Type(DdeId, "");
        d.Click(Retry);
        // "Twenty Letters Long!" is 20 characters, one over the 19 allowed.
        d.Type(DdeId, "Twenty Letters Long!");
        d.Click(Retry);
        step("too long a name");
        d.Type(DdeId, "No Such Bible");
        d.Click(Retry);
        step("not running");
        d.Type(DdeId, "Empty Bible");
        d.Click(Retry);
        // The refusal of an empty version resets the dialog to kNone, which is why Other must be
        // clicked again below.
        step("empty version");
        // Clicking Other again leaves the DDE Id editable after the refusal reset it to read-only
        // None.
        d.Click(Other);
        d.Type(DdeId, "logos");
        d.Click(Retry);
        step("logos typed");
        d.Type(DdeId, "Bible Two");
        d.Click(Retry);
        step("listed");
        d.Click(IDOK);
    });
    const Seen other{Other, "Enter name", false, {}, ""};
    EXPECT_EQ(steps, (std::vector<std::pair<std::string, Seen>>{
                         {"retry under None", {NoServer, "", false, {}, ""}},
                         {"other", other},
                         {"too long a name", {Other, "Twenty Letters Long!", false, {}, ""}},
                         {"not running", {Other, "No Such Bible", false, {}, ""}},
                         {"empty version", kNone},
                         // Only an empty version is refused under Other, and the name decides the protocol.
                         // With no translation saved, the first one listed is chosen.
                         {"logos typed", {Other, "logos", false, kSorted, "KJV"}},
                         {"listed", {Other, "Bible Two", false, {"WEB"}, "WEB"}},
                     }));
    // Six boxes in order: no button chosen, the placeholder Id, the empty Id, the 20-character Id,
    // a program that is not running, and an empty version. The later Retries raise none.
    EXPECT_EQ(TakeBoxes(),
              (std::vector<MessageBoxRequest>{
                  DialogBox("First select a concordance to connect to.", "Oops...", MB_OK),
                  DialogBox(needName, "Oops...", MB_OK),
                  DialogBox(needName, "Oops...", MB_OK),
                  DialogBox("The DDE Id can be at most 19 characters long. Please enter a shorter name.", "Oops...",
                            MB_OK),
                  DialogBox("Unable to link with server.", "DDE Error", MB_ICONEXCLAMATION),
                  DialogBox("Sorry, this program does not appear to be fully QuickVerse compatible.",
                            "DDE not available", MB_OK),
              }));
    EXPECT_EQ(PeerLog(3, "empty.log"), (std::vector<std::string>{ConnectLine("Verses"),
                                                                 BlockQueryLine("LoadProgVersion"),
                                                                 DisconnectLine("Verses")}));
    // The Logos-style "System" version request shows that typing "logos" switched the protocol.
    EXPECT_EQ(PeerLog(2, "logos.log").at(1), RequestLine("System", "Version"));
    EXPECT_EQ(Key("ConcordanceServer"), "Bible Two");
    EXPECT_EQ(Key("ConcordanceTranslation"), "WEB");
}

// OK that could not store the choice tells the user, who would otherwise find the old
// concordance again at the next start; the two keys are written together or not at all.
TEST_F(DdeSettingsDialogTest, AnOkThatCannotBeStoredIsReported) {
    Start("", "");
    for (const testing::SettingsFault& fault : testing::kSettingsFaults) {
        SCOPED_TRACE(fault.name);
        const auto ini = State().SettingsFile();
        OpenDialog([&](DialogDriver& d) {
            // The fault lasts only while OK is clicked, because the scope object ends with the
            // script. The size passed in is that of an empty "ConcordanceServer=" line with its
            // CRLF, 20 bytes.
            testing::SettingsFaultScope faulty(fault, ini, std::string("ConcordanceServer=\r\n").size());
            d.Click(IDOK);
        });
        // The file must be unchanged, so neither key is written when writing both fails.
        EXPECT_TRUE(testing::SettingsUntouched(fault, ini));
        EXPECT_EQ(TakeBoxes(), (std::vector<MessageBoxRequest>{DialogBox(testing::SettingsNotSavedMessage(ini, fault.why),
                                                                         "Dynamic Data Exchange Settings", MB_ICONSTOP)}));
        // Removing the file gives each fault a fresh start.
        std::filesystem::remove_all(ini);
    }
}

// The settings start with QuickVerse and a translation "XYZ" that the peer does not list, and
// Links packages are loaded so the menu can be checked at the end.
TEST_F(DdeSettingsDialogTest, OkNeedsATranslationUnlessNoneIsChosenAndCancelKeepsTheSettings) {
    AddLinkPackages();
    auto peer = StartPeer({"--service", "QVWIN", "--protocol", "parsons"});
    Start("QVWIN", "XYZ");
    // The saved translation is not listed: nothing is selected, and OK asks for one.
    bool stillOpen = false;
    OpenDialog([&](DialogDriver& d) {
        EXPECT_EQ(d.ListSelection(Translations), -1);
        d.Click(IDOK);
        // The refused OK must leave the dialog running, so a translation can still be chosen.
        stillOpen = d.IsRunning();
        d.SelectListEntry(Translations, "KJV");
        d.Click(IDOK);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(TakeBoxes(), (std::vector<MessageBoxRequest>{DialogBox(
                               "Please select the Bible translation you would like to use.",
                               "Unable to accept settings", MB_OK)}));
    EXPECT_EQ(Key("ConcordanceTranslation"), "KJV");

    // Cancel after a successful query changes nothing.
    OpenDialog([&](DialogDriver& d) {
        // A selection made before Cancel must reach neither the key file nor the in-memory
        // settings.
        d.SelectListEntry(Translations, "NIV");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(Key("ConcordanceTranslation"), "KJV");
    EXPECT_EQ(State().settings.ConcordanceTranslation, "KJV");

    // Help, then None and OK: both keys empty, and the Links commands are no longer offered.
    OpenDialog([&](DialogDriver& d) {
        // Help raises one box, owned by the dialog, and does not change the dialog's state.
        d.Click(Help);
        // Choosing None clears the Id and makes it read-only, the same state a refusal leaves.
        d.Click(NoServer);
        EXPECT_EQ(Look(d), kNone);
        d.Click(IDOK);
    });
    EXPECT_EQ(TakeBoxes(),
              (std::vector<MessageBoxRequest>{DialogBox(
                  "To select a Bible concordance server, first make sure it is currently running or is included in "
                  "your system's PATH statement. If your program is listed, select the appropriate button. If it "
                  "isn't listed, but uses the Parsons Technology protocol, select \"Other\", enter its DDE Id "
                  "(usually its filename without the \".EXE\") and choose \"Retry\". When the concordance is "
                  "successfully contacted, all loaded Bible translations will be listed. Select one and then choose "
                  "the \"OK\" button.",
                  "Selecting a DDE Server", MB_OK)}));
    EXPECT_EQ(Key("ConcordanceServer"), "");
    EXPECT_EQ(Key("ConcordanceTranslation"), "");
    EXPECT_EQ(State().settings.ConcordanceServer, "");
    // Every item in the popup at position 3 of the frame's menu must be grayed once no server is
    // set.
    for (const MenuItemState& item : harness_.OpenPopup(Frame(), 3)) EXPECT_TRUE(item.grayed) << item.text;
}

}  // namespace
}  // namespace lampstep
