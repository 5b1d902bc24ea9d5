#include "ClientCommands.h"

#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>

#include "CommandBlockText.h"
#include "CommandSend.h"
#include "TargetMenu.h"

namespace nudgecom2 {
namespace {

using clientlink::ClientKind;
using clientlink::kNudgeCom2Link;

// The parameter in 8-bit text by the C runtime's conversion; empty when the conversion cannot carry it
// unchanged (a character it fails on or replaces): sent altered, the command would mean something else.
std::optional<std::string> NarrowParameter(BSTR param) {
  const std::size_t length = std::wcstombs(nullptr, param, 0);
  if (length == static_cast<std::size_t>(-1)) return std::nullopt;
  std::string text(length, '\0');
  std::wcstombs(text.data(), param, length + 1);
  const std::size_t wideLength = std::mbstowcs(nullptr, text.c_str(), 0);
  if (wideLength != std::wcslen(param)) return std::nullopt;
  std::wstring back(wideLength, L'\0');
  std::mbstowcs(back.data(), text.c_str(), wideLength + 1);
  if (back != std::wstring_view(param, wideLength)) return std::nullopt;
  return text;
}

std::optional<std::string> CommandFor(LONG id, BSTR param) {
  if (!param) return CommandText(id, std::nullopt);
  const std::optional<std::string> narrow = NarrowParameter(param);
  if (!narrow) return std::nullopt;
  return CommandText(id, std::string_view(*narrow));
}

HWND TargetWindow(Target target) {
  switch (target) {
    case Target::Basic: return clientlink::FindOrStartClient(kNudgeCom2Link, ClientKind::Basic);
    case Target::Advanced: return clientlink::FindOrStartClient(kNudgeCom2Link, ClientKind::Advanced);
    case Target::Either: break;
  }
  HWND basic = clientlink::FindOrStartClient(kNudgeCom2Link, ClientKind::Basic);
  HWND advanced = clientlink::FindOrStartClient(kNudgeCom2Link, ClientKind::Advanced);
  if (basic && advanced) return ChooseTarget(basic, advanced);
  return basic ? basic : advanced;
}

HWND ConfirmedCommunicator() {
  clientlink::WindowText text;
  if (!clientlink::FindClientWindow(kNudgeCom2Link, ClientKind::Communicator, text)) return nullptr;
  HWND window = clientlink::WindowFromText(text);
  return window && clientlink::ValidateCommunicatorWindow(window) ? window : nullptr;
}

}  // namespace

HRESULT ExecuteCommand(Target target, LONG id, BSTR param, LONG timeoutMs, BSTR* reply) {
  if (!reply) return E_INVALIDARG;
  *reply = nullptr;
  // A parameter that cannot be sent as it is fails before any client is looked for or started.
  const std::optional<std::string> command = CommandFor(id, param);
  if (!command) return E_INVALIDARG;
  HWND window = TargetWindow(target);
  if (!window) return E_FAIL;
  return SendCommand(window, *command, SendTimeout(timeoutMs), reply);
}

HRESULT IsWindowOn(ClientKind kind, LONG* on) {
  if (!on) return E_INVALIDARG;
  *on = 0;
  if (kind == ClientKind::Communicator) {
    *on = ConfirmedCommunicator() ? 1 : 0;
    return S_OK;
  }
  clientlink::WindowText text;
  if (clientlink::FindClientWindow(kNudgeCom2Link, kind, text)) {
    HWND window = clientlink::WindowFromText(text);
    *on = window && clientlink::ValidateClientWindow(kNudgeCom2Link, window, kind) ? 1 : 0;
  }
  return S_OK;
}

HRESULT SetAvailability(LONG availability, LONG timeoutMs) {
  HWND communicator = ConfirmedCommunicator();
  if (!communicator) return E_FAIL;
  DWORD_PTR answer = 0;
  const bool sent = SendMessageTimeoutA(communicator, kAvailabilityMessage, static_cast<WPARAM>(availability), 0,
                                        kSendFlags, SendTimeout(timeoutMs), &answer) != 0;
  return sent ? S_OK : E_ACCESSDENIED;
}

}  // namespace nudgecom2
