#pragma once
// TApplication: the program's life cycle. Run calls InitInstance (whose base makes the main
// window: InitMainWindow, Create, Show), runs the message loop until the main window is
// destroyed, then TermInstance, and returns the exit status.
#include <memory>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

namespace lampstep {

class TWindow;

class TApplication {
public:
    // Starts the toolkit when nobody has yet. Of main's arguments (optional) only the program
    // name reaches it.
    explicit TApplication(std::string_view name = {}, int argc = 0, char** argv = nullptr);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    int Run();

    virtual void InitInstance();
    virtual void InitMainWindow() {}
    virtual int TermInstance(int status) { return status; }

    // The main window: its destruction ends the message loop.
    void SetMainWindow(std::unique_ptr<TWindow> window);
    TWindow* GetMainWindow() const { return mainWindow_.get(); }

    // The show command the main window is shown with (SW_SHOWNORMAL by default).
    int nCmdShow = SW_SHOWNORMAL;

    // SIGTERM, SIGINT and SIGHUP (the end of the session) then close the main window the
    // normal way, so its windows clean up as at a normal exit. One that comes while a command
    // waits for another program closes the window once that command is over.
    void CloseMainWindowOnSignals();

    const std::string& GetName() const { return name_; }

    // The desktop entry the program's windows belong to (its file name without ".desktop"), so
    // that the desktop shows them under the entry's name and icon.
    void SetDesktopEntry(std::string_view id);

private:
    void CloseMainWindowWhenIdle();

    struct Impl;
    std::string name_;
    std::unique_ptr<TWindow> mainWindow_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lampstep
