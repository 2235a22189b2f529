// The reading window and the application object through the real framework, headless: start-up,
// placement, the menu and its enablers, the commands, the timer and what is saved at exit.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/DaySelection.h"
#include "engine/PackageWriter.h"
#include "engine/SettingsStore.h"
#include "platform/FrameWindow.h"
#include "platform/Hooks.h"
#include "platform/Resources.h"
#include "platform/Scroller.h"
#include "platform/Services.h"
#include "platform/profile/Profile.h"
#include "platform/system/Folders.h"
#include "platform/testing/Harness.h"
#include "resources/ids/AboutLampstep.h"
#include "resources/ids/AboutPackages.h"
#include "resources/ids/Menu.h"
#include "resources/ids/PackageSettings.h"
#include "resources/ids/PlanStartDate.h"
#include "resources/ids/ProgramSettings.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"
#include "window/DayPainter.h"
#include "window/FirstStart.h"
#include "window/OwlMain.h"
#include "window/TLSApp.h"
#include "window/TVerseWindow.h"

namespace lampstep {
namespace {

using namespace ids;

namespace fs = std::filesystem;

using testing::ReadFile;
using testing::ScopedEnv;

// Fixture for every test here. It builds the application against a fixed clock, package folder and
// settings file. Each test adds packages and keys first and then calls Start, because the program
// reads them only while starting.
class ReadingWindowTest : public testing::AppFixture {
protected:
    // Every test runs on the same fixed date. That is why the date caption of the menu bar and the
    // saved LastStartup can be compared with one literal string.
    ReadingWindowTest() : AppFixture(FixedClock::OnDate(2026, 12, 12)) {}

    using AppFixture::AddPackage;
    // A package whose every day reads "<text> <day>", with the marker and trailer given.
    void AddPackage(const std::string& name, const std::string& title, const std::string& text,
                    char marker = 0, const std::string& trailer = {}) {
        // Forwards to the base overload with a per-day generator. For example, text "Text", marker
        // '-' and trailer "John 3:16" give "Text 345-John 3:16" for day 345, and without a marker
        // simply "Text 345".
        AddPackage(name, title, marker, [&](int d) {
            std::string chunk = text + " " + std::to_string(d);
            // Marker 0 means no marker: the day has no second part, and the trailer is ignored.
            if (marker != 0) chunk += std::string(1, marker) + trailer;
            return chunk;
        });
    }

    // Starts as the program's entry does, up to the shown main window; on a first start with
    // the question to lampstep-passage given.
    void Start(std::unique_ptr<PassageQuestion> passage = nullptr) {
        // The assertion sits in a void helper, so a missing frame ends only this helper. The
        // calling test goes on unless it checks HasFatalFailure.
        StartApp(std::move(passage));
        ASSERT_NE(Frame(), nullptr);
    }

    // Starts in a 300 x 200 frame with one package, LONG.LSP, of `words` words a day, laid out.
    void StartWithLongDay(int words) {
        // Each word adds five characters, so 400 words make a single 2000-character line for the
        // window to wrap.
        std::string text;
        for (int i = 0; i < words; ++i) text += "word ";
        AddPackage("LONG.LSP", "Long", text);
        SetKey("cx", "300");
        SetKey("cy", "200");
        Start();
        // Painting once makes the window lay the day out, so LayoutBottom and the scroller hold
        // real values before the test reads them.
        Verse().UpdateWindow();
    }

    // Null when there is no main window or it is not a TFrameWindow. Start asserts against that,
    // so later tests can dereference it.
    TFrameWindow* Frame() const { return dynamic_cast<TFrameWindow*>(app_->GetMainWindow()); }
    // Opens the popup at the given index of the menu bar and returns the state of the item with
    // that command id.
    MenuItemState Item(int popup, int id) {
        for (const MenuItemState& item : harness_.OpenPopup(*Frame(), popup)) {
            if (item.id == id) return item;
        }
        // A missing id fails the test but still returns a default-constructed state, so the
        // caller's own expectation runs on that value.
        ADD_FAILURE() << "no item " << id;
        return {};
    }
    // The first text chunk of the first package. at() throws if the day has no package or the
    // package has no text.
    std::string FirstText() const { return Verse().State().collection.at(0).Text.at(0).text; }

    // No session bus: DDE fails the same way on every machine.
    ScopedEnv noBus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lampstep-test-bus"};
};

// Indexes of the popups on the menu bar, in its order. Help, at index 4, is used by number further
// down.
constexpr int kFile = 0, kSettingsMenu = 1, kOptions = 2, kLinks = 3;

TEST_F(ReadingWindowTest, StartsWithTheDayAndTheMenuAndReportsMissingDde) {
    AddPackage("VERSE.LSP", "Verse", "Text", '-', "John 3:16");
    Start();

    // With one package and no bus, the only box is the DDE failure, and the DDE instance stays 0.
    ASSERT_EQ(harness_.MessageBoxes().size(), 1u);
    const MessageBoxRequest& box = harness_.MessageBoxes()[0];
    EXPECT_EQ(box.text, "DDE Initialization failed.");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.style, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(app_->DdeInstance, 0u);

    EXPECT_EQ(Frame()->GetTitle(), "Lampstep");
    const auto bar = harness_.MenuBar(*Frame());
    std::vector<std::string> texts;
    for (const auto& item : bar) texts.push_back(item.text);
    // The date is the last item of the menu bar and carries a command of its own. DateCaption is
    // the same command that opens the calendar further down.
    EXPECT_EQ(texts, (std::vector<std::string>{"&File", "&Settings", "&Options", "&Links", "&Help",
                                               "Sat Dec 12, 2026"}));
    EXPECT_EQ(bar.back().id, Menu::DateCaption);
    ASSERT_EQ(Verse().State().collection.size(), 1u);
    EXPECT_EQ(Verse().State().collection[0].Title, "Verse");
}

TEST_F(ReadingWindowTest, NoPackageShowsItsBoxAndAnEmptyDay) {
    Start();
    // DDE starts before the reading window loads the day.
    ASSERT_EQ(harness_.MessageBoxes().size(), 2u);
    EXPECT_EQ(harness_.MessageBoxes()[0].text, "DDE Initialization failed.");
    // The second box comes only after the DDE box, because DDE is initialised before the reading
    // window loads the day.
    EXPECT_EQ(harness_.MessageBoxes()[1].text, "No package files were found in the current directory.");
    EXPECT_EQ(harness_.MessageBoxes()[1].caption, "Uh oh...");
    EXPECT_EQ(harness_.MessageBoxes()[1].style, MB_OK);
    // With no package the collection stays empty, and Copy Text is grayed, since there is nothing
    // to copy.
    EXPECT_TRUE(state_.collection.empty());
    EXPECT_TRUE(Item(kOptions, Menu::CopyText).grayed);
}

TEST_F(ReadingWindowTest, OpensWhereItWasLeftAndSavesItsStateAtExit) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    SetKey("x", "30");
    SetKey("y", "40");
    SetKey("cx", "500");
    SetKey("cy", "300");
    Start();
    TRect r = Frame()->GetWindowRect();
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 300);

    // Exit destroys the frame and writes the placement keys back, so the saved values must equal
    // the ones it started with.
    Command(Menu::Exit);
    EXPECT_FALSE(Frame()->IsWindow());
    EXPECT_EQ(Key("x"), "30");
    EXPECT_EQ(Key("y"), "40");
    EXPECT_EQ(Key("cx"), "500");
    EXPECT_EQ(Key("cy"), "300");
    EXPECT_EQ(Key("HideMenu"), "0");
    EXPECT_EQ(Key("LastStartup"), "Sat Dec 12, 2026");
    // Terminating DDE after the run reports 0, even though initialisation failed at start-up.
    EXPECT_EQ(app_->TermInstance(0), 0);
}

TEST_F(ReadingWindowTest, RejectedPlacementCoversTheScreen) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    // Only the width is given, and 39 is turned down. The frame then takes the whole screen, as
    // the system metrics report it, from the origin.
    SetKey("cx", "39");
    Start();
    const TRect r = Frame()->GetWindowRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(ReadingWindowTest, HiddenMenusComeBackWithADoubleClickAndAreSaved) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    SetKey("HideMenu", "1");
    Start();
    EXPECT_EQ(Frame()->GetMenu(), nullptr);

    // Any double click inside the reading window brings the menu bar back, with the date caption
    // last again, and clears HideMenu in the state.
    harness_.DoubleClick(Verse(), 10, 10);
    ASSERT_NE(Frame()->GetMenu(), nullptr);
    EXPECT_EQ(harness_.MenuBar(*Frame()).back().text, "Sat Dec 12, 2026");
    EXPECT_EQ(state_.settings.HideMenu, 0);

    Command(Menu::HideMenus);
    EXPECT_EQ(Frame()->GetMenu(), nullptr);
    // Hide Menus removes the bar, but the accelerator table still reaches the window: Ctrl+Right
    // steps the day.
    harness_.PressKey(*Frame(), "Ctrl+Right");  // accelerators work without the menu bar
    EXPECT_EQ(state_.DayOffset, 1);
    Command(Menu::Exit);
    // The hidden state is written at exit as "1" and read back at the next start.
    EXPECT_EQ(Key("HideMenu"), "1");
}

TEST_F(ReadingWindowTest, DayStepsMoveTheDayAndDriveTheirEnablers) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    Start();
    const std::int16_t today = state_.DayIndex;
    EXPECT_EQ(FirstText(), "Text " + std::to_string(today));
    // On today, Day Reset has nothing to undo, so it starts grayed.
    EXPECT_TRUE(Item(kSettingsMenu, Menu::DayReset).grayed);

    // Three steps forward and one back leave an offset of 2. The text index wraps modulo
    // kDayCount, so a day past the last comes round to the first.
    for (int i = 0; i < 3; ++i) harness_.PressKey(*Frame(), "Ctrl+Right");
    harness_.PressKey(*Frame(), "Ctrl+Left");
    EXPECT_EQ(state_.DayOffset, 2);
    EXPECT_EQ(FirstText(), "Text " + std::to_string((today + 2) % kDayCount));
    // The checks follow the sign of the offset, not the last key pressed: the last step went
    // backward, yet Day Forward is the checked item.
    EXPECT_TRUE(Item(kSettingsMenu, Menu::DayForward).checked);
    EXPECT_FALSE(Item(kSettingsMenu, Menu::DayBackward).checked);
    EXPECT_FALSE(Item(kSettingsMenu, Menu::DayReset).grayed);

    harness_.PressKey(*Frame(), "Ctrl+Home");
    EXPECT_EQ(state_.DayOffset, 0);
    EXPECT_EQ(FirstText(), "Text " + std::to_string(today));
    EXPECT_TRUE(Item(kSettingsMenu, Menu::DayReset).grayed);

    // New undoes any stepping: the offset and the Navigating flag both return to 0, and today's
    // text is loaded again.
    Command(Menu::DayForward);
    Command(Menu::New);
    EXPECT_EQ(state_.DayOffset, 0);
    EXPECT_EQ(state_.Navigating, 0);
    EXPECT_EQ(FirstText(), "Text " + std::to_string(today));
}

TEST_F(ReadingWindowTest, RandomMethodGraysTheDayStepsAndStartDate) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    SetKey("QuoteMethod", "Random");
    Start();
    // The Random method has no day order to step through or plan start date to set, so all three
    // items are grayed, along with every Links item.
    EXPECT_TRUE(Item(kSettingsMenu, Menu::DayBackward).grayed);
    EXPECT_TRUE(Item(kSettingsMenu, Menu::DayForward).grayed);
    EXPECT_TRUE(Item(kSettingsMenu, Menu::StartDate).grayed);
    for (int link : {Menu::LinkMorning, Menu::LinkEvening, Menu::LinkQuiz, Menu::LinkVerse}) {
        EXPECT_TRUE(Item(kLinks, link).grayed) << link;
    }
}

TEST_F(ReadingWindowTest, ShowAnswersTogglesAndEveryLoadHidesThemAgain) {
    // The backslash marks the answer part of a quiz day. Having such a package is what enables
    // Show Answers.
    AddPackage("QUIZ.LSP", "Quiz", "Who?", '\\', "Noah");
    Start();
    EXPECT_FALSE(Item(kOptions, Menu::ShowAnswers).grayed);
    harness_.PressKey(*Frame(), "Ctrl+A");
    EXPECT_EQ(state_.ShowAnswers, 1);
    EXPECT_TRUE(Item(kOptions, Menu::ShowAnswers).checked);
    // Loading another day hides the answers again, both in the state and in the check mark.
    Command(Menu::DayForward);
    EXPECT_EQ(state_.ShowAnswers, 0);
    EXPECT_FALSE(Item(kOptions, Menu::ShowAnswers).checked);
}

TEST_F(ReadingWindowTest, ShowAnswersIsGrayedWithoutAQuiz) {
    // A '-' marker alone does not count as a quiz, so Show Answers stays grayed.
    AddPackage("VERSE.LSP", "Verse", "Text", '-', "Ref");
    Start();
    EXPECT_TRUE(Item(kOptions, Menu::ShowAnswers).grayed);
}

TEST_F(ReadingWindowTest, CopyTextPutsEveryPackageOnTheClipboard) {
    AddPackage("A.LSP", "Quiz", "Who?", '\\', "Noah");
    AddPackage("B.LSP", "Verse", "In beginning");
    Start();
    // Both packages are read on the same day index, so one number appears in both texts.
    const std::string d = std::to_string(state_.DayIndex);
    harness_.PressKey(*Frame(), "Ctrl+C");
    // Each package gives its title, CRLF, then its text with the answer after a space, then a
    // blank line. The answer is copied even though it is hidden on screen. A package without a
    // marker still gets the space, as "In beginning 345 " shows.
    EXPECT_EQ(harness_.ClipboardText(),
              "Quiz\r\nWho? " + d + " Noah\r\n\r\nVerse\r\nIn beginning " + d + " \r\n\r\n");
}

TEST_F(ReadingWindowTest, CopyTextWithoutAClipboardDoesNothingSilently) {
    AddPackage("B.LSP", "Verse", "In beginning");
    Start();
    harness_.ClearMessageBoxes();
    // With the clipboard refused, Copy Text returns without a box. Availability is restored before
    // the test ends.
    harness_.SetClipboardAvailable(false);
    Command(Menu::CopyText);
    EXPECT_TRUE(harness_.MessageBoxes().empty());
    harness_.SetClipboardAvailable(true);
}

TEST_F(ReadingWindowTest, CopyTextWithoutMemoryTellsSoAndLeavesTheClipboardEmpty) {
    AddPackage("B.LSP", "Verse", "In beginning");
    Start();
    harness_.PressKey(*Frame(), "Ctrl+C");
    // A copy made first, so that an empty clipboard afterwards shows that the failed copy emptied
    // it.
    ASSERT_FALSE(harness_.ClipboardText().empty()) << "something the failed copy must not leave";
    harness_.ClearMessageBoxes();
    // Memory is refused only around this one command, and the copy after it runs with memory
    // available again.
    harness_.SetGlobalMemoryRefused(true);
    Command(Menu::CopyText);
    harness_.SetGlobalMemoryRefused(false);
    EXPECT_EQ(harness_.MessageBoxes(),
              (std::vector<MessageBoxRequest>{{&Verse(), "Couldn't allocate enough memory.", "Copy error", MB_OK}}));
    EXPECT_EQ(harness_.ClipboardText(), "");
    // A second copy succeeds, so the failed one released the clipboard instead of leaving it held.
    Command(Menu::CopyText);
    EXPECT_FALSE(harness_.ClipboardText().empty()) << "the clipboard was closed again";
}

TEST_F(ReadingWindowTest, MidnightChangesTheCaptionAndReloadsWhenAskedTo) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    // Two full runs in one test, so each pass has to reset the clock, set its key and start a new
    // application.
    for (const bool updateDaily : {true, false}) {
        SCOPED_TRACE(updateDaily);
        clock_ = FixedClock::OnDate(2026, 12, 12);
        SetKey("UpdateDaily", updateDaily ? "1" : "0");
        Start();
        const std::int16_t before = state_.DayIndex;
        Command(Menu::DayForward);

        // A tick on the same date leaves everything as it was, including the step made just
        // before.
        harness_.AdvanceTime(kDayTimerMs);  // the same day: nothing happens
        EXPECT_EQ(state_.DayOffset, 1);

        clock_ = FixedClock::OnDate(2026, 12, 13);
        harness_.AdvanceTime(kDayTimerMs);
        harness_.RunPending();
        // RunPending lets the work queued by the tick run before the caption is read. The caption
        // follows the new date whether or not UpdateDaily is set.
        EXPECT_EQ(harness_.MenuBar(*Frame()).back().text, "Sun Dec 13, 2026");
        if (updateDaily) {
            EXPECT_EQ(state_.DayOffset, 0);
            // With UpdateDaily the day is reloaded for the new date: the offset goes back to 0,
            // and the index moves one on from the old today.
            EXPECT_EQ(FirstText(), "Text " + std::to_string(before + 1));
            EXPECT_EQ(state_.DayIndex, before + 1);
        } else {
            EXPECT_EQ(state_.DayOffset, 1);
            // Without it the day is not reloaded: the earlier step of one forward stays, so the
            // index is the same day that was already showing.
            EXPECT_EQ(state_.DayIndex, before + 1);  // still the stepped-to day of before
        }
        // Each pass tears its application down completely. state_ outlives app_, so its offset and
        // Navigating flag are reset by hand before the next start.
        Frame()->Destroy();
        harness_.RunPending();
        app_->TermInstance(0);
        app_.reset();
        state_.DayOffset = 0;
        state_.Navigating = 0;
    }
}

TEST_F(ReadingWindowTest, NoTimerIsReportedAndTheProgramRunsOn) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    // No timer can be made. The window still comes up, with a second box owned by the reading
    // window.
    harness_.SetTimerCapacity(0);
    Start();
    ASSERT_EQ(harness_.MessageBoxes().size(), 2u);
    EXPECT_EQ(harness_.MessageBoxes()[1].text, "Lampstep will not be able to update automatically each day.");
    EXPECT_EQ(harness_.MessageBoxes()[1].caption, "No Windows Timers Available");
    EXPECT_EQ(harness_.MessageBoxes()[1].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(harness_.MessageBoxes()[1].owner, &Verse());
    EXPECT_TRUE(Frame()->IsWindow());
}

TEST_F(ReadingWindowTest, ScrollRangeFollowsTheLaidOutTextAfterARelayout) {
    StartWithLongDay(400);
    // Lets the pending relayout run so the scroller reflects the final layout.
    harness_.RunPending();
    const TScroller* scroller = Verse().GetScroller();
    ASSERT_NE(scroller, nullptr);
    const TRect window = Verse().GetWindowRect();
    const int height = window.bottom - window.top;
    EXPECT_GT(Verse().LayoutBottom(), height);
    // The range is counted in units of 4 pixels. For example, a layout 1000 pixels tall in a
    // window 200 pixels tall gives (1000 - 200) / 4 = 200 units. Integer division drops any
    // remainder.
    EXPECT_EQ(scroller->YRange(), (Verse().LayoutBottom() - height) / 4);
    EXPECT_EQ(scroller->YUnit(), 4);
    // The text wraps to the width, so there is nothing to scroll sideways.
    EXPECT_EQ(scroller->XRange(), 0);
}

TEST_F(ReadingWindowTest, KeysScrollTheDayAsTheScrollBarDoesAndCtrlHomeStaysToday) {
    StartWithLongDay(2000);
    harness_.RunPending();
    TScroller* scroller = Verse().GetScroller();
    ASSERT_NE(scroller, nullptr);
    const long range = scroller->YRange();
    const long page = scroller->YPage();
    // A range well above two pages keeps kFrom + page and the End position distinct and unclamped.
    // PgUp from 30 may fall below 0 and is clamped to 0.
    ASSERT_GT(range, 2 * page + 40);

    constexpr long kFrom = 30;
    const struct Case {
        const char* keys;
        long expected;
    } cases[] = {
        {"Down", kFrom + 1},           {"Up", kFrom - 1},    {"PgDown", kFrom + page},
        {"PgUp", kFrom - page > 0 ? kFrom - page : 0}, {"Home", 0}, {"End", range},
        {"Shift+Down", kFrom + 1},     {"Left", kFrom},      {"A", kFrom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Every case starts from the same position, so each key's effect is measured alone.
        scroller->ScrollTo(0, kFrom);
        harness_.PressKey(*Frame(), c.keys);
        EXPECT_EQ(scroller->YPos(), c.expected);
    }

    // Ctrl+Home is still Day Reset, and does not scroll.
    Command(Menu::DayForward);
    ASSERT_EQ(state_.DayOffset, 1);
    scroller->ScrollTo(0, kFrom);
    harness_.PressKey(*Frame(), "Ctrl+Home");
    EXPECT_EQ(state_.DayOffset, 0);
    // The position is unchanged while the offset returns to 0. Ctrl+Home stays the accelerator for
    // Day Reset rather than the Home scroll key.
    EXPECT_EQ(scroller->YPos(), kFrom);

    // With the menus hidden the keys still scroll.
    Command(Menu::HideMenus);
    harness_.PressKey(*Frame(), "End");
    // With the bar hidden the scroll keys still reach the window, so End goes to the end of the
    // range.
    EXPECT_EQ(scroller->YPos(), scroller->YRange());
}

TEST_F(ReadingWindowTest, HelpContentsOpensTheDocumentOrSaysWhereItIs) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    QTemporaryDir helpDir;
    ASSERT_TRUE(helpDir.isValid());
    const fs::path folder = helpDir.path().toStdString();
    // Points the help lookup at an empty temporary folder, so each case can add or remove the
    // document.
    const ScopedEnv help("LAMPSTEP_HELP_DIR", folder.c_str());
    Start();
    harness_.ClearMessageBoxes();

    // Popup 4 is Help. Its first item is Contents, with the F1 shortcut shown after a tab, and a
    // separator follows it.
    const auto items = harness_.OpenPopup(*Frame(), 4);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0], (MenuItemState{Menu::HelpIndex, "&Contents\tF1"}));
    EXPECT_TRUE(items[1].separator);

    // Written only after start-up, so the document is looked up when the command runs rather than
    // once at start.
    std::ofstream(folder / "Lampstep.html") << "<p>help</p>";
    harness_.PressKey(*Frame(), "F1");
    ASSERT_EQ(harness_.OpenedUrls().size(), 1u);
    // The document is opened as a file URL of its full path, and no box appears.
    EXPECT_EQ(harness_.OpenedUrls()[0], "file://" + (folder / "Lampstep.html").string());
    EXPECT_TRUE(harness_.MessageBoxes().empty());

    // No viewer on the desktop: the box names the document, for opening by hand.
    harness_.SetUrlsRefused(true);
    // Chosen through the menu this time, so both the key and the menu item go through the same
    // command.
    ASSERT_TRUE(harness_.ChooseMenuItem(*Frame(), Menu::HelpIndex));
    // Lets the work queued by the command run before the boxes are read.
    harness_.RunPending();
    const auto box = [&](const std::string& text) {
        return MessageBoxRequest{&Verse(), text, "Lampstep Help", MB_OK | MB_ICONEXCLAMATION};
    };
    EXPECT_EQ(harness_.MessageBoxes(),
              (std::vector<MessageBoxRequest>{box("Lampstep could not open its help document,\n" +
                                                  (folder / "Lampstep.html").string() +
                                                  "\n\nOpen it with a web browser.")}));

    // No document at all: the box says where an installation keeps it.
    harness_.ClearMessageBoxes();
    fs::remove(folder / "Lampstep.html");
    harness_.PressKey(*Frame(), "F1");
    EXPECT_EQ(harness_.MessageBoxes(),
              (std::vector<MessageBoxRequest>{box("Lampstep's help document is missing. It belongs at\n" +
                                                  (SharedDataFolder() / "Lampstep.html").string())}));
    // Still one URL: with the document missing, nothing is opened.
    EXPECT_EQ(harness_.OpenedUrls().size(), 1u);
}

// What a screen reader gets of the painted day, through the toolkit's accessibility interface.
// (The change notifications reach only a platform bridge, which the offscreen platform lacks;
// what is read after each change is what a reader would be sent.)
TEST_F(ReadingWindowTest, ScreenReadersGetTheDayInReadingOrderWithoutAHiddenAnswer) {
    AddPackage("A-QUIZ.LSP", "Quiz", "Who built it?", '\\', "Noah");
    AddPackage("B-VERSE.LSP", "Verse", "In the beginning", '-', "John 1:1");
    Start();
    // The reading window's widget exposes the painted day to assistive tools as static, read-only
    // text.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(Verse().Widget());
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reader->textInterface(), nullptr);
    const auto read = [&] {
        QAccessibleTextInterface* text = reader->textInterface();
        const QString all = text->text(0, text->characterCount());
        // The full text through the text interface must equal the accessible name, so either way
        // of reading gives the same words.
        EXPECT_EQ(all, reader->text(QAccessible::Name));
        return all.toStdString();
    };
    EXPECT_EQ(reader->role(), QAccessible::StaticText);
    EXPECT_TRUE(reader->state().readOnly);
    // 345 is the day index the fixed date gives. The quiz answer is replaced by a hint naming
    // Ctrl+A, and the verse's reference stays with its marker.
    EXPECT_EQ(read(), "Quiz\nWho built it? 345 (answer hidden: Ctrl+A shows it)\n\nVerse\nIn the beginning 345 - John 1:1");

    Command(Menu::ShowAnswers);
    // After Show Answers, the answer takes the hint's place.
    EXPECT_EQ(read(), "Quiz\nWho built it? 345 Noah\n\nVerse\nIn the beginning 345 - John 1:1");

    // A new day is read as such, its answer hidden again.
    Command(Menu::DayForward);
    EXPECT_EQ(read(), "Quiz\nWho built it? 346 (answer hidden: Ctrl+A shows it)\n\nVerse\nIn the beginning 346 - John 1:1");
    Command(Menu::New);
    // New returns to today, and the answer is hidden again.
    EXPECT_EQ(read(), "Quiz\nWho built it? 345 (answer hidden: Ctrl+A shows it)\n\nVerse\nIn the beginning 345 - John 1:1");
}

// What the window shows: its pixels as the screen has them, not a fresh rendering.
QImage Shown(const TWindow& window) {
    // The widget's origin is mapped into its top-level window, and that rectangle is taken from
    // the screen. This is what was last painted there, not a fresh render.
    const QWidget* widget = window.Widget();
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Whether any pixel of the area is dark, as text is.
bool HasTextIn(const QImage& image, const TRect& area) {
    // The area is clipped to the image, so an area that runs past its edges is only partly
    // searched. A gray level below 128 counts as text.
    for (int y = std::max(0, area.top); y < std::min(area.bottom, image.height()); ++y)
        for (int x = std::max(0, area.left); x < std::min(area.right, image.width()); ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

// A first start does not wait for lampstep-passage: the window is up and working while the
// answer is awaited, and the answer makes it the concordance when it comes, unless the user has
// named one in the meantime.
TEST_F(ReadingWindowTest, FirstStartTakesLampstepPassagesAnswerWhenItComes) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    // Prepended to PATH, so the command named to the PassageQuestion is found here first.
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    const fs::path release = bin / "release";
    {
        std::ofstream script(bin / "stand-in-passage");
        // The script waits until the release file exists, then prints its answer. This lets the
        // test decide when the answer arrives.
        script << "#!/bin/sh\nwhile [ ! -e '" << release.string() << "' ]; do sleep 0.01; done\necho WEB KJV\n";
    }
    // Owner read, write and execute, so the shell can run it.
    fs::permissions(bin / "stand-in-passage", fs::perms::owner_all);
    const ScopedEnv path("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str());
    struct Case {
        const char* name;
        const char* chosenMeanwhile;  // ConcordanceServer written while the answer is awaited
        const char* server;
        const char* translation;
    } cases[] = {
        {"answered", nullptr, "lampstep-passage", "KJV"},
        {"chosen by the user first", "Logos", "Logos", "<missing>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a release file, without a settings file and with default
        // settings, which is what makes the start a first start.
        fs::remove(release);
        fs::remove(state_.SettingsFile());
        state_.settings = {};
        Start(std::make_unique<PassageQuestion>("stand-in-passage"));
        // Four timer periods pass while the script is still blocked, and the answer is still
        // awaited.
        harness_.AdvanceTime(kPassageTimerMs * 4);
        EXPECT_NE(app_->Passage(), nullptr) << "still awaited";
        EXPECT_TRUE(Frame()->IsWindow());
        EXPECT_EQ(state_.collection.size(), 1u);
        // No concordance is set yet, so Verse is grayed on the Links menu.
        EXPECT_TRUE(Item(kLinks, Menu::LinkVerse).grayed);
        if (c.chosenMeanwhile) {
            // The choice is written both to the file and to the in-memory settings, as a user's
            // choice would be.
            SetKey(kKeyConcordanceServer, c.chosenMeanwhile);
            state_.settings.ConcordanceServer = c.chosenMeanwhile;
        }

        // An empty release file is enough to let the script print and exit.
        std::ofstream(release) << "";
        // The stand-in answers in real time; the bound only stops a broken run.
        for (int i = 0; i < 3000 && app_->Passage() != nullptr; ++i) {
            harness_.AdvanceTime(kPassageTimerMs);
            ::usleep(10000);
        }
        EXPECT_EQ(app_->Passage(), nullptr) << "settled";
        // In the first case the answer sets both keys. In the second the user's server stays, and
        // the answer writes no translation.
        EXPECT_EQ(Key(kKeyConcordanceServer), c.server);
        EXPECT_EQ(Key(kKeyConcordanceTranslation), c.translation);
        EXPECT_EQ(state_.settings.ConcordanceServer, c.server);
        EXPECT_FALSE(Item(kLinks, Menu::LinkVerse).grayed);
        // TearDown is called by hand so the next case can start a new application in the same
        // test.
        TearDown();
        app_.reset();
    }
}

TEST_F(ReadingWindowTest, ViewFollowsThePositionWhenTheRangeShrinksBelowIt) {
    // Day 346 is shorter than the others, but still longer than the small window.
    const auto words = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "word ";
        return text;
    };
    // The generator gives day 346, the day after the fixed date's day, 300 words. Every other day
    // gets 1000 words.
    AddPackage("DAY.LSP", "Day", 0, [&](int d) { return words(d == 346 ? 300 : 1000) + std::to_string(d); });
    SetKey("cx", "300");
    SetKey("cy", "200");
    Start();
    TVerseWindow& verse = Verse();
    TScroller* scroller = verse.GetScroller();
    ASSERT_NE(scroller, nullptr);
    const auto scrollToBottom = [&] {
        // SB_BOTTOM goes to the end of the range, as the bottom of the scroll bar would.
        verse.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        harness_.RunPending();
        ASSERT_GT(scroller->YPos(), 100);
        // The bottom of the window must show text before the change, or the check afterwards would
        // prove nothing.
        ASSERT_TRUE(HasTextIn(Shown(verse), verse.GetClientRect()));
    };
    // The position is pulled back to the end of the new range, and the screen holds what a
    // fresh rendering at that position draws: text down to the bottom of the window.
    const auto expectShownAsLaidOut = [&] {
        harness_.RunPending();
        EXPECT_GT(scroller->YRange(), 0);
        EXPECT_EQ(scroller->YPos(), scroller->YRange());
        const QImage shown = Shown(verse);
        TRect lastLines = verse.GetClientRect();
        lastLines.top = lastLines.bottom - 40;
        EXPECT_TRUE(HasTextIn(shown, lastLines));
        // The pixels on screen must equal a fresh rendering of the widget, so no stale lines are
        // left from before the range shrank.
        EXPECT_TRUE(shown == verse.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    };

    harness_.RunPending();
    scrollToBottom();
    // Stepping to the shorter day shrinks the range below the scrolled position.
    Command(Menu::DayForward);
    {
        SCOPED_TRACE("Day Forward to a shorter day");
        expectShownAsLaidOut();
    }

    Command(Menu::DayBackward);
    scrollToBottom();
    const long range = scroller->YRange();
    // After going back to the long day and scrolling down, a taller window makes the range smaller
    // again by the added height.
    verse.Widget()->window()->resize(300, 400);
    {
        SCOPED_TRACE("window grown while scrolled down");
        harness_.RunPending();
        EXPECT_LT(scroller->YRange(), range);
        expectShownAsLaidOut();
    }
}

// The desktop's palette for one test.
class PaletteOverride {
public:
    // Keeps the toolkit's palette as it was and restores it when the test's scope ends, so the
    // dark colours do not leak into later tests.
    explicit PaletteOverride(const QPalette& palette) : previous_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~PaletteOverride() { QApplication::setPalette(previous_); }

private:
    QPalette previous_;
};

TEST_F(ReadingWindowTest, TheDayReadsOnADarkPalette) {
    // The colours of qt6ct's "darker" scheme.
    QPalette dark = QApplication::palette();
    // A dark gray background with white text.
    dark.setColor(QPalette::Base, QColor(0x3D, 0x3D, 0x3D));
    dark.setColor(QPalette::Text, Qt::white);
    const PaletteOverride palette(dark);
    AddPackage("VERSE.LSP", "Verse", "Jesus wept.", '-', "John 11:35");
    // The per-package font size key is the lower-case file name followed by "_fontsize".
    SetKey("verse.lsp_fontsize", "24");  // strokes wide enough to reach their full colour
    Start();
    harness_.RunPending();
    const QImage shown = Shown(Verse());
    const COLORREF base = RGB(0x3D, 0x3D, 0x3D);
    // The bottom-left pixel is background, so the window must paint with the palette's Base
    // colour.
    ASSERT_EQ(shown.pixel(0, shown.height() - 1), qRgb(0x3D, 0x3D, 0x3D));
    bool blueTitle = false, readableText = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            // Pixels too close to the background to be read are skipped. What is left is either
            // title or text.
            if (ContrastRatio(RGB(qRed(p), qGreen(p), qBlue(p)), base) < kReadableContrast) continue;
            // A readable pixel whose blue exceeds its red by more than 15 counts as the blue
            // title; any other readable pixel counts as text.
            if (qBlue(p) > qRed(p) + 15) blueTitle = true;
            else readableText = true;
        }
    EXPECT_TRUE(blueTitle);
    EXPECT_TRUE(readableText);
}

// A day of 1000 packages is far taller than the 131,068 pixels that 32767 scroll units of four
// pixels reach: the units grow, and the last package can be scrolled into view.
TEST_F(ReadingWindowTest, TheLastPackageOfALongDayCanBeScrolledIntoView) {
    std::string text;
    for (int i = 0; i < 120; ++i) text += "word ";
    // One package of 120 words, copied 998 times as A0001 to A0998 by hard links. With ZZZZ.LSP
    // last, that makes 1000 packages.
    AddPackage("A0000.LSP", "Package", text);
    for (int p = 1; p < 999; ++p) {
        char name[16];
        std::snprintf(name, sizeof name, "A%04d.LSP", p);
        fs::create_hard_link(state_.packageDir / "A0000.LSP", state_.packageDir / name);
    }
    AddPackage("ZZZZ.LSP", "The last package", "Its text");
    // Cells of 10 pixels whatever the desktop's font: a package without font keys takes its size.
    std::vector<ProfileKey> sizes{{FontSizeKey("zzzz.lsp"), "10"}};
    for (int p = 0; p < 999; ++p) {
        char name[16];
        std::snprintf(name, sizeof name, "a%04d.lsp", p);
        sizes.push_back({FontSizeKey(name), "10"});
    }
    ASSERT_TRUE(WritePrivateProfileStrings(kSettingsSection, sizes, state_.SettingsFile()));
    SetKey("cx", "300");
    SetKey("cy", "200");
    Start();
    harness_.RunPending();
    TVerseWindow& verse = Verse();
    ASSERT_EQ(state_.collection.size(), 1000u);
    ASSERT_EQ(state_.collection.back().Title, "The last package");
    TScroller* scroller = verse.GetScroller();
    ASSERT_NE(scroller, nullptr);
    const TRect client = verse.GetClientRect();
    // Taller than 131,068 pixels plus one window, so a 4-pixel unit could never bring the bottom
    // into view, and the unit must grow.
    ASSERT_GT(verse.LayoutBottom(), 131068 + client.Height());
    EXPECT_GT(scroller->YUnit(), 4);

    verse.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    harness_.RunPending();
    // The view reaches the day's end, and the last package's two lines show at its foot.
    const long viewTop = scroller->YPos() * scroller->YUnit();
    EXPECT_GE(viewTop + client.Height(), verse.LayoutBottom());
    const int lastLines = 2 * 10;  // title and text, in cells of 10 pixels
    // The last package's title top, measured inside the window. For example, a layout bottom of
    // 200,000 and a view top of 199,850 give 200,000 - 20 - 199,850 = 130.
    const int lastTop = verse.LayoutBottom() - lastLines - static_cast<int>(viewTop);
    ASSERT_GE(lastTop, 0);
    const QImage shown = Shown(verse);
    EXPECT_TRUE(HasTextIn(shown, TRect{0, lastTop, client.right, lastTop + 10})) << "title";
    EXPECT_TRUE(HasTextIn(shown, TRect{0, lastTop + 10, client.right, lastTop + 20})) << "text";
    EXPECT_FALSE(HasTextIn(shown, TRect{0, lastTop + 20, client.right, client.bottom})) << "nothing below";
}

// The window keeps its layout between paints; every command that changes the day, or how it is
// drawn, still shows what a fresh layout of the window draws, never the day before's lines.
TEST_F(ReadingWindowTest, EveryChangeOfTheDayIsDrawnAsAFreshLayoutDrawsIt) {
    // Words whose lengths, and so the lines they break into, differ from day to day.
    const auto words = [](int count, int d) {
        std::string text;
        // Word lengths depend on the day. For example, on day 345 the second word is 1 + 345 % 7 =
        // 3 letters of 'b', "bbb".
        for (int i = 0; i < count; ++i) text += std::string(1 + (i * d) % 7, 'a' + i % 26) + " ";
        return text + std::to_string(d);
    };
    // 20 + d % 3 * 15 words gives 20 words on day 345 and 35 on day 346, so lines break
    // differently from day to day.
    AddPackage("QUIZ.LSP", "Quiz", '\\', [&](int d) { return words(20 + d % 3 * 15, d) + "\\Answer " + std::to_string(d); });
    AddPackage("VERSE.LSP", "Verse", '-', [&](int d) { return words(45 - d % 3 * 10, d) + "-John 3:16"; });
    SetKey("cx", "300");
    SetKey("cy", "200");
    Start();
    harness_.RunPending();
    TVerseWindow& verse = Verse();
    const auto grabbed = [&] { return verse.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // A fresh layout through the window's own path: a width it has not laid out for, and back.
    const auto fresh = [&] {
        QWidget* window = verse.Widget()->window();
        const QSize size = window->size();
        window->resize(size.width() + 40, size.height());
        harness_.RunPending();
        grabbed();
        window->resize(size);
        harness_.RunPending();
        return grabbed();
    };
    const auto expectFresh = [&](const char* what) {
        harness_.RunPending();
        const QImage shown = grabbed();
        EXPECT_TRUE(shown == fresh()) << what;
    };
    QImage assigned;
    harness_.OnDialog(ids::PackageSettings::Template, [&](DialogDriver& d) {
        namespace ctl = ids::PackageSettings;
        d.SelectListEntry(ctl::Enabled, "verse.lsp");
        d.SelectListEntry(ctl::Fonts, 0);
        // Assign applies the font at once, before OK. The day behind the dialog is grabbed at that
        // moment and compared after the reload.
        d.SelectListEntry(ctl::Sizes, "40");
        d.Click(ctl::Assign);
        verse.UpdateWindow();
        assigned = grabbed();
        d.Click(IDOK);
    });
    Command(Menu::Packages);
    // The reload that follows reads the same font back: the day drawn behind the dialog.
    EXPECT_TRUE(assigned == fresh()) << "a font assigned in Package Settings";

    const QImage first = grabbed();
    Command(Menu::ShowAnswers);
    expectFresh("Show Answers");
    Command(Menu::DayForward);
    expectFresh("Day Forward");
    // Stepping the day must change the picture, or the fresh comparisons would show nothing.
    EXPECT_FALSE(grabbed() == first);

    harness_.OnDialog(ids::PackageSettings::Template, [](DialogDriver& d) {
        d.SelectListEntry(ids::PackageSettings::Enabled, "quiz.lsp");
        d.Click(ids::PackageSettings::OnOff);
        d.Click(IDOK);
    });
    Command(Menu::Packages);
    ASSERT_EQ(state_.collection.size(), 1u);
    expectFresh("a package turned off");
}

TEST_F(ReadingWindowTest, CalendarAndViewerOpenOnceComeForwardAndCloseWithTheWindow) {
    struct Case {
        int command;
        // Pointers to members let one loop check both the open flag in the state and the dialog
        // field of the window.
        std::int16_t ReadingState::*open;
        std::unique_ptr<TDialog> TVerseWindow::*field;
        const char* title;
    };
    const Case cases[] = {
        {Menu::DateCaption, &ReadingState::CalendarOpen, &TVerseWindow::calendar, "Calendar     "},
        {Menu::References, &ReadingState::ReferencesOpen, &TVerseWindow::references, "Lampstep Reference"},
    };
    AddPackage("VERSE.LSP", "Verse", "Text");
    SetKey("x", "10");
    SetKey("y", "10");
    SetKey("cx", "200");
    SetKey("cy", "150");
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Command(c.command);
        // The dialog object the window keeps for this command after the first open.
        TDialog* first = (Verse().*c.field).get();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->IsWindow());
        EXPECT_EQ(first->GetTitle(), c.title);
        // A null parent means a top-level window, not a child of the frame.
        EXPECT_EQ(first->GetParent(), nullptr);  // a window of its own beside the frame
        EXPECT_EQ(state_.*c.open, 1);

        // Again while open: the same one comes forward.
        Verse().SetFocus();
        Command(c.command);
        // The same object is kept: the second command makes no new dialog.
        EXPECT_EQ((Verse().*c.field).get(), first);
        EXPECT_TRUE(first->HasFocus());

        // Closed by the user, then opened afresh.
        DialogDriver(*first).PressEscape();
        EXPECT_EQ(state_.*c.open, 0);
        Command(c.command);
        ASSERT_TRUE((Verse().*c.field)->IsWindow());
        EXPECT_EQ(state_.*c.open, 1);
    }
    // Both stand beside the frame, clear of it and of each other.
    TDialog* calendar = Verse().calendar.get();
    TDialog* references = Verse().references.get();
    const auto overlap = [](const TRect& a, const TRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    const TRect frame = Frame()->GetWindowRect();
    // Both dialogs lie to the right of the frame and do not overlap each other.
    EXPECT_GE(calendar->GetWindowRect().left, frame.right);
    EXPECT_GE(references->GetWindowRect().left, frame.right);
    EXPECT_FALSE(overlap(calendar->GetWindowRect(), references->GetWindowRect()));

    // Both stay open until the window ends, which closes them.
    Command(Menu::Exit);
    // Exit closes both open dialogs and clears both flags in the state.
    EXPECT_FALSE(calendar->IsWindow());
    EXPECT_FALSE(references->IsWindow());
    EXPECT_EQ(state_.CalendarOpen, 0);
    EXPECT_EQ(state_.ReferencesOpen, 0);
    // Only the bus box appears: opening, closing and exiting the dialogs show none.
    EXPECT_EQ(harness_.MessageBoxes().size(), 1u);  // only the missing bus at the start
}

TEST_F(ReadingWindowTest, StartDateReloadsTheDayOnlyWhenTheDateChanged) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    Start();
    struct Case {
        const char* name;
        std::vector<int> clicks;  // the last one closes
        std::int16_t planOffset;
        std::int16_t dayOffset;   // 0: the day was reloaded
    };
    // Up then down returns to the same date, and Cancel discards the change, so neither reloads:
    // the offset of 1 set before each case stays. Only a real change reloads and resets the
    // offset.
    const Case cases[] = {
        {"unchanged", {PlanStartDate::DayUp, PlanStartDate::DayDown, IDOK}, 0, 1},
        {"cancelled", {PlanStartDate::DayUp, IDCANCEL}, 0, 1},
        {"a day later", {PlanStartDate::DayUp, IDOK}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state_.DayOffset = 1;
        harness_.OnDialog(ids::PlanStartDate::Template, [&](DialogDriver& d) {
            EXPECT_EQ(d.Dialog().GetParent(), &Verse());
            for (int id : c.clicks) d.Click(id);
        });
        Command(Menu::StartDate);
        EXPECT_EQ(state_.settings.PlanOffset, c.planOffset);
        EXPECT_EQ(state_.DayOffset, c.dayOffset);
    }
    // The last case's plan offset of 1 has been written to the settings file.
    EXPECT_EQ(Key("PlanOffset"), "1");
}

TEST_F(ReadingWindowTest, TheEntryDeclinesASecondStartEarlyOnTheSameDate) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    SetKey("EveryStartup", "0");
    // The last start was the fixed date and a start is not wanted every time. The small tick count
    // is the case the entry declines.
    SetKey("LastStartup", "Sat Dec 12, 2026");
    clock_.SetTickCount(30000);
    const std::string before = ReadFile(state_.SettingsFile());
    char name[] = "lampstep";
    // argc of 1, with argv terminated by a null as a C entry expects.
    char* argv[] = {name, nullptr};
    // The entry returns 0 without a box and without touching the settings file, which is compared
    // byte for byte.
    EXPECT_EQ(OwlMain(1, argv, state_), 0);
    EXPECT_TRUE(harness_.MessageBoxes().empty());
    EXPECT_EQ(ReadFile(state_.SettingsFile()), before);
}

TEST_F(ReadingWindowTest, SettingsAndAboutDialogsOpenOverTheWindow) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    Start();
    Command(Menu::DayForward);
    struct Case {
        // Two dialogs open by accelerator and two by menu item, and each case is driven the same
        // way.
        std::function<void()> open;
        const char* dialog;
    };
    const Case cases[] = {
        {[&] { harness_.PressKey(*Frame(), "Ctrl+K"); }, ids::PackageSettings::Template},
        {[&] { harness_.PressKey(*Frame(), "Ctrl+G"); }, ids::ProgramSettings::Template},
        {[&] { harness_.ChooseMenuItem(*Frame(), Menu::AboutPackages); }, ids::AboutPackages::Template},
        {[&] { harness_.ChooseMenuItem(*Frame(), Menu::AboutLampstep); }, ids::AboutLampstep::Template},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        bool ran = false;
        harness_.OnDialog(c.dialog, [&](DialogDriver& d) {
            ran = true;
            EXPECT_EQ(d.Dialog().GetParent(), &Verse());
            // Escape leaves each dialog without a change, so the day, stepped forward once before
            // the loop, is not reloaded.
            d.PressEscape();
        });
        c.open();
        harness_.RunPending();
        EXPECT_TRUE(ran);
        EXPECT_EQ(state_.DayOffset, 1);  // left without a change: the day stays
    }
}

TEST_F(ReadingWindowTest, PackageSettingsReloadsTheDayAfterAChange) {
    AddPackage("A.LSP", "Alpha", "First");
    AddPackage("B.LSP", "Beta", "Second");
    Start();
    Command(Menu::DayForward);
    harness_.OnDialog(ids::PackageSettings::Template, [](DialogDriver& d) {
        // a.lsp is turned off and the dialog confirmed. The day reloads with b.lsp alone, and the
        // offset returns to 0.
        d.SelectListEntry(ids::PackageSettings::Enabled, "a.lsp");
        d.Click(ids::PackageSettings::OnOff);
        d.Click(IDOK);
    });
    Command(Menu::Packages);
    EXPECT_EQ(state_.DayOffset, 0);
    ASSERT_EQ(state_.collection.size(), 1u);
    EXPECT_EQ(state_.collection[0].FileName, "b.lsp");
    // Turning a package off renames its file, and A.OFF is what is left in the package folder.
    EXPECT_TRUE(fs::exists(state_.packageDir / "A.OFF"));
}

TEST_F(ReadingWindowTest, AssignedFontTakesEffectBehindTheDialog) {
    StartWithLongDay(100);
    const int before = Verse().LayoutBottom();
    std::string face;
    harness_.OnDialog(ids::PackageSettings::Template, [&](DialogDriver& d) {
        namespace ctl = ids::PackageSettings;
        d.SelectListEntry(ctl::Enabled, "long.lsp");
        d.SelectListEntry(ctl::Fonts, 0);
        // Whatever the first installed font is, so the test does not depend on the machine's
        // fonts.
        face = d.ListEntries(ctl::Fonts).at(0);
        d.SelectListEntry(ctl::Sizes, "40");
        d.Click(ctl::Assign);
        // Assign updates the package's font before OK, and the larger size makes the layout taller
        // at once.
        EXPECT_EQ(state_.collection.at(0).FontName, face);
        EXPECT_EQ(state_.collection.at(0).FontSize, 40);
        Verse().UpdateWindow();
        EXPECT_GT(Verse().LayoutBottom(), before);
        d.Click(IDOK);
    });
    Command(Menu::Packages);
    // The reload that follows reads the same font from LAMPSTEP.INI.
    EXPECT_EQ(Key("long.lsp_fontname"), face);
    EXPECT_EQ(state_.collection.at(0).FontName, face);
    EXPECT_EQ(state_.collection.at(0).FontSize, 40);
}

TEST_F(ReadingWindowTest, ProgramSettingsReloadForANewMethodAndSetTopmost) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    Start();
    EXPECT_FALSE(Frame()->IsTopmost());
    Command(Menu::DayForward);
    harness_.OnDialog(ids::ProgramSettings::Template, [](DialogDriver& d) {
        // Choosing a new method reloads the day, so the offset returns to 0, and Topmost reaches
        // the frame.
        d.Click(ids::ProgramSettings::Increment);
        d.Click(ids::ProgramSettings::Topmost);
        d.Click(IDOK);
    });
    Command(Menu::Program);
    EXPECT_EQ(state_.settings.QuoteMethod, kQuoteIncrement);
    EXPECT_EQ(state_.DayOffset, 0);
    EXPECT_TRUE(Frame()->IsTopmost());

    Command(Menu::DayForward);
    harness_.OnDialog(ids::ProgramSettings::Template, [](DialogDriver& d) {
        // Topmost is clicked again, which turns it off, and BlankLines changes the gaps.
        d.Click(ids::ProgramSettings::Topmost);
        d.Click(ids::ProgramSettings::BlankLines);
        d.Click(IDOK);
    });
    Command(Menu::Program);
    EXPECT_EQ(state_.DayOffset, 1);  // new gaps lay the day out again, they do not reload it
    EXPECT_FALSE(Frame()->IsTopmost());
}

TEST_F(ReadingWindowTest, TopmostFromProgramSettingsReachesTheOpenCalendarAndViewer) {
    AddPackage("VERSE.LSP", "Verse", "Text");
    Start();
    Command(Menu::DateCaption);
    Command(Menu::References);
    // Each pass toggles Topmost once, on in the first and off in the second. The open calendar and
    // reference viewer follow the frame.
    for (const bool topmost : {true, false}) {
        harness_.OnDialog(ids::ProgramSettings::Template, [](DialogDriver& d) {
            d.Click(ids::ProgramSettings::Topmost);
            d.Click(IDOK);
        });
        Command(Menu::Program);
        EXPECT_EQ(Verse().calendar->IsTopmost(), topmost);
        EXPECT_EQ(Verse().references->IsTopmost(), topmost);
        EXPECT_EQ(Frame()->IsTopmost(), topmost);
    }
}

}  // namespace
}  // namespace lampstep

namespace lampstep {
namespace {

// What the user reaches through the toolkit's own objects: every item of the menu resource, by
// keyboard and by mouse, and every key of the accelerator table. Each must reach the window as
// its command, and no widget may be deleted while the toolkit still delivers the input that
// chose it (the menu that Hide Menus removes, the window that Exit closes).
struct Route {
    std::string name;
    int id = 0;
    std::string key;                     // an accelerator, or empty for a menu item
    MenuInput how = MenuInput::Keyboard;  // for a menu item
};

std::string KeyName(const AcceleratorResource& a) {
    // Without a virtual key, the key code is a control character. For example, code 14 gives 'A' +
    // 13, which is "Ctrl+N".
    if (!a.virtualKey) return std::string("Ctrl+") + static_cast<char>('A' + a.key - 1);  // "^N"
    std::string name = a.control ? "Ctrl+" : "";
    // F1 to F24 are named by their distance from VK_F1, so VK_F1 + 4 gives "F5".
    if (a.key >= VK_F1 && a.key < VK_F1 + 24) return name + "F" + std::to_string(a.key - VK_F1 + 1);
    switch (a.key) {
    case VK_HOME: return name + "Home";
    case VK_END: return name + "End";
    case VK_LEFT: return name + "Left";
    case VK_RIGHT: return name + "Right";
    case VK_UP: return name + "Up";
    case VK_DOWN: return name + "Down";
    case VK_PRIOR: return name + "PgUp";
    case VK_NEXT: return name + "PgDown";
    // An unlisted key gives a name that PressKey would not take as the real key.
    default: return name + "?";
    }
}

// Lists every command the user can reach: two routes for each menu item, by keyboard and by mouse,
// and one for each accelerator, named by its key.
std::vector<Route> EveryRoute(int acceleratorTable) {
    std::vector<Route> routes;
    // std::function lets the lambda call itself for nested popups. A popup is walked and then
    // skipped, because only plain items carry commands.
    std::function<void(const std::vector<MenuItemResource>&)> walk = [&](const auto& items) {
        for (const MenuItemResource& item : items) {
            if (item.kind == MenuItemResource::Kind::Popup) walk(item.items);
            if (item.kind != MenuItemResource::Kind::Item) continue;
            routes.push_back({item.name + " by keyboard", item.id, {}, MenuInput::Keyboard});
            routes.push_back({item.name + " by mouse", item.id, {}, MenuInput::Mouse});
        }
    };
    if (const MenuResource* menu = FindMenuResource(Menu::MenuName)) walk(menu->items);
    if (const auto* keys = FindAcceleratorResource(acceleratorTable))
        for (const AcceleratorResource& a : *keys) routes.push_back({KeyName(a), a.command, KeyName(a)});
    return routes;
}

TEST_F(ReadingWindowTest, EveryMenuItemAndKeyReachesTheWindowThroughTheToolkit) {
    AddPackage("VERSE.LSP", "Verse (King James Version)", "Text", '-', "John 3:16");
    AddPackage("QUIZ.LSP", "Bible Quiz", "Question", '\\', "Moses (Exodus 3:1-10)");
    AddPackage("PLAN.LSP", "Through the Bible", "Morning: Genesis 1-3 / Evening: Matthew 1");
    // A concordance that cannot be reached: the Links commands run and say so.
    SetKey("ConcordanceServer", "NoSuchConcordance");
    SetKey("ConcordanceTranslation", "KJV");
    Start();
    // The accelerator table is read from a running frame. That application is torn down before the
    // loop, so every route starts fresh.
    const std::vector<Route> routes = EveryRoute(Frame()->Attr.AccelTable);
    // A floor on the number of routes, so a menu or table that was not found cannot pass with
    // nothing checked.
    ASSERT_GT(routes.size(), 30u);
    TearDown();
    app_.reset();
    std::vector<int> seen;
    // Records every command id that reaches a window, and the first one must be the route's.
    SetCommandObserver([&](const TWindow&, int id) { seen.push_back(id); });
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        Start();
        // Day Reset is grayed on today: step away first, so that it has something to do.
        if (route.id == Menu::DayReset) Command(Menu::DayForward);
        seen.clear();
        harness_.ClearMessageBoxes();
        // The toolkit's count of widgets deleted while delivering input must not grow. Exit and
        // Hide Menus are the routes that destroy widgets.
        const int deletedBefore = harness_.WidgetsDeletedDuringInput();
        if (route.key.empty()) ASSERT_TRUE(harness_.ChooseMenuItem(*Frame(), route.id, route.how));
        else harness_.PressKey(*Frame(), route.key);

        ASSERT_FALSE(seen.empty()) << "the command never reached the window";
        EXPECT_EQ(seen.front(), route.id);
        EXPECT_EQ(harness_.WidgetsDeletedDuringInput(), deletedBefore);
        if (route.id == Menu::Exit) {
            EXPECT_FALSE(Frame()->IsWindow());
            // Exit closes the frame and writes the last start-up date.
            EXPECT_EQ(Key("LastStartup"), "Sat Dec 12, 2026");
        } else {
            ASSERT_TRUE(Frame()->IsWindow());
            ASSERT_TRUE(Verse().IsWindow());
        }
        if (route.id == Menu::HideMenus) {
            EXPECT_EQ(Frame()->GetMenu(), nullptr);
            // And back, by the double click on the text.
            harness_.DoubleClick(Verse(), 10, 10);
            ASSERT_NE(Frame()->GetMenu(), nullptr);
            EXPECT_EQ(harness_.MenuBar(*Frame()).back().text, "Sat Dec 12, 2026");
            EXPECT_EQ(harness_.WidgetsDeletedDuringInput(), deletedBefore);
            // The restored menu works as the first did.
            seen.clear();
            // The restored menu is used with the same kind of input as the route, and must send
            // exactly one Show Answers.
            ASSERT_TRUE(harness_.ChooseMenuItem(*Frame(), Menu::ShowAnswers, route.how));
            EXPECT_EQ(seen, std::vector<int>{Menu::ShowAnswers});
        }
        if (route.id >= Menu::LinkMorning && route.id <= Menu::LinkVerse) {
            // The concordance cannot be reached, so each Links command shows one box, owned by the
            // reading window.
            ASSERT_EQ(harness_.MessageBoxes().size(), 1u);
            EXPECT_EQ(harness_.MessageBoxes()[0].owner, &Verse());
        }
        TearDown();
        app_.reset();
        // Any fatal failure in this pass ends the test rather than starting the next route on a
        // broken state.
        ASSERT_FALSE(HasFatalFailure());
    }
    // Cleared so the observer does not outlive this test's capture of seen.
    SetCommandObserver(nullptr);
}

}  // namespace
}  // namespace lampstep
