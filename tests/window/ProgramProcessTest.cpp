// The real program, started as a user's session starts it, and ended by the session: the
// window's state must be saved as at File Exit.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/PackageWriter.h"
#include "engine/Settings.h"
#include "platform/profile/Profile.h"
#include "tests/tools/passage/ScratchSword.h"

namespace lampstep {
namespace {

namespace fs = std::filesystem;

// Polls until done() or a generous bound; returns done(). The bound only stops a broken run.
bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return done();
}

class PrivateBus {
public:
    PrivateBus() {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (daemon_.waitForStarted() && daemon_.waitForReadyRead(20000)) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateBus() {
        daemon_.terminate();
        daemon_.waitForFinished();
    }
    const QString& Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

// A user with one package in the package folder, whose settings place the window at 12,34,
// 400 by 300.
class ProgramProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        fs::create_directories(config_ / "lampstep");
        fs::create_directories(packages_);
        PackageImage image;
        image.Titles.push_back({"Verse", {}});
        image.Description = "Verses";
        for (auto& day : image.Days) day = {"A text for the day"};
        ASSERT_TRUE(WritePackageFile(packages_ / "VERSE.LSP", image));
        ASSERT_FALSE(bus_.Address().isEmpty());
    }

    // Starts the program as a session would, waits for the day, then ends it with SIGTERM.
    void RunUntilTerminated(const QStringList& arguments) {
        // The text output tells the test that the day has been loaded.
        fs::remove(packages_ / "LAMPSTEP.TXT");
        WritePrivateProfileString(kSettingsSection, "SaveFile", "1", ini_);
        WritePrivateProfileString(kSettingsSection, "x", "12", ini_);
        WritePrivateProfileString(kSettingsSection, "y", "34", ini_);
        WritePrivateProfileString(kSettingsSection, "cx", "400", ini_);
        WritePrivateProfileString(kSettingsSection, "cy", "300", ini_);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(config_.string()));
        env.insert("XDG_DATA_HOME", QString::fromStdString(dataHome_.string()));
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus_.Address());
        program.setProcessEnvironment(env);
        // Started elsewhere, as from a desktop menu: it runs in its package folder.
        program.setWorkingDirectory(QString::fromStdString(root_.string()));
        program.start(LAMPSTEP_PROGRAM, arguments);
        ASSERT_TRUE(program.waitForStarted());
        const auto loaded = [&] { return fs::exists(packages_ / "LAMPSTEP.TXT"); };
        WaitUntil([&] { return loaded() || program.waitForFinished(0); });
        ASSERT_TRUE(loaded()) << program.readAllStandardError().toStdString();

        program.terminate();  // SIGTERM
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    std::string Key(const char* name) const {
        return GetPrivateProfileString(kSettingsSection, name, "<missing>", 64, ini_);
    }
    // x, y, cx and cy as saved.
    std::vector<std::string> Placement() const { return {Key("x"), Key("y"), Key("cx"), Key("cy")}; }
    const std::vector<std::string> kPlacedAt = {"12", "34", "400", "300"};

    QTemporaryDir dir_;
    const fs::path root_ = dir_.path().toStdString();
    const fs::path config_ = root_ / "config";
    const fs::path dataHome_ = root_ / "data";
    const fs::path packages_ = dataHome_ / "lampstep";
    const fs::path ini_ = config_ / "lampstep" / kSettingsFile;
    PrivateBus bus_;
};

TEST_F(ProgramProcess, SigtermSavesTheWindowStateAsExitDoes) {
    RunUntilTerminated({});
    EXPECT_EQ(Placement(), kPlacedAt);
    EXPECT_EQ(Key("HideMenu"), "0");
    EXPECT_NE(Key("LastStartup"), "<missing>");
    EXPECT_FALSE(Key("LastStartup").empty());
}

// The program reads no arguments, and the toolkit must not read them either: its options would
// override the saved placement (which is then saved) or the display the session gave.
TEST_F(ProgramProcess, TheToolkitsOwnOptionsAreIgnored) {
    const QStringList cases[] = {
        {"-qwindowgeometry", "200x150+5+5"},
        {"-platform", "no-such-platform"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        RunUntilTerminated(arguments);
        EXPECT_EQ(Placement(), kPlacedAt);
    }
}

// --help and --version are answered before anything else: without a display (the toolkit
// would abort) and without making the package folder or any other file.
TEST(CommandLine, HelpAndVersionAnswerWithoutADisplayOrAnyFile) {
    const std::string version = "lampstep " LAMPSTEP_VERSION "\n";
    const struct Case {
        QStringList arguments;
        std::string start;
    } cases[] = {
        {{"--help"}, "Usage: lampstep [--help | --version]\n"},
        {{"--version"}, version},
        {{"--no-such-option", "--version"}, version},
        {{"--help", "--version"}, "Usage: lampstep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(name);
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        program.start(LAMPSTEP_PROGRAM, c.arguments);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const std::string out = program.readAllStandardOutput().toStdString();
        EXPECT_EQ(out.substr(0, c.start.size()), c.start);
        if (c.start == version) {
            EXPECT_EQ(out, version);
        }
        EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

// A new user: no settings and no package folder, in a scratch home, the program started from
// elsewhere as from a desktop menu. PATH is the folder given, or the session's own.
class FirstStartRun {
public:
    // `home`: the scratch home of an earlier run, for a second start; `awaited`: the key whose
    // arrival in the settings says the start has written them.
    explicit FirstStartRun(const fs::path& path = {}, const fs::path& home = {}, const char* awaited = "cy")
        : root_(home.empty() ? fs::path(dir_.path().toStdString()) : home), awaited_(awaited) {
        if (!dir_.isValid() || bus_.Address().isEmpty()) return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((root_ / "config").string()));
        env.insert("XDG_DATA_HOME", QString::fromStdString((root_ / "data").string()));
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus_.Address());
        if (!path.empty()) env.insert("PATH", QString::fromStdString(path.string()));
        program_.setProcessEnvironment(env);
        program_.setWorkingDirectory(QString::fromStdString(root_.string()));
        program_.start(LAMPSTEP_PROGRAM, {});
        if (!program_.waitForStarted()) return;
        // The first file appears whole, so one of its keys tells that it is there.
        WaitUntil([&] { return Written() || program_.waitForFinished(0); });
    }
    ~FirstStartRun() { End(); }

    bool Written() const { return Key(awaited_) != "<missing>"; }
    const fs::path& Home() const { return root_; }
    std::string Errors() { return program_.readAllStandardError().toStdString(); }
    std::string Key(const char* name) const {
        return GetPrivateProfileString(kSettingsSection, name, "<missing>", 64, ini_);
    }
    const fs::path& Packages() const { return packages_; }
    // SIGTERM, as the session's end sends it; the exit code.
    int End() {
        if (program_.state() == QProcess::NotRunning) return program_.exitCode();
        program_.terminate();
        if (!program_.waitForFinished(30000)) return -1;
        return program_.exitCode();
    }

private:
    QTemporaryDir dir_;
    const fs::path root_;
    const char* awaited_;
    const fs::path packages_ = root_ / "data" / "lampstep";
    const fs::path ini_ = root_ / "config" / "lampstep" / kSettingsFile;
    PrivateBus bus_;
    QProcess program_;
};

// The program makes the package folder from the bundled packages, writes a first LAMPSTEP.INI
// that opens a small window near the top right, and saves that window's place at its end like
// any other.
TEST(FirstStart, FillsThePackageFolderAndOpensASmallWindow) {
    FirstStartRun run;
    ASSERT_TRUE(run.Written()) << run.Errors();
    const std::vector<std::string> first = {run.Key("x"), run.Key("y"), run.Key("cx"), run.Key("cy")};
    EXPECT_EQ(run.Key("y"), "48");
    EXPECT_EQ(run.Key("cx"), "480");
    EXPECT_EQ(run.Key("EveryStartup"), "<missing>") << "the first file keeps the default";
    // No font keys: the packages are drawn in the desktop's font at its own size.
    EXPECT_EQ(run.Key("verses.lsp_fontsize"), "<missing>");
    EXPECT_EQ(run.Key("webverse.lsp_fontsize"), "<missing>");
    for (const char* bundled : {"VERSES.LSP", "PLAN.LSP", "QUIZ.LSP", "WEBVERSE.OFF", "PLANYEAR.LSR"})
        EXPECT_TRUE(fs::is_regular_file(run.Packages() / bundled)) << bundled;

    EXPECT_EQ(run.End(), 0);
    EXPECT_EQ((std::vector<std::string>{run.Key("x"), run.Key("y"), run.Key("cx"), run.Key("cy")}), first);
    EXPECT_NE(run.Key("LastStartup"), "<missing>");
}

// A first start that could not fill the package folder (here a file stands in its place, as a
// full disk would stop it) says why on its standard error and still writes its settings; a later
// start fills the folder.
TEST(FirstStart, IsFinishedWhenThePackagesCanBeCopied) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const fs::path root = home.path().toStdString();
    const fs::path packages = root / "data" / "lampstep";
    fs::create_directories(packages.parent_path());
    std::ofstream(packages) << "in the way";
    // The program then reads the folder it was started in: a package there spares it the box
    // that says there is none.
    PackageImage image;
    image.Titles.push_back({"Verse", {}});
    for (auto& day : image.Days) day = {"A text for the day"};
    ASSERT_TRUE(WritePackageFile(root / "VERSE.LSP", image));
    {
        FirstStartRun run({}, root);
        ASSERT_TRUE(run.Written()) << run.Errors();
        EXPECT_EQ(run.Key("verses.lsp_fontsize"), "<missing>");
        EXPECT_EQ(run.End(), 0);
        EXPECT_NE(run.Errors().find("lampstep: cannot make the package folder " + packages.string() +
                                    ": it is there but is not a folder"),
                  std::string::npos);
    }
    fs::remove(packages);
    // The start that fills the folder has nothing more to write: packages without font keys are
    // drawn in the desktop's font at its size.
    FirstStartRun run({}, root);
    WaitUntil([&] { return fs::is_regular_file(packages / "VERSES.LSP"); });
    run.End();  // perhaps before its window is up: the folder is what counts here
    EXPECT_TRUE(fs::is_regular_file(packages / "VERSES.LSP"));
    EXPECT_EQ(run.Key("verses.lsp_fontsize"), "<missing>");
}

// Where lampstep-passage is installed and the SWORD library has Bible modules, the first start
// names it as the concordance, with the KJV when there is one, so that Links works at once.
TEST(FirstStart, NamesLampstepPassageWhenItHasTranslations) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const fs::path installed = fs::path(bin.path().toStdString()) / "installed";
    const fs::path bare = fs::path(bin.path().toStdString()) / "bare";
    fs::create_directories(installed);
    fs::create_directories(bare);
    fs::create_symlink(LAMPSTEP_PASSAGE, installed / "lampstep-passage");
    struct Case {
        std::vector<std::string> modules;
        fs::path path;
        const char* server;
        const char* translation;
    };
    const Case cases[] = {
        {{"WEB", "KJV"}, installed, "lampstep-passage", "KJV"},
        {{"WEB"}, installed, "lampstep-passage", "WEB"},
        {{}, installed, "<missing>", "<missing>"},    // no Bible to show
        {{"KJV"}, bare, "<missing>", "<missing>"},    // not installed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.filename().string() + " with " + std::to_string(c.modules.size()) + " module(s)");
        testing::ScratchSword sword(c.modules);
        ASSERT_EQ(sword.Problem(), "");
        FirstStartRun run(c.path);
        ASSERT_TRUE(run.Written()) << run.Errors();
        // The answer comes while the window shows.
        if (std::string(c.server) != "<missing>") WaitUntil([&] { return run.Key("ConcordanceServer") != "<missing>"; });
        EXPECT_EQ(run.Key("ConcordanceServer"), c.server);
        EXPECT_EQ(run.Key("ConcordanceTranslation"), c.translation);
    }
}

// The first window does not wait for lampstep-passage, which may take seconds to start: the
// first settings, the window's placement among them, are written before it answers, and its
// answer is written when it comes.
TEST(FirstStart, ShowsTheWindowWithoutWaitingForLampstepPassage) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const fs::path folder = bin.path().toStdString();
    const fs::path release = folder / "release";
    {
        std::ofstream script(folder / "lampstep-passage");
        script << "#!/bin/sh\nwhile [ ! -e '" << release.string() << "' ]; do sleep 0.01; done\necho KJV\n";
    }
    fs::permissions(folder / "lampstep-passage", fs::perms::owner_all);
    FirstStartRun run(folder.string() + ":/usr/bin:/bin");
    ASSERT_TRUE(run.Written()) << run.Errors();
    EXPECT_EQ(run.Key("ConcordanceServer"), "<missing>") << "not answered yet";
    std::ofstream(release) << "";
    EXPECT_TRUE(WaitUntil([&] { return run.Key("ConcordanceServer") != "<missing>"; }));
    EXPECT_EQ(run.Key("ConcordanceServer"), "lampstep-passage");
    EXPECT_EQ(run.Key("ConcordanceTranslation"), "KJV");
    EXPECT_EQ(run.End(), 0);
}

}  // namespace
}  // namespace lampstep
