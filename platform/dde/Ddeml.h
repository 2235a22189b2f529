#pragma once
// The DDEML client operations with their Windows names, values and results, carried over the
// D-Bus session bus (see DdeServer.h for the other end). A QCoreApplication must exist: the
// callback runs on its thread, from its event loop or inside a transaction's wait.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/WinTypes.h"  // UINT, DWORD, CF_TEXT

namespace lampstep {

using HCONV = std::uint32_t;     // 0 is no conversation
using HSZ = std::uint32_t;       // 0 is no string
using HDDEDATA = std::uint32_t;  // 0 is no data (and "not acknowledged")

// Callback: type, format, conversation, two strings, data, two dwords; returns a data handle.
using PFNCALLBACK = std::function<HDDEDATA(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD)>;

inline constexpr int CP_WINANSI = 1004;

inline constexpr UINT XCLASS_BOOL = 0x1000;
inline constexpr UINT XCLASS_DATA = 0x2000;
inline constexpr UINT XCLASS_FLAGS = 0x4000;
inline constexpr UINT XCLASS_NOTIFICATION = 0x8000;
inline constexpr UINT XTYPF_NOBLOCK = 0x0002;
inline constexpr UINT XTYP_ERROR = 0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;               // 0x8002
inline constexpr UINT XTYP_ADVDATA = 0x0010 | XCLASS_FLAGS;                                     // 0x4010
inline constexpr UINT XTYP_ADVREQ = 0x0020 | XCLASS_DATA | XTYPF_NOBLOCK;                       // 0x2022
inline constexpr UINT XTYP_ADVSTART = 0x0030 | XCLASS_BOOL;                                     // 0x1030
inline constexpr UINT XTYP_ADVSTOP = 0x0040 | XCLASS_NOTIFICATION;                              // 0x8040
inline constexpr UINT XTYP_EXECUTE = 0x0050 | XCLASS_FLAGS;                                     // 0x4050
inline constexpr UINT XTYP_CONNECT = 0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK;                      // 0x1062
inline constexpr UINT XTYP_CONNECT_CONFIRM = 0x0070 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;      // 0x8072
inline constexpr UINT XTYP_XACT_COMPLETE = 0x0080 | XCLASS_NOTIFICATION;                        // 0x8080
inline constexpr UINT XTYP_POKE = 0x0090 | XCLASS_FLAGS;                                        // 0x4090
inline constexpr UINT XTYP_REGISTER = 0x00A0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;             // 0x80A2
inline constexpr UINT XTYP_REQUEST = 0x00B0 | XCLASS_DATA;                                      // 0x20B0
inline constexpr UINT XTYP_DISCONNECT = 0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;           // 0x80C2
inline constexpr UINT XTYP_UNREGISTER = 0x00D0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;           // 0x80D2
inline constexpr UINT XTYP_WILDCONNECT = 0x00E0 | XCLASS_DATA | XTYPF_NOBLOCK;                  // 0x20E2

inline constexpr DWORD APPCLASS_STANDARD = 0x00000000;
inline constexpr DWORD APPCMD_CLIENTONLY = 0x00000010;
inline constexpr DWORD CBF_FAIL_SELFCONNECTIONS = 0x00001000;
inline constexpr DWORD CBF_FAIL_CONNECTIONS = 0x00002000;
inline constexpr DWORD CBF_FAIL_ADVISES = 0x00004000;
inline constexpr DWORD CBF_FAIL_EXECUTES = 0x00008000;
inline constexpr DWORD CBF_FAIL_POKES = 0x00010000;
inline constexpr DWORD CBF_FAIL_REQUESTS = 0x00020000;

inline constexpr DWORD TIMEOUT_ASYNC = 0xFFFFFFFF;

inline constexpr UINT DMLERR_NO_ERROR = 0;
inline constexpr UINT DMLERR_DLL_USAGE = 0x4004;
inline constexpr UINT DMLERR_INVALIDPARAMETER = 0x4006;
inline constexpr UINT DMLERR_SYS_ERROR = 0x400F;

// 0 with `instance` set, or an error with `instance` 0 (no session bus: DMLERR_SYS_ERROR).
UINT DdeInitialize(DWORD* instance, PFNCALLBACK callback, DWORD flags, DWORD reserved);
// Ends the instance, its conversations, strings and data. true when it existed.
bool DdeUninitialize(DWORD instance);

HSZ DdeCreateStringHandle(DWORD instance, std::string_view text, int codePage);
bool DdeFreeStringHandle(DWORD instance, HSZ string);
// Copies the string with a NUL into buffer (at most max - 1 bytes); returns its full length.
// With no buffer, only the length.
DWORD DdeQueryString(DWORD instance, HSZ string, char* buffer, DWORD max, int codePage);

// A conversation with the service on the topic, 0 when no server answers.
HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, const void* context);
bool DdeDisconnect(HCONV conversation);

// Synchronous only: a data handle (XTYP_REQUEST) or non-zero when acknowledged (XTYP_POKE,
// XTYP_EXECUTE); 0 on time-out, refusal or an unknown conversation. `timeoutMs` is the bus
// call's time-out. `result`, when given, gets 0 (no DDE_FACK bits are carried).
HDDEDATA DdeClientTransaction(const void* data, DWORD length, HCONV conversation, HSZ item,
                              UINT format, UINT type, DWORD timeoutMs, DWORD* result);

// Copies at most `max` bytes from `offset`; returns the bytes copied, or with no buffer the
// size of the data from the offset.
DWORD DdeGetData(HDDEDATA data, void* buffer, DWORD max, DWORD offset);
bool DdeFreeDataHandle(HDDEDATA data);

}  // namespace lampstep
