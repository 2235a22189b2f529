#include "concordance/DdeConversationSlot.h"

#include "platform/dde/WinExec.h"

namespace lampstep {

bool ConnectServer(DWORD instance, DdeConversationSlot& slot, const std::string& service,
                   const std::string& topic) {
    // A conversation left open by an unanswered transaction is simply replaced here.
    slot.HszService = 0;
    slot.HszTopic = 0;
    slot.HszService = DdeCreateStringHandle(instance, service, CP_WINANSI);
    slot.HszTopic = DdeCreateStringHandle(instance, topic, CP_WINANSI);
    slot.HConv = DdeConnect(instance, slot.HszService, slot.HszTopic, nullptr);
    if (slot.HConv == 0) {
        // Not running: the service name is also the program's name. WinExec returns once the
        // program offers its service (or gave up), so the second try needs no wait of its own.
        WinExec(service, SW_SHOWMINNOACTIVE);
        slot.HConv = DdeConnect(instance, slot.HszService, slot.HszTopic, nullptr);
    }
    if (slot.HConv != 0) return true;
    DdeFreeStringHandle(instance, slot.HszService);
    DdeFreeStringHandle(instance, slot.HszTopic);
    slot.HszService = 0;
    slot.HszTopic = 0;
    return false;
}

void DisconnectServer(DWORD instance, DdeConversationSlot& slot) {
    if (slot.HConv == 0) return;
    DdeDisconnect(slot.HConv);
    DdeFreeStringHandle(instance, slot.HszService);
    DdeFreeStringHandle(instance, slot.HszTopic);
    slot.HConv = 0;
}

HDDEDATA DdeCallBack(UINT type, UINT /*format*/, HCONV conversation, HSZ /*string1*/,
                     HSZ /*string2*/, HDDEDATA /*data*/, DWORD /*data1*/, DWORD /*data2*/,
                     const MessageBoxFn& box, DdeConversationSlot& slot) {
    switch (type) {
    case XTYP_DISCONNECT:
        // No caption: the reading window has no title, so the platform's default applies.
        box("Disconnected.", "", MB_ICONINFORMATION);
        // Only the slot's own conversation empties it: an abandoned one that ends later must
        // not cut off the conversation that replaced it.
        if (conversation == slot.HConv) slot.HConv = 0;
        return 0;
    case XTYP_ERROR:
        box("A critical DDE error has occured.", "", MB_TASKMODAL | MB_ICONINFORMATION);
        return 0;
    default:
        return 0;
    }
}

}  // namespace lampstep
