#pragma once
// The Qt side of the framework, shared by its own files and the test harness: texts at the
// boundary, and the tie between a widget and its window object.
#ifndef LAMPSTEP_PLATFORM_INTERNAL
#error "platform/WidgetsInternal.h is private to the window framework; use the public headers of platform/"
#endif

#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

#include "platform/Window.h"

namespace lampstep {

QString ToQt(std::string_view ansi);
std::string FromQt(const QString& text);  // characters without a Windows-1252 byte become '?'

// A caption as the title bar shows it: without the trailing blanks that once pushed a
// caption's end away from the Windows 3.1 title bar's buttons, which here only look like a cut.
QString TitleBarText(const QString& caption);

// Marks a widget as the window of `owner`, so that any of the framework's widget kinds can
// find its object; unbinding leaves the widget without one (its object is going).
void BindWidget(QWidget& widget, TWindow& owner);
void UnbindWidget(QWidget& widget);
TWindow* OwnerOf(const QWidget* widget);

}  // namespace lampstep
