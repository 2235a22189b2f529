#include "tools/lampstep-passage/XiphosOutlet.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <cstdio>

namespace lampstep {

XiphosOutlet::XiphosOutlet(QDBusConnection bus, PassageOutlet& fallback)
    : bus_(std::move(bus)), fallback_(fallback) {}

void XiphosOutlet::Show(const ShownPassage& shown) {
    if (shown.passage.verses.empty()) return;
    fellBack_ = false;
    // Xiphos navigates to one verse, and only when given a sword: address.
    const std::string address = XiphosAddress(shown.translation.module.name, shown.passage.verses.front().place);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kXiphosService), QString::fromLatin1(kXiphosPath),
        QString::fromLatin1(kXiphosInterface), QStringLiteral("setCurrentReference"));
    call << QString::fromStdString(address);
    call.setAutoStartService(false);  // a running Xiphos, or our own window
    // Asynchronous, so that the client's GoTo is answered while Xiphos takes its time.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, shown](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        if (!done->isError()) return;
        std::fprintf(stderr, "lampstep-passage: Xiphos did not take the passage (%s); showing it here\n",
                     done->error().message().toLocal8Bit().constData());
        fellBack_ = true;
        fallback_.Show(shown);
        fallback_.Activate();
    });
}

void XiphosOutlet::Activate() {
    if (fellBack_) fallback_.Activate();
}

}  // namespace lampstep
