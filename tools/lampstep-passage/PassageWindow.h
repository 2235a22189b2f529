#pragma once
// The passage window: the last passage asked for, readable and scrollable, titled with its
// reference. One window serves every GoTo; closing it ends the program.
#include <QString>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include "tools/lampstep-passage/PassageServer.h"

namespace lampstep {

class PassageWindow : public QWidget, public PassageOutlet {
    Q_OBJECT
public:
    PassageWindow();

    void Show(const ShownPassage& shown) override;  // shows the window, without raising it
    void Activate() override;                         // raised and given the focus

    // What the window shows: its title and its text; empty before the first passage.
    QString Reference() const;
    QString Text() const;

private:
    QVBoxLayout layout_;
    QTextBrowser view_;
    bool shown_ = false;
};

}  // namespace lampstep
