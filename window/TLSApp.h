#pragma once
// The application object: starts DDE before the reading window exists, builds the frame with
// the reading window as its client, and ends DDE after the message loop.
#include <memory>

#include "engine/ReadingState.h"
#include "platform/Application.h"
#include "platform/dde/Ddeml.h"

namespace lampstep {

class TVerseWindow;
class PassageQuestion;

class TLSApp : public TApplication {
public:
    TLSApp(ReadingState& state, int argc = 0, char** argv = nullptr);
    ~TLSApp() override;

    // 0 until DDE initialisation succeeds; 0 means DDE is not available.
    DWORD DdeInstance = 0;

    void InitInstance() override;
    void InitMainWindow() override;
    int TermInstance(int status) override;

    // The DDE callback. It gets no object: it reaches the reading window through the pointer
    // the window records in its set-up (and clears in its clean-up).
    static HDDEDATA CallBack(UINT type, UINT format, HCONV conversation, HSZ string1,
                             HSZ string2, HDDEDATA data, DWORD data1, DWORD data2);
    static void SetCallbackWindow(TVerseWindow* window);

    TVerseWindow* GetVerseWindow() const { return verseWindow_; }
    ReadingState& State() const { return state_; }

    // A first start's question to lampstep-passage, which the reading window settles when the
    // answer comes; null when none is open. A program still running ends with the application.
    void AskPassage(std::unique_ptr<PassageQuestion> question);
    PassageQuestion* Passage() const { return passage_.get(); }
    void PassageSettled();

private:
    ReadingState& state_;
    std::unique_ptr<PassageQuestion> passage_;
    PFNCALLBACK callbackInstance_;
    TVerseWindow* verseWindow_ = nullptr;  // owned by the frame
};

}  // namespace lampstep
