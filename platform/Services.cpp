/*
 * Carries out, over Qt, the Windows services the program calls besides windows themselves: a
 * posted-message counter and drain loop, timers, screen metrics, system colours, the clipboard,
 * the trash and help. Timers live in one process-wide table keyed by window and id; each entry
 * runs on its own QTimer, or in manual mode waits for AdvanceTimers to move a virtual clock, which
 * fires due timers in time order and drains the event queue after each. The clipboard keeps
 * Windows' open, empty, set, close order in a small state record. The trash mover and the help URL
 * opener can be replaced by callables, which then take the place of the Qt path.
 */
#include "platform/Services.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/FrameworkInternal.h"
#include "platform/Hooks.h"
#include "platform/WidgetsInternal.h"
#include "platform/Window.h"
#include "platform/system/DosDirectory.h"
#include "platform/system/Folders.h"

namespace lampstep {

// ---- posted messages ----

namespace {
// Messages posted but not yet started; PostMessage raises it, and lowers it as each one starts or
// is dropped.
int g_pendingPosted = 0;
}

void NotePostedMessage(int delta) { g_pendingPosted += delta; }
int PendingPostedMessages() { return g_pendingPosted; }

// Runs posted events, deferred deletes and all other events in rounds until no posted message is
// counted as pending.
void ProcessPendingMessages() {
    // A handler that posts forever would never let this end; a generous bound stops it.
    for (int round = 0; round < 100000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (g_pendingPosted <= 0) break;
    }
    // One last pass, so that widgets given to deleteLater during the final round are gone on
    // return.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- timers ----

namespace {

// A timer may be killed from its own WM_TIMER, inside the QTimer's signal: it stops at once and
// goes once control is back in the event loop.
struct RetireTimer {
    void operator()(QTimer* timer) const {
        timer->stop();
        // Dropping the connection removes the lambda that sends WM_TIMER, so a later timeout
        // cannot reach a window whose timer was killed.
        QObject::disconnect(timer, nullptr, nullptr, nullptr);
        // Without an application there is no event loop to run deleteLater, so the timer is
        // deleted at once.
        if (QCoreApplication::instance()) timer->deleteLater();
        else std::default_delete<QTimer>{}(timer);
    }
};

// One timer, identified by window and id together. An entry with no QTimer is driven by due
// through AdvanceTimers; one with a QTimer fires by itself.
struct TimerEntry {
    TWindow* window;
    UINT id;
    UINT elapse;
    std::uint64_t due;  // manual mode
    std::unique_ptr<QTimer, RetireTimer> timer;  // real mode
};

// now is the virtual clock in milliseconds, moved only by AdvanceTimers; capacity caps the number
// of entries, and SetTimer returns 0 for a new timer beyond it.
struct Timers {
    std::vector<std::unique_ptr<TimerEntry>> entries;
    bool manual = false;
    std::uint64_t now = 0;
    int capacity = std::numeric_limits<int>::max();
};

Timers& TimerState() {
    static Timers timers;
    return timers;
}

void Fire(TWindow* window, UINT id) {
    // The window may have been destroyed since the timer was set; then nothing is sent.
    if (window && window->IsWindow()) window->SendMessage(WM_TIMER, static_cast<WPARAM>(id), 0);
}

}  // namespace

UINT SetTimer(TWindow* window, UINT timerId, UINT elapseMs) {
    if (!window || !window->IsWindow() || timerId == 0) return 0;
    Timers& t = TimerState();
    TimerEntry* entry = nullptr;
    // Looks up the entry for this window and id, so setting it again restarts it with the new
    // period instead of adding a second entry; the capacity check applies only to new entries.
    for (auto& e : t.entries)
        if (e->window == window && e->id == timerId) entry = e.get();
    if (!entry) {
        if (static_cast<int>(t.entries.size()) >= t.capacity) return 0;
        t.entries.push_back(std::make_unique<TimerEntry>(TimerEntry{window, timerId, elapseMs, 0, nullptr}));
        entry = t.entries.back().get();
    }
    // A period of 0 becomes 1 ms, so that AdvanceTimers always moves forward and cannot keep
    // firing at one instant.
    entry->elapse = std::max<UINT>(elapseMs, 1);
    // In manual mode this is the next firing time: now 1000 and elapse 250 give 1250.
    entry->due = t.now + entry->elapse;
    if (t.manual) {
        entry->timer.reset();
    } else {
        if (!entry->timer) {
            // Owned through RetireTimer, so dropping the entry stops the QTimer and disposes of
            // it.
            entry->timer.reset(std::make_unique<QTimer>().release());
            QObject::connect(entry->timer.get(), &QTimer::timeout, [window, timerId] { Fire(window, timerId); });
        }
        // QTimer takes an int period, so larger values are capped at the int maximum.
        entry->timer->start(static_cast<int>(std::min<UINT>(entry->elapse, std::numeric_limits<int>::max())));
    }
    return timerId;
}

bool KillTimer(TWindow* window, UINT timerId) {
    auto& entries = TimerState().entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)->window == window && (*it)->id == timerId) {
            // Erasing the entry destroys its QTimer through RetireTimer, which is what stops it;
            // this may happen inside the timer's own timeout. An unknown window and id return
            // false.
            entries.erase(it);
            return true;
        }
    }
    return false;
}

void KillAllTimers(TWindow* window) {
    auto& entries = TimerState().entries;
    std::erase_if(entries, [window](const auto& e) { return e->window == window; });
}

void SetManualTimers(bool manual) {
    Timers& t = TimerState();
    // Switching to manual drops every QTimer and restarts each period from the virtual now;
    // switching back makes no QTimers, so existing entries fire only through AdvanceTimers until
    // SetTimer is called for them again.
    t.manual = manual;
    for (auto& e : t.entries) {
        if (manual) {
            e->timer.reset();
            e->due = t.now + e->elapse;
        }
    }
}

void AdvanceTimers(unsigned milliseconds) {
    Timers& t = TimerState();
    // Fires each timer as often as its period fits in the advance: from now 0, with elapse 100 and
    // due 100, an advance of 250 fires at 100 and 200 and leaves due at 300.
    const std::uint64_t end = t.now + milliseconds;
    for (;;) {
        // The next timer due by the end, earliest first (ties in the order they were set).
        TimerEntry* next = nullptr;
        // The table is searched afresh each round because a WM_TIMER handler may set, restart or
        // kill timers; the strict < keeps the earlier-set of equal due times.
        for (auto& e : t.entries)
            if (!e->timer && e->due <= end && (!next || e->due < next->due)) next = e.get();
        if (!next) break;
        // now moves to the firing time before the message, so a timer set inside the handler
        // counts from then.
        t.now = next->due;
        next->due += next->elapse;
        Fire(next->window, next->id);
        ProcessPendingMessages();
    }
    // The clock ends at the full advance even when the last firing was earlier.
    t.now = end;
}

// A negative capacity counts as 0, which makes every new SetTimer fail.
void SetTimerCapacity(int capacity) { TimerState().capacity = capacity < 0 ? 0 : capacity; }

int ActiveTimerCount() { return static_cast<int>(TimerState().entries.size()); }

// ---- screen ----

int GetSystemMetrics(int index) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen every metric is 0.
    if (!screen) return 0;
    const QSize size = screen->geometry().size();
    if (index == SM_CXSCREEN) return size.width();
    if (index == SM_CYSCREEN) return size.height();
    const QSize room = screen->availableGeometry().size();
    const int titleBar = QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
    if (index == SM_CXFULLSCREEN) return room.width();
    // The title bar height comes off the height only, since SM_CYFULLSCREEN measures a client
    // area: 1040 pixels of room and a 30-pixel title bar give 1010; no style gives a title bar of
    // 0.
    if (index == SM_CYFULLSCREEN) return std::max(0, room.height() - titleBar);
    return 0;
}

COLORREF GetSysColor(int index) {
    const QPalette palette = QGuiApplication::palette();
    QColor colour(Qt::black);
    if (index == COLOR_WINDOW) colour = palette.color(QPalette::Active, QPalette::Base);
    if (index == COLOR_WINDOWTEXT) colour = palette.color(QPalette::Active, QPalette::Text);
    // Indexes not handled stay black; the alpha channel is dropped.
    return RGB(colour.red(), colour.green(), colour.blue());
}

// ---- clipboard ----

namespace {
// available lets the clipboard be made to refuse opening; open allows one open at a time; emptied
// records whether EmptyClipboard ran since the last open.
struct ClipboardState {
    bool available = true;
    bool open = false;
    bool emptied = false;
};
ClipboardState& Clip() {
    static ClipboardState state;
    return state;
}
}  // namespace

void SetClipboardAvailable(bool available) { Clip().available = available; }

bool OpenClipboard(TWindow* /*owner*/) {
    ClipboardState& c = Clip();
    // A second OpenClipboard before CloseClipboard fails, as does one when Qt has no clipboard.
    if (!c.available || c.open || !QGuiApplication::clipboard()) return false;
    c.open = true;
    c.emptied = false;
    return true;
}

bool EmptyClipboard() {
    ClipboardState& c = Clip();
    if (!c.open) return false;
    QGuiApplication::clipboard()->clear();
    c.emptied = true;
    return true;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL block) {
    ClipboardState& c = Clip();
    // Only CF_TEXT is handled; other formats and a null block return 0 and leave the block with
    // the caller.
    if (!c.open || format != CF_TEXT || block == 0) return 0;
    const std::uint32_t size = GlobalSize(block);
    const char* data = static_cast<const char*>(GlobalLock(block));
    if (!data) return 0;
    // The text ends at its NUL, or at the block's end when it has none.
    const std::size_t length = strnlen(data, size);
    const std::string text(data, length);
    GlobalUnlock(block);
    QGuiApplication::clipboard()->setText(ToQt(text));
    // Freed here on success: the caller must not free or use the block again, though its handle
    // comes back as the success value.
    GlobalFree(block);
    return block;
}

bool CloseClipboard() {
    ClipboardState& c = Clip();
    if (!c.open) return false;
    c.open = false;
    return true;
}

// ---- trash ----

namespace {
TrashMover& Mover() {
    static TrashMover mover;
    return mover;
}
}  // namespace

// Returns the previous mover so that a caller can put it back; an empty one brings back Qt's
// trash.
TrashMover SetTrashMover(TrashMover mover) { return std::exchange(Mover(), std::move(mover)); }

bool MoveToTrash(const std::filesystem::path& file) {
    if (Mover()) return Mover()(file);
    // The native path bytes are decoded with Qt's file-name encoding before Qt sees them.
    return QFile::moveToTrash(QFile::decodeName(QByteArray::fromStdString(file.native())));
}

// ---- help ----

namespace {
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}
}  // namespace

UrlOpener SetUrlOpener(UrlOpener opener) { return std::exchange(Opener(), std::move(opener)); }

namespace {

// xdg-open says whether it found a viewer only by its exit status, which the toolkit's own
// opener never looks at: a desktop without a browser would show nothing and say nothing. It
// is given a moment to fail; one still running then is a viewer at work, and is left to it.
bool OpenWithXdgOpen(const QUrl& url) {
    constexpr int kFailureWaitMs = 3000;
    // Parented to the application and deleted when it finishes, so a viewer still running after
    // the wait outlives this call.
    auto* opener = new QProcess(qApp);
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({url.toString()});
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    opener->start();
    if (!opener->waitForStarted()) {
        // deleteLater here, since a process that never started never emits finished.
        opener->deleteLater();
        return QDesktopServices::openUrl(url);  // no xdg-utils: the toolkit may know another way
    }
    if (!opener->waitForFinished(kFailureWaitMs)) return true;
    // A crash or a non-zero exit status, as when xdg-open finds no handler, counts as failure.
    return opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
}

}  // namespace

HelpDocument FindHelpDocument(std::string_view file) {
    // Only the base name before the last extension is kept: "Lampstep.hlp" becomes
    // "Lampstep.html", and "a.b.hlp" becomes "a.b.html".
    const std::string name =
        QFile::encodeName(QFileInfo(ToQt(file)).completeBaseName() + QStringLiteral(".html")).toStdString();
    std::vector<std::filesystem::path> folders;
    // An unset or empty LAMPSTEP_HELP_DIR adds no folder.
    if (const char* dir = std::getenv("LAMPSTEP_HELP_DIR"); dir && *dir) folders.emplace_back(dir);
    std::error_code error;
    // An error from current_path leaves an empty path, which the loop skips.
    folders.insert(folders.end(), {ProgramFolder(), SharedDataFolder(), std::filesystem::current_path(error)});
    for (const std::filesystem::path& folder : folders) {
        if (folder.empty()) continue;
        // Help files are found whatever the case of their name, as on DOS.
        const auto found = FindFileNoCase(folder, name);
        if (!found) continue;
        const QFileInfo help(QFile::decodeName(QByteArray::fromStdString(found->string())));
        // An unreadable match does not end the search; a later folder may still hold a readable
        // copy.
        if (!help.isReadable()) continue;
        return {QFile::encodeName(help.canonicalFilePath()).toStdString(), true};
    }
    const std::filesystem::path home = SharedDataFolder();
    // Without a shared data folder the expected place falls back to the current directory.
    return {(home.empty() ? std::filesystem::path(".") : home) / name, false};
}

bool WinHelp(TWindow* /*window*/, std::string_view file, UINT command, DWORD /*data*/) {
    // HELP_QUIT succeeds without doing anything; every other command opens the document, and data
    // is ignored.
    if (command == HELP_QUIT) return true;
    const HelpDocument help = FindHelpDocument(file);
    if (!help.found) return false;
    const QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(help.path.string())));
    // An installed opener receives the URL string in place of xdg-open and decides the result.
    if (Opener()) return Opener()(url.toString().toStdString());
    return OpenWithXdgOpen(url);
}

}  // namespace lampstep
