// lampstep-passage: a concordance for Lampstep's Links, backed by the SWORD library. See kUsage.
#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/Codepage.h"
#include "engine/Settings.h"
#include "platform/dde/DdeServer.h"
#include "platform/profile/Profile.h"
#include "platform/system/TerminationSignals.h"
#include "tools/lampstep-passage/PassageBusObject.h"
#include "tools/lampstep-passage/PassageServer.h"
#include "tools/lampstep-passage/PassageWindow.h"
#include "tools/lampstep-passage/SwordBible.h"
#include "tools/lampstep-passage/TranslationCatalog.h"
#include "tools/lampstep-passage/XiphosOutlet.h"

namespace {

const char* const kUsage =
    "Usage: lampstep-passage [--xiphos]\n"
    "       lampstep-passage --translations\n"
    "Serves the DDE service lampstep-passage on the session bus as a concordance program that\n"
    "speaks the Parsons Technology protocol, with the Bible modules of the SWORD library: Lampstep's\n"
    "Links open the day's passages in its window.\n"
    "\n"
    "  --xiphos        show each passage in a running Xiphos instead (its first verse); the\n"
    "                  same as Xiphos=1 in section [Passage] of ~/.config/lampstep/LAMPSTEP.INI\n"
    "  --translations  print the translations it offers, as it lists them to Lampstep, and end\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "It ends when its window is closed, or on SIGTERM.\n";

// The translation the user chose in Lampstep, which a cut translation list must keep.
std::string SavedTranslation() {
    using namespace lampstep;
    // This is read afresh on each call, with an empty default when the key is missing. ListText
    // passes over a name it does not know.
    return GetPrivateProfileString(kSettingsSection, kKeyConcordanceTranslation, "", kTranslationMax + 1, kSettingsFile);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lampstep;
    // The setting is read before the options, so --xiphos can turn forwarding on but never off.
    bool xiphos = GetPrivateProfileInt(kPassageSection, kKeyXiphos, 0, kSettingsFile) != 0;
    // --help, --version and --translations end the program at once, whatever follows them. Any
    // other option except --xiphos ends it with status 2.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("lampstep-passage %s\n", LAMPSTEP_VERSION);
            return 0;
        }
        if (arg == "--translations") {
            // Builds the catalog as the service does, without starting the toolkit. The list is
            // converted to UTF-8 because ListText gives Windows-1252.
            const SwordBible bible;
            const std::string list = TranslationCatalog(bible.Modules()).ListText({SavedTranslation()});
            std::printf("%s\n", CodepageToUtf8(Codepage::kWindows1252, list).c_str());
            return 0;
        }
        if (arg != "--xiphos") {
            std::fprintf(stderr, "lampstep-passage: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
        xiphos = true;
    }

    // SIGTERM, SIGINT and SIGHUP end the event loop, so that the program leaves the bus in order.
    const int terminationFd = CatchTerminationSignals();
    // QApplication keeps a reference to its argument count and may take the options it knows out
    // of argv. A count of 1 lets it see only argv[0].
    int qtArgc = 1;  // the toolkit gets the program's name, never the user's arguments
    QApplication app(qtArgc, argv);
    // Docks find the passage window's name and icon in a desktop entry of its own.
    QGuiApplication::setDesktopFileName(QStringLiteral(LAMPSTEP_APP_ID ".passage"));
    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (terminationFd >= 0) {
        signalNotifier = std::make_unique<QSocketNotifier>(terminationFd, QSocketNotifier::Read);
        // The loop quits only when TakeTerminationSignal reports a signal; a wakeup that yields 0
        // is ignored.
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, &app, [] {
            if (TakeTerminationSignal() != 0) QApplication::quit();
        });
    }

    const SwordBible bible;
    const TranslationCatalog catalog(bible.Modules());
    PassageWindow window;
    // This is declared after window, so it is destroyed before the window it falls back to, as
    // XiphosOutlet requires.
    std::unique_ptr<XiphosOutlet> forwarder;
    if (xiphos) forwarder = std::make_unique<XiphosOutlet>(QDBusConnection::sessionBus(), window);
    // The cast gives both branches of ?: the common type PassageOutlet&.
    PassageOutlet& outlet = forwarder ? static_cast<PassageOutlet&>(*forwarder) : window;
    // The handler and server are declared after everything they are given, so they are destroyed
    // first. SavedTranslation goes in as a function, not as its value.
    PassageServer handler(bible, catalog, outlet, LAMPSTEP_VERSION, SavedTranslation);
    DdeServer server(kPassageService, handler);
    // If Start fails, the program ends with status 1 before the bus object is registered or the
    // loop runs.
    if (const Result<void> started = server.Start(); !started) {
        std::fprintf(stderr, "lampstep-passage: %s\n", started.Error().Message().c_str());
        return 1;
    }
    PassageBusObject busObject(window);
    // Only the slots marked scriptable are exported, on the server's own connection.
    server.Connection().registerObject(QString::fromLatin1(kPassageObjectPath), &busObject,
                                       QDBusConnection::ExportScriptableSlots);
    std::printf("lampstep-passage: serving %s with %zu Bible module(s)%s\n", server.BusName().c_str(),
                catalog.Offered().size(), xiphos ? ", passages to Xiphos" : "");
    // Flushed so that the line is seen at once when stdout is a pipe, before exec blocks.
    std::fflush(stdout);
    return app.exec();
}
