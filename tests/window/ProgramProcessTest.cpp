// The real program, started as a user's session starts it, and ended by the session: the
// window's state must be saved as at File Exit.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/PackageWriter.h"
#include "engine/Settings.h"
#include "platform/profile/Profile.h"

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

// A new user: no settings and no package folder. The program makes the folder from the bundled
// packages, writes a first LAMPSTEP.INI that opens a small window near the top right, and saves
// that window's place at its end like any other.
TEST(FirstStart, FillsThePackageFolderAndOpensASmallWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path packages = root / "data" / "lampstep";
    const fs::path ini = root / "config" / "lampstep" / kSettingsFile;
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
    env.insert("XDG_DATA_HOME", QString::fromStdString((root / "data").string()));
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QString::fromStdString(root.string()));
    program.start(LAMPSTEP_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted());
    const auto key = [&](const char* name) { return GetPrivateProfileString(kSettingsSection, name, "<missing>", 64, ini); };
    // cy is the first file's last key.
    const auto written = [&] { return key("cy") != "<missing>"; };
    WaitUntil([&] { return written() || program.waitForFinished(0); });
    ASSERT_TRUE(written()) << program.readAllStandardError().toStdString();
    const std::vector<std::string> first = {key("x"), key("y"), key("cx"), key("cy")};
    EXPECT_EQ(key("y"), "48");
    EXPECT_EQ(key("cx"), "480");
    EXPECT_EQ(key("EveryStartup"), "<missing>") << "the first file keeps the default";
    for (const char* bundled : {"VERSES.LSP", "PLAN.LSP", "QUIZ.LSP", "WEBVERSE.OFF", "PLANYEAR.LSR"})
        EXPECT_TRUE(fs::is_regular_file(packages / bundled)) << bundled;

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ((std::vector<std::string>{key("x"), key("y"), key("cx"), key("cy")}), first);
    EXPECT_NE(key("LastStartup"), "<missing>");
}

}  // namespace
}  // namespace lampstep
