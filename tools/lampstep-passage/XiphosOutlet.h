#pragma once
// Passages forwarded to a running Xiphos through its D-Bus remote: the first verse of each, in
// the chosen translation's module, as the sword: address Xiphos navigates to. When Xiphos does
// not answer (not running, or it refuses), the passage goes to the fallback outlet instead.
#include <QDBusConnection>
#include <QObject>

#include "tools/lampstep-passage/PassageServer.h"

namespace lampstep {

inline constexpr const char* kXiphosService = "org.xiphos.remote";
inline constexpr const char* kXiphosPath = "/org/xiphos/remote/ipc";
inline constexpr const char* kXiphosInterface = "org.xiphos.remote";

class XiphosOutlet : public QObject, public PassageOutlet {
    Q_OBJECT
public:
    // The fallback must outlive this outlet.
    XiphosOutlet(QDBusConnection bus, PassageOutlet& fallback);

    void Show(const ShownPassage& shown) override;
    // Xiphos has no remote call for that; a passage that fell back is brought forward there.
    void Activate() override;

private:
    QDBusConnection bus_;
    PassageOutlet& fallback_;
    bool fellBack_ = false;
};

}  // namespace lampstep
