/*
 * Sends key presses to the frame window that owns the widget's top-level window before the widget
 * itself handles them. It also matches a pressed Qt key and its modifiers against an accelerator
 * resource. One filter object is installed on the application. On a ShortcutOverride the filter
 * asks the frame whether the key is an accelerator and claims it if so, so that the following
 * KeyPress reaches the filter and goes to the frame's HandleKey.
 */
#include "platform/AcceleratorFilterInternal.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/FrameWindow.h"
#include "platform/Resources.h"
#include "platform/WidgetsInternal.h"

namespace lampstep {

namespace {

// Maps the virtual keys an accelerator may name to Qt keys, and any other to 0. The function keys
// form a run of 24, so VK_F1 + 3 gives Qt::Key_F1 + 3, which is F4.
int QtKeyOf(int virtualKey) {
    switch (virtualKey) {
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default:
        if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24) return Qt::Key_F1 + (virtualKey - VK_F1);
        return 0;
    }
}

// Keys go to the frame's accelerators before any widget inside it sees them.
class AcceleratorFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses and shortcut overrides concern the frame; every other event passes
        // through unfiltered.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        // Widgets whose top-level window belongs to no frame window keep their keys.
        auto* frame = dynamic_cast<TFrameWindow*>(OwnerOf(widget->window()));
        if (!frame) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            // Claim the key so that no menu shortcut takes it; KeyPress then comes to us.
            if (frame->IsAccelerator(key->key(), key->modifiers())) {
                event->accept();
                return true;
            }
            return false;
        }
        // The frame's answer decides whether the widget still sees the key.
        return frame->HandleKey(key->key(), key->modifiers());
    }
};

}  // namespace

// A virtual-key accelerator needs all three modifiers to match exactly. A key from 1 to 26 stands
// for Ctrl plus a letter: 3 matches Ctrl+C (Key_A + 2), with or without Shift but not with Alt.
// Any other key is a character compared without case and with neither Ctrl nor Alt, so 'a' matches
// a press of A with or without Shift.
bool AcceleratorMatches(const AcceleratorResource& a, int key, Qt::KeyboardModifiers mods) {
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    if (a.virtualKey) return key == QtKeyOf(a.key) && ctrl == a.control && shift == a.shift && alt == a.alt;
    // A control character (Ctrl+letter) comes with or without Shift, as WM_CHAR gives it.
    if (a.key >= 1 && a.key <= 26) return ctrl && !alt && key == Qt::Key_A + a.key - 1;
    return !ctrl && !alt && key < 0x100 && QChar(key).toUpper() == QChar(a.key).toUpper();
}

// Later calls, and calls made before a QApplication exists, do nothing. The application becomes
// the filter's parent and so deletes it.
void InstallAcceleratorFilter() {
    static AcceleratorFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new AcceleratorFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace lampstep
