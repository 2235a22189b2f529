// The real program, started as a user's session starts it, and ended by the session: the
// window's state must be saved as at File Exit.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <thread>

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

TEST(ProgramProcess, SigtermSavesTheWindowStateAsExitDoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path config = root / "config";
    const fs::path packages = root / "packages";
    fs::create_directories(config / "lampstep");
    fs::create_directories(packages);
    const fs::path ini = config / "lampstep" / kSettingsFile;

    PackageImage image;
    image.Titles.push_back({"Verse", {}});
    image.Description = "Verses";
    for (auto& day : image.Days) day = {"A text for the day"};
    ASSERT_TRUE(WritePackageFile(packages / "VERSE.LSP", image));
    // The text output tells the test that the day has been loaded.
    WritePrivateProfileString(kSettingsSection, "SaveFile", "1", ini);
    WritePrivateProfileString(kSettingsSection, "x", "12", ini);
    WritePrivateProfileString(kSettingsSection, "y", "34", ini);
    WritePrivateProfileString(kSettingsSection, "cx", "400", ini);
    WritePrivateProfileString(kSettingsSection, "cy", "300", ini);

    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
    env.insert("XDG_DATA_HOME", QString::fromStdString((root / "data").string()));
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QString::fromStdString(packages.string()));
    program.start(LAMPSTEP_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(packages / "LAMPSTEP.TXT"); }));

    program.terminate();  // SIGTERM
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    const auto key = [&](const char* name) {
        return GetPrivateProfileString(kSettingsSection, name, "<missing>", 64, ini);
    };
    EXPECT_EQ(key("x"), "12");
    EXPECT_EQ(key("y"), "34");
    EXPECT_EQ(key("cx"), "400");
    EXPECT_EQ(key("cy"), "300");
    EXPECT_EQ(key("HideMenu"), "0");
    EXPECT_NE(key("LastStartup"), "<missing>");
    EXPECT_FALSE(key("LastStartup").empty());
}

}  // namespace
}  // namespace lampstep
