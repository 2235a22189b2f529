#pragma once
// A stand-in for Xiphos's D-Bus remote, in the test's process on a connection of its own: it
// owns org.xiphos.remote and keeps every reference it is asked to show, or refuses them all.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/dde/SessionBus.h"

namespace lampstep::testing {

class XiphosStandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.xiphos.remote")
public:
    explicit XiphosStandIn(bool refuse = false) : refuse_(refuse) {
        QDBusConnection bus = OpenSessionBus(kConnection);
        ready_ = bus.isConnected() &&
                 bus.registerObject(QStringLiteral("/org/xiphos/remote/ipc"), this,
                                    QDBusConnection::ExportScriptableSlots) &&
                 bus.registerService(QStringLiteral("org.xiphos.remote"));
    }
    ~XiphosStandIn() override {
        QDBusConnection(kConnection).unregisterObject(QStringLiteral("/org/xiphos/remote/ipc"));
        CloseSessionBus(kConnection);
    }

    bool Ready() const { return ready_; }
    const QStringList& References() const { return references_; }

public slots:
    Q_SCRIPTABLE void setCurrentReference(const QString& reference) {
        references_ << reference;
        if (refuse_) sendErrorReply(QDBusError::Failed, QStringLiteral("the stand-in refuses"));
    }
    Q_SCRIPTABLE QString getCurrentReference() const {
        return references_.isEmpty() ? QString() : references_.back();
    }

private:
    static inline const QString kConnection = QStringLiteral("lampstep-test-xiphos");
    bool refuse_;
    bool ready_ = false;
    QStringList references_;
};

}  // namespace lampstep::testing
