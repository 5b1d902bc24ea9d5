#pragma once
// One command through a fresh shared command block: the client window gets this process's identifier
// and the block's handle, and leaves its reply in the block before it returns.
#include <windows.h>
#include <oleauto.h>

#include <string>

namespace nudgecom2 {

inline constexpr UINT kCommandMessage = WM_USER + 241;       // 0x4F1
inline constexpr UINT kAvailabilityMessage = WM_USER + 408;  // 0x598
inline constexpr UINT kSendFlags = SMTO_ABORTIFHUNG | SMTO_BLOCK;

// The time-out to give SendMessageTimeout for a caller's `nTimeOut`. Windows gives up at once on 0;
// some hosts read 0 as no time-out at all, so 0 becomes the shortest real wait.
UINT SendTimeout(LONG requestedMs);

// Sends `command` to `window`, waiting at most `timeoutMs`. The reply, when the block does not start
// with a zero byte, is stored as a new BSTR in `*reply` (left untouched otherwise), also after a failed
// send. S_OK when sent, E_ACCESSDENIED when the send failed or timed out, E_OUTOFMEMORY when the block
// could not be made.
HRESULT SendCommand(HWND window, const std::string& command, UINT timeoutMs, BSTR* reply);

}  // namespace nudgecom2
