#include "clientlink/ClientLink.h"
#include "clientlink/RegistryNames.h"
#include "clientlink/WinHandles.h"

#include "RegistryValue.h"

#include <mmsystem.h>

namespace clientlink {
namespace {

HWND ConfirmedWindow(const ClientLinkParams& params, ClientKind kind) {
  WindowText text;
  if (!FindClientWindow(params, kind, text)) return nullptr;
  HWND window = WindowFromText(text);
  return window != nullptr && ValidateClientWindow(params, window, kind) ? window : nullptr;
}

bool StartExecutable(ClientKind kind) {
  char exe[MAX_PATH] = {};
  {
    RegistryKey key;
    if (!key.Open(HKEY_CURRENT_USER, kDirectoriesKey, KEY_ALL_ACCESS)) return false;
    const char* value = kind == ClientKind::Basic ? kBasicExeValue : kAdvancedExeValue;
    if (!ReadStringValue(key.get(), value, exe, sizeof exe)) exe[0] = '\0';
  }
  // No command line; the show-window field is filled but, without start-up flags, has no effect.
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.wShowWindow = SW_SHOWDEFAULT;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(exe, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

HWND FindOrStartClient(const ClientLinkParams& params, ClientKind kind) {
  if (kind != ClientKind::Basic && kind != ClientKind::Advanced) return nullptr;
  // A value that cannot be read at all counts as no client: starting it is what the callers want.
  if (HWND window = ConfirmedWindow(params, kind)) return window;
  if (!params.startsClient || !StartExecutable(kind)) return nullptr;

  Sleep(params.startDelayMs);
  const DWORD start = timeGetTime();
  while (timeGetTime() - start < params.startLimitMs) {
    Sleep(params.pollIntervalMs);
    if (HWND window = ConfirmedWindow(params, kind)) return window;
  }
  return nullptr;  // a client that came up too late is left running
}

}  // namespace clientlink
