// TDialog and its controls on the real templates, driven through the harness.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPalette>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Hooks.h"
#include "platform/Resources.h"
#include "platform/testing/Harness.h"
#include "resources/ids/AboutLampstep.h"
#include "resources/ids/AboutPackages.h"
#include "resources/ids/Calendar.h"
#include "resources/ids/DdeSettings.h"
#include "resources/ids/PackageSettings.h"
#include "resources/ids/PlanStartDate.h"
#include "resources/ids/ProgramSettings.h"
#include "resources/ids/ScreenSaver.h"

namespace lampstep {
namespace {

using namespace ids;

// A dialog that logs what its table receives. Its list is that of About Packages (the
// screen saver chooser's has the same id).
class LogDialog : public TDialog {
public:
    // Both responses are keyed on the list's id. The selection change logs the string selected at
    // that moment.
    LogDialog(TWindow* parent, std::string_view name) : TDialog(parent, name) {
        Responses().ListSelChange(AboutPackages::Packages,
                                  [this] { log.push_back("selchange " + List().GetSelString()); });
        Responses().ListDoubleClick(AboutPackages::Packages, [this] { log.push_back("dblclk"); });
    }
    // The overrides only log, so each test can check when setup and cleanup ran and how often.
    void SetupWindow() override { log.push_back("setup"); }
    void CleanupWindow() override { log.push_back("cleanup"); }
    // A new TListBox on each call, bound to this dialog and the list's id, so it acts on whatever
    // window the dialog has at that time.
    TListBox List() { return TListBox(this, AboutPackages::Packages); }
    std::vector<std::string> log;
};

TEST(Dialog, ClosesWithTheCodeOfTheWayOut) {
    struct Case {
        const char* how;
        std::function<void(DialogDriver&)> act;
        int result;
    };
    // Every way out but CloseWindow gives IDOK or IDCANCEL. CloseWindow passes its own code, 7
    // here, through as Execute's result. A script that does nothing still ends the run with
    // IDCANCEL.
    const Case cases[] = {
        {"Ok button", [](DialogDriver& d) { d.Click(IDOK); }, IDOK},
        {"Escape", [](DialogDriver& d) { d.PressEscape(); }, IDCANCEL},
        {"system menu Close", [](DialogDriver& d) { d.CloseFromSystemMenu(); }, IDCANCEL},
        {"Enter on the default button", [](DialogDriver& d) { d.PressEnter(); }, IDOK},
        {"left open", [](DialogDriver&) {}, IDCANCEL},
        {"CloseWindow(7)", [](DialogDriver& d) { d.Dialog().CloseWindow(7); }, 7},
    };
    for (const auto& c : cases) {
        // A new harness for each case, so registered scripts and recorded runs start empty.
        Harness harness;
        LogDialog dialog(nullptr, ids::ScreenSaver::Template);
        harness.OnDialog(ids::ScreenSaver::Template, c.act);
        EXPECT_EQ(dialog.Execute(), c.result) << c.how;
        // Setup and cleanup run exactly once each, whichever way the dialog closed.
        EXPECT_EQ(dialog.log, (std::vector<std::string>{"setup", "cleanup"})) << c.how;
        EXPECT_FALSE(dialog.IsWindow());
    }
}

TEST(Dialog, UnscriptedAndUnknownDialogs) {
    Harness harness;
    LogDialog dialog(nullptr, ids::AboutLampstep::Template);
    // No script is registered, so the run ends with IDCANCEL and is recorded as unscripted. A
    // template name that does not exist gives -1 before SetupWindow is ever called.
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    ASSERT_EQ(harness.DialogRuns().size(), 1u);
    EXPECT_FALSE(harness.DialogRuns()[0].scripted);
    LogDialog missing(nullptr, "NOSUCHDIALOG");
    EXPECT_EQ(missing.Execute(), -1);
    EXPECT_TRUE(missing.log.empty());
}

TEST(Dialog, MessagesPostedInSetupRunBeforeTheUserActs) {
    class Posting : public TDialog {
    public:
        Posting() : TDialog(nullptr, ids::DdeSettings::Template) {
            Responses().Command(DdeSettings::Logos,
                                [this] { log.push_back("Logos " + GetDlgItemText(DdeSettings::DdeId)); });
        }
        void SetupWindow() override {
            SetDlgItemText(DdeSettings::DdeId, "Logos");
            // The posted command is queued, not handled here. The expected log has it after "setup
            // done" and before the script's "user", and it sees the text set just above.
            PostMessage(this, WM_COMMAND, DdeSettings::Logos, 0);
            log.push_back("setup done");
        }
        std::vector<std::string> log;
    } dialog;
    Harness harness;
    harness.OnDialog(ids::DdeSettings::Template, [&](DialogDriver& d) {
        dialog.log.push_back("user");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"setup done", "Logos Logos", "user"}));
}

TEST(Dialog, ButtonsChecksAndRadios) {
    Harness harness;
    TDialog dialog(nullptr, ids::ProgramSettings::Template);
    harness.OnDialog(ids::ProgramSettings::Template, [&](DialogDriver& d) {
        // Checks the last id given and clears the rest of the range from Date to Random.
        dialog.CheckRadioButton(ProgramSettings::Date, ProgramSettings::Random, ProgramSettings::Increment);
        EXPECT_EQ(dialog.IsDlgButtonChecked(ProgramSettings::Date), 0u);
        EXPECT_EQ(dialog.IsDlgButtonChecked(ProgramSettings::Increment), 1u);
        d.Click(ProgramSettings::Random);  // the user moves the choice
        EXPECT_FALSE(d.IsChecked(ProgramSettings::Increment));
        EXPECT_TRUE(d.IsChecked(ProgramSettings::Random));
        d.Click(ProgramSettings::Random);  // clicking a checked radio keeps it
        EXPECT_TRUE(d.IsChecked(ProgramSettings::Random));
        dialog.CheckDlgButton(ProgramSettings::Random, 0);  // code may clear them all
        for (int radio : {ProgramSettings::Date, ProgramSettings::Increment, ProgramSettings::Random})
            EXPECT_EQ(dialog.IsDlgButtonChecked(radio), 0u) << radio;

        dialog.CheckDlgButton(ProgramSettings::ScreenSaver, 1);
        EXPECT_EQ(dialog.IsDlgButtonChecked(ProgramSettings::ScreenSaver), 1u);
        // A click on a checked check box clears it, read here through a TButton on the same id.
        d.Click(ProgramSettings::ScreenSaver);
        EXPECT_EQ(TButton(&dialog, ProgramSettings::ScreenSaver).GetCheck(), 0u);
        EXPECT_EQ(dialog.IsDlgButtonChecked(4711), 0u);  // no such control
        // Text gives the template's text with its & mnemonic marker.
        EXPECT_EQ(d.Text(ProgramSettings::ScreenSaver), "Screen Sa&ver...");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
}

// A run of automatic radio buttons is one tab stop, and the arrow keys move the check through
// it (wrapping, as Windows does), each move notifying as a click does.
TEST(Dialog, ArrowKeysMoveTheRadioCheckAndTheRunIsOneTabStop) {
    Harness harness;
    std::vector<int> clicked;
    TDialog dialog(nullptr, ids::ProgramSettings::Template);
    // Each radio's command handler logs its id, so keyboard moves can be checked as clicks.
    for (int radio : {ProgramSettings::Date, ProgramSettings::Increment, ProgramSettings::Random})
        dialog.Responses().Command(radio, [&clicked, radio] { clicked.push_back(radio); });
    harness.OnDialog(ids::ProgramSettings::Template, [&](DialogDriver& d) {
        const auto checked = [&] {
            std::vector<int> on;
            for (int radio : {ProgramSettings::Date, ProgramSettings::Increment, ProgramSettings::Random})
                if (d.IsChecked(radio)) on.push_back(radio);
            return on;
        };
        // Alt+R moves both focus and check to Random and counts as its click, the first entry of
        // clicked.
        d.PressKey("Alt+R");
        EXPECT_EQ(d.FocusedControl(), ProgramSettings::Random);
        EXPECT_EQ(checked(), std::vector<int>{ProgramSettings::Random});
        // From Random, Up and Left step back through the run, and Up from Date wraps to Random.
        // Down and Right step forward, Down from Random wrapping to Date.
        const struct Step {
            const char* key;
            int expected;
        } steps[] = {
            {"Up", ProgramSettings::Increment}, {"Left", ProgramSettings::Date},  {"Up", ProgramSettings::Random},
            {"Down", ProgramSettings::Date},    {"Right", ProgramSettings::Increment},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.key);
            d.PressKey(step.key);
            EXPECT_EQ(d.FocusedControl(), step.expected);
            EXPECT_EQ(checked(), std::vector<int>{step.expected});
        }
        // Six clicks: one from Alt+R and one for each of the five arrow steps.
        EXPECT_EQ(clicked, (std::vector<int>{ProgramSettings::Random, ProgramSettings::Increment, ProgramSettings::Date,
                                             ProgramSettings::Random, ProgramSettings::Date,
                                             ProgramSettings::Increment}));

        // Tab leaves the run from its checked button, and comes back to it rather than its first.
        d.PressKey("Tab");
        // JustifyText is the next tab stop after the run.
        EXPECT_EQ(d.FocusedControl(), ProgramSettings::JustifyText);
        d.PressKey("Shift+Tab");
        EXPECT_EQ(d.FocusedControl(), ProgramSettings::Increment);
        // A check set by code moves the tab stop with it.
        dialog.CheckRadioButton(ProgramSettings::Date, ProgramSettings::Random, ProgramSettings::Date);
        d.PressKey("Tab");
        d.PressKey("Shift+Tab");
        EXPECT_EQ(d.FocusedControl(), ProgramSettings::Date);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
}

TEST(Dialog, EditAndStaticTexts) {
    Harness harness;
    TDialog dialog(nullptr, ids::DdeSettings::Template);
    harness.OnDialog(ids::DdeSettings::Template, [&](DialogDriver& d) {
        using DdeSettings::DdeId;
        TEdit edit(&dialog, DdeId);
        edit.SetText("Enter name");
        EXPECT_EQ(edit.GetText(), "Enter name");
        d.Type(DdeId, "My Bible \xe9");  // Windows-1252 e acute survives the round trip
        EXPECT_EQ(dialog.GetDlgItemText(DdeId), "My Bible \xe9");
        // A length limit of 5 gives the first five bytes of the text.
        EXPECT_EQ(edit.GetText(5), "My Bi");
        // The message returns 1 here, and the driver then sees the box as read-only.
        EXPECT_EQ(dialog.SendDlgItemMessage(DdeId, EM_SETREADONLY, 1, 0), 1);
        EXPECT_TRUE(d.IsReadOnly(DdeId));
        d.Type(DdeId, "ignored");  // a read-only box takes no typing
        EXPECT_EQ(d.Text(DdeId), "My Bible \xe9");
        edit.SetReadOnly(false);
        EXPECT_FALSE(edit.IsReadOnly());
        d.Click(IDCANCEL);
    });
    dialog.Execute();

    TDialog about(nullptr, ids::AboutLampstep::Template);
    harness.OnDialog(ids::AboutLampstep::Template, [&](DialogDriver& d) {
        // Until code sets it, the control shows the template's own text.
        EXPECT_EQ(d.Text(AboutLampstep::Version), "[version number]");
        about.SetDlgItemText(AboutLampstep::Version, "Version 2.20");
        EXPECT_EQ(d.Text(AboutLampstep::Version), "Version 2.20");
        d.Click(IDOK);
    });
    EXPECT_EQ(about.Execute(), IDOK);
}

// The WCAG contrast of two colours, 1 to 21.
double Contrast(QRgb a, QRgb b) {
    const auto luminance = [](QRgb c) {
        const auto linear = [](int channel) {
            const double v = channel / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a control's text as drawn: its strongest pixel against its commonest one.
double DrawnTextContrast(QWidget& control) {
    // Converted to RGB32 so every pixel reads as a QRgb that can be counted and compared.
    const QImage image = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    // The background is the value that occurs most often in the whole image, border included.
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    // Starting at 1, the lowest ratio, a control that draws nothing or is six pixels or less
    // across reports 1.
    double strongest = 1;
    // The border's edge is not text: leave three pixels of it out.
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x) strongest = std::max(strongest, Contrast(image.pixel(x, y), background));
    return strongest;
}

TEST(Dialog, DisabledEditsReadAsTextAndStayClosedToInput) {
    struct Palette {
        const char* name;
        QColor base, text, disabledText;
    };
    // In both palettes the disabled text and disabled base are set under 2.5 to 1 apart. The check
    // passes only if the disabled control is not drawn in those two colours.
    const Palette palettes[] = {
        {"light", Qt::white, Qt::black, QColor(0xBE, 0xBE, 0xBE)},
        {"dark", QColor(0x3D, 0x3D, 0x3D), Qt::white, QColor(0x80, 0x80, 0x80)},
    };
    // The application palette is changed for each pass and set back to this one at the end.
    const QPalette previous = QApplication::palette();
    for (const Palette& p : palettes) {
        QPalette palette = previous;
        palette.setColor(QPalette::Base, p.base);
        palette.setColor(QPalette::Text, p.text);
        palette.setColor(QPalette::Disabled, QPalette::Text, p.disabledText);
        palette.setColor(QPalette::Disabled, QPalette::Base, p.disabledText.darker(150));
        QApplication::setPalette(palette);
        struct Edit {
            std::string_view dialog;
            int id;
            const char* text;
        };
        const Edit edits[] = {{Calendar::Template, Calendar::MonthCaption, "November 2026"},
                              {Calendar::Template, Calendar::Cell[17], "18"},
                              {PlanStartDate::Template, PlanStartDate::Month, "11"},
                              {PlanStartDate::Template, PlanStartDate::Day, "28"}};
        for (const Edit& e : edits) {
            SCOPED_TRACE(std::string(p.name) + " " + std::string(e.dialog) + " " + std::to_string(e.id));
            TDialog dialog(nullptr, e.dialog);
            // Create makes the window without a modal run, so the control can be grabbed and typed
            // into directly; Destroy ends it before the next control.
            ASSERT_TRUE(dialog.Create());
            dialog.SetDlgItemText(e.id, e.text);
            QWidget* control = dialog.Control(e.id);
            ASSERT_NE(control, nullptr);
            // 4.5 to 1 is the WCAG minimum for normal text.
            EXPECT_GE(DrawnTextContrast(*control), 4.5);
            // Out of the tab order and closed to typing, as before.
            EXPECT_FALSE(control->isEnabled());
            DialogDriver d(dialog);
            // Typing into the disabled control leaves its text as code set it.
            d.Type(e.id, "1");
            EXPECT_EQ(d.Text(e.id), e.text);
            dialog.Destroy();
        }
    }
    QApplication::setPalette(previous);
}

TEST(ListBox, SortedAddSelectionAndPrefixSearch) {
    Harness harness;
    LogDialog dialog(nullptr, ids::AboutPackages::Template);
    harness.OnDialog(ids::AboutPackages::Template, [&](DialogDriver& d) {
        TListBox list = dialog.List();
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetSelIndex(), -1);
        // AddString returns where the string landed in the case-blind order: "Bible.lsp" goes
        // before "verse.lsp" at 0, and "quiz.off" between them at 1.
        EXPECT_EQ(list.AddString("verse.lsp"), 0);
        EXPECT_EQ(list.AddString("Bible.lsp"), 0);  // sorted, ignoring case
        EXPECT_EQ(list.AddString("quiz.off"), 1);
        EXPECT_EQ(d.ListEntries(AboutPackages::Packages),
                  (std::vector<std::string>{"Bible.lsp", "quiz.off", "verse.lsp"}));

        struct Case {
            const char* prefix;
            int start;
            int found;
        };
        // FindString matches a prefix without regard to case. An empty prefix matches the first
        // entry, a start of 0 still finds the entry at 0, and no match gives LB_ERR.
        const Case cases[] = {{"QUIZ", -1, 1}, {"v", -1, 2}, {"", -1, 0}, {"b", 0, 0}, {"x", -1, LB_ERR}};
        for (const auto& c : cases) EXPECT_EQ(list.FindString(c.prefix, c.start), c.found) << c.prefix;

        // Selects the first entry with the prefix and returns its index; with no match it returns
        // LB_ERR.
        EXPECT_EQ(list.SetSelString("Q", -1), 1);
        EXPECT_EQ(list.GetSelIndex(), 1);
        EXPECT_EQ(list.SetSelString("nothing", -1), LB_ERR);
        EXPECT_EQ(list.GetSelIndex(), 1);  // unchanged
        EXPECT_EQ(list.GetString(1), "quiz.off");
        // An index past the end reads as an empty string. SetSelIndex(-1) clears the selection and
        // returns 0, while index 3 of three entries gives LB_ERR.
        EXPECT_EQ(list.GetString(3), "");
        EXPECT_EQ(list.SetSelIndex(-1), 0);
        EXPECT_EQ(list.GetSelIndex(), -1);
        EXPECT_EQ(list.SetSelIndex(3), LB_ERR);
        // None of that was the user's doing: no notifications.
        EXPECT_EQ(dialog.log, std::vector<std::string>{"setup"});

        // Driver actions do notify. The double click on entry 0 first selects "Bible.lsp", so a
        // selchange comes before dblclk.
        d.SelectListEntry(AboutPackages::Packages, "verse.lsp");
        d.DoubleClickListEntry(AboutPackages::Packages, 0);
        EXPECT_EQ(dialog.log,
                  (std::vector<std::string>{"setup", "selchange verse.lsp", "selchange Bible.lsp", "dblclk"}));
        list.ClearList();
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetSelIndex(), -1);
        d.Click(IDOK);
    });
    dialog.Execute();
    // Without its window the list answers errors, never crashes.
    EXPECT_EQ(dialog.List().GetCount(), LB_ERR);
    EXPECT_EQ(dialog.List().AddString("x"), LB_ERR);
}

TEST(ListBox, DirectoryListShowsNormalFilesInLowerCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path root = dir.path().toStdString();
    for (const char* name : {"Verse.LSP", "quiz.lsp", "OLD.OFF", ".hidden.lsp", "notes.txt"})
        std::ofstream(root / name) << "x";
    std::filesystem::create_directory(root / "folder.lsp");
    const auto previous = std::filesystem::current_path();
    // A pattern without a folder lists the current directory. It is moved into the temporary one
    // here and set back both inside the script and after the run.
    std::filesystem::current_path(root);

    Harness harness;
    LogDialog dialog(nullptr, ids::AboutPackages::Template);
    harness.OnDialog(ids::AboutPackages::Template, [&](DialogDriver& d) {
        // The index of the last name added: "quiz.lsp" comes after "Verse.LSP" by byte value
        // and sorts first.
        EXPECT_EQ(dialog.List().DirectoryList(0, "*.LSP"), 0);
        EXPECT_EQ(dialog.List().DirectoryList(0, "*.OFF"), 0);
        // Matching ignores case, so "*.LSP" also takes "quiz.lsp", and every name is added in
        // lower case.
        EXPECT_EQ(d.ListEntries(AboutPackages::Packages),
                  (std::vector<std::string>{"old.off", "quiz.lsp", "verse.lsp"}));
        EXPECT_EQ(dialog.List().DirectoryList(0, "*.LSR"), LB_ERR);  // nothing added
        // A folder given with the pattern is listed instead of the current one.
        dialog.List().ClearList();
        std::filesystem::current_path(previous);
        EXPECT_EQ(dialog.List().DirectoryList(0, (root / "*.off").string()), 0);
        EXPECT_EQ(d.ListEntries(AboutPackages::Packages), std::vector<std::string>{"old.off"});
        d.Click(IDOK);
    });
    dialog.Execute();
    std::filesystem::current_path(previous);
}

TEST(ListBox, DirectoryListShowsNamesInUtf8AndGivesBackTheirBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path root = dir.path().toStdString();
    const std::string fuer = "F\xC3\xBCr.LSP", bad = "bad\xFF.lsp", plain = "plain.lsp";
    for (const std::string& name : {fuer, bad, plain}) std::ofstream(root / name) << "x";

    Harness harness;
    LogDialog dialog(nullptr, ids::AboutPackages::Template);
    harness.OnDialog(ids::AboutPackages::Template, [&](DialogDriver& d) {
        TListBox list = dialog.List();
        list.DirectoryList(0, (root / "*.LSP").string());
        auto* widget = qobject_cast<QListWidget*>(dialog.Control(AboutPackages::Packages));
        ASSERT_NE(widget, nullptr);
        ASSERT_EQ(widget->count(), 3);
        // Shown as the user named them; a byte that is not UTF-8 cannot show as itself.
        EXPECT_EQ(widget->item(0)->text(), QString("bad\uFFFD.lsp"));
        EXPECT_EQ(widget->item(1)->text(), QString::fromUtf8("f\xC3\xBCr.lsp"));
        EXPECT_EQ(widget->item(2)->text(), QString("plain.lsp"));
        // Handed back byte for byte, so the name finds its file and forms the same keys.
        EXPECT_EQ(list.GetString(0), "bad\xFF.lsp");
        EXPECT_EQ(list.GetString(1), "f\xC3\xBCr.lsp");
        // 8 bytes for 7 characters: the letter after "f" takes two bytes in UTF-8.
        EXPECT_EQ(list.GetStringLen(1), 8);
        EXPECT_EQ(list.FindString("f\xC3\xBC", -1), 1);
        EXPECT_EQ(list.FindString("F\xC3\x9C", -1), 1);  // \u00DC: case does not matter
        // The driver gets the name as single-byte Windows-1252 text and still finds the shown
        // entry; the notification gives the name's UTF-8 bytes.
        d.SelectListEntry(AboutPackages::Packages, "f\xFCr.lsp");
        EXPECT_EQ(dialog.log.back(), "selchange f\xC3\xBCr.lsp");
        // Entries the program adds itself stay Windows-1252 text.
        list.AddString("caf\xE9");
        EXPECT_EQ(list.GetString(list.FindString("caf", -1)), "caf\xE9");
        d.Click(IDOK);
    });
    dialog.Execute();
}

TEST(Dialog, ModelessLivesUntilClosedAndCleansUp) {
    Harness harness;
    LogDialog calendar(nullptr, ids::Calendar::Template);
    ASSERT_TRUE(calendar.Create());
    // Create and Show with no Execute make a modeless dialog, which stays open after the calls
    // return.
    calendar.Show(SW_SHOW);
    EXPECT_TRUE(calendar.IsWindow());
    EXPECT_FALSE(calendar.IsModal());
    // GetTitle gives the template's caption with its trailing blanks.
    EXPECT_EQ(calendar.GetTitle(), "Calendar     ");
    calendar.SetDlgItemText(Calendar::MonthCaption, "March 1997");
    EXPECT_EQ(calendar.GetDlgItemText(Calendar::MonthCaption), "March 1997");
    // Escape closes the modeless dialog too, running cleanup and leaving IDCANCEL as its result.
    DialogDriver(calendar).PressEscape();
    EXPECT_FALSE(calendar.IsWindow());
    EXPECT_EQ(calendar.Result(), IDCANCEL);
    EXPECT_EQ(calendar.log, (std::vector<std::string>{"setup", "cleanup"}));
    // It can be made again afterwards.
    ASSERT_TRUE(calendar.Create());
    calendar.CloseWindow(IDCANCEL);
    // A second Create and close add another setup and cleanup to the log.
    EXPECT_EQ(calendar.log.size(), 4u);
}

TEST(Dialog, NestedModalDialogsAndOwnedMessageBoxes) {
    Harness harness;
    TDialog outer(nullptr, ids::ProgramSettings::Template);
    int innerResult = 0;
    harness.OnDialog(ids::ProgramSettings::Template, [&](DialogDriver& d) {
        // The inner dialog runs inside the outer one's script, with the outer dialog as its
        // parent; its own script, registered below, clicks OK.
        TDialog inner(&outer, ids::ScreenSaver::Template);
        innerResult = inner.Execute();
        outer.MessageBox("Settings have been saved.", "Program Settings", MB_ICONINFORMATION | MB_TASKMODAL);
        d.Click(IDOK);
    });
    harness.OnDialog(ids::ScreenSaver::Template, [](DialogDriver& d) { d.Click(IDOK); });
    EXPECT_EQ(outer.Execute(), IDOK);
    EXPECT_EQ(innerResult, IDOK);
    // Runs are recorded in the order they start, so the outer one comes first and the inner one
    // second. The message box is recorded with the outer dialog as owner.
    ASSERT_EQ(harness.MessageBoxes().size(), 1u);
    EXPECT_EQ(harness.MessageBoxes()[0].owner, &outer);
    ASSERT_EQ(harness.DialogRuns().size(), 2u);
    EXPECT_EQ(harness.DialogRuns()[1].templateName, ids::ScreenSaver::Template);
}

TEST(Dialog, OwnCancelHandlerTakesEscape) {
    Harness harness;
    class Guarded : public TDialog {
    public:
        Guarded() : TDialog(nullptr, ids::PlanStartDate::Template) {
            // Escape reaches this IDCANCEL handler once, and CmCancel then ends the run with
            // IDCANCEL.
            Responses().Command(IDCANCEL, [this] {
                cancels++;
                CmCancel();
            });
        }
        int cancels = 0;
    } dialog;
    harness.OnDialog(ids::PlanStartDate::Template, [](DialogDriver& d) { d.PressEscape(); });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(dialog.cancels, 1);
}

// Without the harness's driver: the real modal loop, and the real message box.
TEST(Dialog, ARunEndsWhenItsParentWindowGoes) {
    Harness harness;
    // A null driver turns off the harness's scripting. The previous driver is kept so it can be
    // put back at the end.
    const ModalDriver previous = SetModalDriver(nullptr);
    TWindow parent;
    ASSERT_TRUE(parent.Create());
    TDialog dialog(&parent, ids::PlanStartDate::Template);
    // The timer fires once the dialog's modal loop is running, so the parent goes while the dialog
    // is up and the run ends with IDCANCEL.
    QTimer::singleShot(0, [&] { parent.Destroy(); });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_FALSE(dialog.IsWindow());

    // A message box whose owner goes while it is up returns rather than crashing.
    ASSERT_TRUE(parent.Create());
    // A null handler lets the real message box show; the recording handler is put back right
    // after.
    const MessageBoxHandler recorder = SetMessageBoxHandler(nullptr);
    QTimer::singleShot(0, [&] { parent.Destroy(); });
    EXPECT_EQ(parent.MessageBox("Disconnected.", "", MB_ICONINFORMATION), IDOK);
    SetMessageBoxHandler(recorder);
    SetModalDriver(previous);
}

TEST(Dialog, TemplatePlacesControlsInDialogUnitsOfItsFont) {
    Harness harness;
    TDialog dialog(nullptr, ids::PackageSettings::Template);
    ASSERT_TRUE(dialog.Create());
    const QFontMetrics fm(dialog.Widget()->font());
    // The advance of the 52 letters divided by 26 is twice the average width, then halved with
    // rounding: an advance of 364 gives 14, and (14 + 1) / 2 = 7.
    const int baseX = (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    const int baseY = fm.height();
    // Converts dialog units to pixels, rounded to the nearest. Horizontal units are quarters of
    // baseX and vertical ones eighths of baseY, so 133 units at a baseX of 7 give (1862 + 4) / 8 =
    // 233.
    auto px = [](int units, int base, int per) { return (2 * units * base + per) / (2 * per); };
    struct Case {
        int id, x, y, cx, cy;
    };
    for (const Case c : {Case{IDOK, 133, 14, 32, 12}, Case{PackageSettings::Enabled, 6, 15, 58, 54},
                         Case{PackageSettings::Sizes, 106, 68, 21, 31}}) {
        const QRect r = dialog.Control(c.id)->geometry();
        EXPECT_EQ(r, QRect(px(c.x, baseX, 4), px(c.y, baseY, 8), px(c.cx, baseX, 4), px(c.cy, baseY, 8))) << c.id;
    }
    // The dialog's own size follows the same conversion, 170 by 104 units.
    EXPECT_EQ(dialog.Widget()->size(), QSize(px(170, baseX, 4), px(104, baseY, 8)));
    dialog.CloseWindow(IDCANCEL);
}

// Templates were drawn for a narrower font: at the desktop's font every text still shows whole,
// and nothing sticks out of its dialog.
TEST(Dialog, EveryTemplateTextFitsItsControlAtTheDesktopFont) {
    Harness harness;
    for (const auto& [name, resource] : BuiltInResources().dialogs) {
        TDialog dialog(nullptr, name);
        ASSERT_TRUE(dialog.Create()) << name;
        const QFontMetrics fm(dialog.Widget()->font());
        // Only direct children of the dialog are checked.
        for (const QWidget* control : dialog.Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QString text;
            int needed = 0;
            // Check boxes and radios need their size hint, which includes the box or circle. Push
            // buttons need their text without the & marker. Labels are measured only when shorter
            // than two lines. Any other control needs 0 and meets only the right-edge check.
            if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
                text = qobject_cast<const QAbstractButton*>(control)->text();
                needed = control->sizeHint().width();
            } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
                text = button->text();
                needed = fm.horizontalAdvance(QString(text).remove('&'));
            } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
                text = label->text();
                if (control->height() < 2 * fm.height()) needed = fm.horizontalAdvance(text);
            }
            EXPECT_LE(needed, control->width()) << name << " \"" << text.toStdString() << "\"";
            EXPECT_LE(control->geometry().right(), dialog.Widget()->width()) << name << " \"" << text.toStdString() << "\"";
        }
        // The caption fits a title bar in bold beside three buttons, without trailing blanks,
        // while GetWindowText still gives it as the template has it.
        const QString title = dialog.Widget()->windowTitle();
        EXPECT_FALSE(title.endsWith(' ')) << name;
        EXPECT_EQ(dialog.GetTitle(), resource.caption) << name;
        QFont bold = dialog.Widget()->font();
        bold.setBold(true);
        const QFontMetrics titleMetrics(bold);
        // Three line heights stand for the title bar's three buttons beside the bold caption.
        EXPECT_GE(dialog.Widget()->width(), titleMetrics.horizontalAdvance(title) + 3 * titleMetrics.height())
            << name << " \"" << title.toStdString() << "\"";
        dialog.CloseWindow(IDCANCEL);
    }
}

}  // namespace
}  // namespace lampstep
