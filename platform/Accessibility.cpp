/*
 * Exposes the text a window paints to assistive technology. SetAccessibleText stores the text as a
 * dynamic property on the window's widget, and installs the accessibility factory on its first
 * call. The factory gives each WindowWidget a WindowAccessible, which reads the property back for
 * its name and for its read-only text interface. Each change of text is announced with a
 * name-change event and a text-update event.
 */
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include <algorithm>

#include "platform/WidgetsInternal.h"
#include "platform/WindowWidgetInternal.h"

namespace lampstep {

namespace {

// SetAccessibleText writes this widget property and WindowAccessible reads it back, so they share
// the text through it.
const char* const kTextProperty = "lampstepAccessibleText";

// A painted window read as a label is: its text is its name, and the text interface lets a
// reader move through it. Nothing in it can be selected or edited.
class WindowAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit WindowAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    // Only the text interface is added here; requests for any other interface go to the widget's
    // defaults.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return Content();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }

    // The selection is always empty and the cursor stays at 0; the setters ignore their arguments.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The range is clamped to the text. For a 5-character text, (3, 99) gives the last two
    // characters and (-2, 1) gives the first one.
    QString text(int start, int end) const override {
        const QString content = Content();
        start = std::clamp(start, 0, static_cast<int>(content.size()));
        end = std::clamp(end, start, static_cast<int>(content.size()));
        return content.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Content().size()); }
    // No character geometry is known, so every rectangle is empty and no offset lies at any point.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // One run without attributes covers the whole text.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QString Content() const { return widget()->property(kTextProperty).toString(); }
};

QAccessibleInterface* WindowAccessibleFactory(const QString& /*className*/, QObject* object) {
    // Any other object gets no interface from this factory, so the toolkit's other factories or
    // defaults apply.
    if (auto* widget = qobject_cast<WindowWidget*>(object)) return new WindowAccessible(widget);
    return nullptr;
}

}  // namespace

void SetAccessibleText(TWindow& window, std::string_view text) {
    // The factory is installed on the first call only, whichever window that call is for.
    static const bool installed = [] {
        QAccessible::installFactory(WindowAccessibleFactory);
        return true;
    }();
    (void)installed;
    QWidget* widget = window.Widget();
    // Only painted windows (WindowWidget) carry the text; a window with no widget yet is left
    // alone.
    if (!qobject_cast<WindowWidget*>(widget)) return;
    const QString old = widget->property(kTextProperty).toString();
    const QString now = ToQt(text);
    // An unchanged text sends no events.
    if (old == now) return;
    widget->setProperty(kTextProperty, now);
    QAccessibleEvent named(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    // The update reports the whole text as replaced, starting from position 0.
    QAccessibleTextUpdateEvent updated(widget, 0, old, now);
    QAccessible::updateAccessibility(&updated);
}

}  // namespace lampstep
