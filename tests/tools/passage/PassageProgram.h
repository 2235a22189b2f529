#pragma once
// lampstep-passage for the tests that drive it from outside: the program started and serving,
// and what its window shows, read over the session bus from its org.lampstep.Passage object.
#include <QProcess>
#include <QStringList>

#include <string>

namespace lampstep::testing {

// Starts the built lampstep-passage with `arguments` in `process`, with the process's
// environment as set; true once it serves on the bus.
bool StartPassage(QProcess& process, const QStringList& arguments);

// The window's title: the reference of the passage shown; empty before the first. "<no reply>"
// when the program does not answer.
std::string PassageReference();
// The window's text.
std::string PassageText();

}  // namespace lampstep::testing
