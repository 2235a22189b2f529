#include "platform/Application.h"

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>

#include "platform/FrameworkInternal.h"
#include "platform/Window.h"
#include "platform/system/TerminationSignals.h"
#include "platform/system/Waits.h"

namespace lampstep {

namespace {

// The toolkit's arguments: the program name alone. They must outlive the QApplication.
int g_argc = 1;
char g_defaultName[] = "lampstep";
char* g_argv[] = {g_defaultName, nullptr};

}  // namespace

struct TApplication::Impl {
    std::unique_ptr<QApplication> ownApp;
    QEventLoop* loop = nullptr;  // while Run's loop runs
    std::unique_ptr<QSocketNotifier> signalNotifier;
    bool mainGone = false;
    bool closeHeld = false;  // a signal came during a wait
};

TApplication::TApplication(std::string_view name, int argc, char** argv)
    : name_(name), impl_(std::make_unique<Impl>()) {
    if (!QApplication::instance()) {
        // The program reads no arguments, and the toolkit gets none of the user's either: its
        // own options (-qwindowgeometry, -platform, ...) would override the window's placement
        // and the session's display.
        if (argc > 0 && argv && argv[0]) g_argv[0] = argv[0];
        impl_->ownApp = std::make_unique<QApplication>(g_argc, g_argv);
    }
    // The main window's end, not the last window's, ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::SetDesktopEntry(std::string_view id) {
    QGuiApplication::setDesktopFileName(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())));
}

TApplication::~TApplication() {
    mainWindow_.reset();
    impl_->signalNotifier.reset();
}

void TApplication::SetMainWindow(std::unique_ptr<TWindow> window) {
    mainWindow_ = std::move(window);
    impl_->mainGone = false;
    if (mainWindow_) {
        SetDestroyedCallback(*mainWindow_, [this] {
            impl_->mainGone = true;
            if (impl_->loop) impl_->loop->exit(0);
        });
    }
}

void TApplication::InitInstance() {
    InitMainWindow();
    if (mainWindow_ && mainWindow_->Create()) mainWindow_->Show(nCmdShow);
}

int TApplication::Run() {
    InitInstance();
    int status = 0;
    if (mainWindow_ && mainWindow_->IsWindow() && !impl_->mainGone) {
        QEventLoop loop;
        impl_->loop = &loop;
        status = loop.exec();
        impl_->loop = nullptr;
    }
    return TermInstance(status);
}

// A command may wait several times in a row: the close is tried from the event loop after each
// wait, and held again for as long as one is running.
void TApplication::CloseMainWindowWhenIdle() {
    AfterWaits([this] {
        QMetaObject::invokeMethod(
            impl_->signalNotifier.get(),
            [this] {
                if (Waiting()) {
                    CloseMainWindowWhenIdle();
                    return;
                }
                impl_->closeHeld = false;
                if (mainWindow_ && mainWindow_->IsWindow()) mainWindow_->SendMessage(WM_CLOSE);
            },
            Qt::QueuedConnection);
    });
}

void TApplication::CloseMainWindowOnSignals() {
    if (impl_->signalNotifier) return;
    const int fd = CatchTerminationSignals();
    if (fd < 0) return;
    impl_->signalNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(impl_->signalNotifier.get(), &QSocketNotifier::activated, [this] {
        const int signal = TakeTerminationSignal();
        // The normal way: as if the user closed the main window. During a wait a command is
        // still running: the close comes once it is over, as the user's own would.
        if (mainWindow_ && mainWindow_->IsWindow() && Waiting()) {
            if (!impl_->closeHeld) {
                impl_->closeHeld = true;
                CloseMainWindowWhenIdle();
            }
            return;
        }
        if (mainWindow_ && mainWindow_->IsWindow()) {
            mainWindow_->SendMessage(WM_CLOSE);
            return;
        }
        // Nothing to close yet (a box before the window exists) or any more: the signal
        // takes its ordinary course, so that the program can always be ended.
        EndBySignal(signal);
    });
}

}  // namespace lampstep
