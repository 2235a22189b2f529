#pragma once
// What the passage window shows, readable over the bus beside the DDE server object, as Xiphos
// offers getCurrentReference: for scripts, and for the tests that drive the program from outside.
#include <QObject>
#include <QString>

#include "tools/lampstep-passage/PassageWindow.h"

namespace lampstep {

inline constexpr const char* kPassageObjectPath = "/org/lampstep/passage";

class PassageBusObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.lampstep.Passage")
public:
    explicit PassageBusObject(const PassageWindow& window) : window_(window) {}

public slots:
    // The window's title and text; empty while it has shown nothing.
    Q_SCRIPTABLE QString CurrentReference() const { return window_.Reference(); }
    Q_SCRIPTABLE QString CurrentText() const { return window_.Text(); }

private:
    const PassageWindow& window_;
};

}  // namespace lampstep
