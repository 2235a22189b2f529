/*
 * Converts text between the program's Windows-1252 strings and QString, trims captions for the
 * title bar, and ties each widget to its TWindow through a dynamic Qt property holding a raw
 * pointer, which OwnerOf reads back.
 */
#include "platform/WidgetsInternal.h"

#include <QVariant>

#include "platform/text/Windows1252.h"

namespace lampstep {

namespace {
const char* const kOwnerProperty = "lampstepWindow";
}

QString ToQt(std::string_view ansi) { return FromWindows1252(ansi); }

std::string FromQt(const QString& text) {
    // The whole string is converted at once; only when that fails does the per-character pass run.
    if (auto ansi = ToWindows1252(text)) return *ansi;
    // Character by character, so that one foreign character does not lose the rest.
    std::string out;
    for (QChar c : text) {
        auto one = ToWindows1252(QString(c));
        out += one ? *one : std::string("?");
    }
    return out;
}

QString TitleBarText(const QString& caption) {
    qsizetype end = caption.size();
    while (end > 0 && caption[end - 1] == QLatin1Char(' ')) --end;
    return caption.left(end);
}

void BindWidget(QWidget& widget, TWindow& owner) {
    widget.setProperty(kOwnerProperty, QVariant::fromValue(static_cast<void*>(&owner)));
}

void UnbindWidget(QWidget& widget) { widget.setProperty(kOwnerProperty, QVariant()); }

TWindow* OwnerOf(const QWidget* widget) {
    if (!widget) return nullptr;
    // An unbound widget has an invalid property, which yields null.
    return static_cast<TWindow*>(widget->property(kOwnerProperty).value<void*>());
}

}  // namespace lampstep
