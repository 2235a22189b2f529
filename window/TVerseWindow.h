#pragma once
// The reading window: the client of the main frame and the owner of the day's view. It loads
// the day when it is built, paints it, answers the menu, the accelerators, the timer, size
// changes and double clicks, and saves the frame's place and state when it is destroyed.
#include <cstdint>
#include <memory>
#include <string>

#include "concordance/DdeConversationSlot.h"
#include "engine/ReadingState.h"
#include "platform/Window.h"
#include "window/DayPainter.h"

namespace lampstep {

class TLSApp;
class TFrameWindow;
class TDialog;

inline constexpr UINT kDayTimerId = 1;
inline constexpr UINT kDayTimerMs = 10000;
// How often a first start looks for lampstep-passage's answer while it is awaited.
inline constexpr UINT kPassageTimerId = 2;
inline constexpr UINT kPassageTimerMs = 50;

class TVerseWindow : public TWindow {
public:
    TVerseWindow(ReadingState& state, TLSApp& app);
    ~TVerseWindow() override;

    // The modeless calendar and reference viewer. Their windows exist while CalendarOpen and
    // ReferencesOpen are set; the objects stay until the next opening or the window's end.
    std::unique_ptr<TDialog> calendar;
    std::unique_ptr<TDialog> references;

    void SetupWindow() override;
    void CleanupWindow() override;
    void Paint(DeviceContext& dc, bool erase, TRect& rect) override;

    // The date caption as the last item of the menu bar.
    void ShowDateOnMenu();

    // The one DDE conversation with the concordance program.
    bool ConnectServer(const std::string& service, const std::string& topic);
    void DisconnectServer();
    DdeConversationSlot& Conversation() { return slot_; }

    ReadingState& State() const { return state_; }
    TFrameWindow* Frame() const;
    int LayoutBottom() const { return layoutBottom_; }
    bool ScrollRangeStale() const { return scrollRangeStale_; }

private:
    void CmCommand(int id);
    void CmDayStep(int id);
    void CeCommand(TCommandEnabler& enabler);
    void CmLink(int id);
    void EvSize(UINT sizeType, TSize size);
    void EvTimer(UINT timerId);
    void PollPassage();
    void EvLButtonDblClk(UINT keys, TPoint point);
    void EvKeyDown(UINT key);
    void ShowHelp();

    void ReloadDay();
    void LoadDay();
    void PublishDayText();
    void PostReload();
    void PostRelayout();
    void AfterProgramSettings(const Settings& before);
    void HideMenus();
    void CopyText();
    void ApplyTopmost();
    void OpenModeless(std::unique_ptr<TDialog>& slot, std::unique_ptr<TDialog> dialog);

    ReadingState& state_;
    TLSApp& app_;
    DdeConversationSlot slot_;
    int layoutBottom_ = 0;
    DayLayoutCache layoutCache_;
    bool scrollRangeStale_ = true;
    int windowHeight_ = 0;  // recorded at each WM_SIZE of the restored type
};

}  // namespace lampstep
