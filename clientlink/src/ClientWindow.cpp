#include "clientlink/ClientLink.h"
#include "clientlink/Handshake.h"
#include "clientlink/RegistryNames.h"
#include "clientlink/WinHandles.h"

#include "DecimalText.h"
#include "RegistryValue.h"

namespace clientlink {
namespace {

struct KindValue {
  const char* key;
  const char* value;
};

KindValue WindowValueOf(ClientKind kind) {
  switch (kind) {
    case ClientKind::Basic: return {kSelectionsKey, kBasicWindowValue};
    case ClientKind::Advanced: return {kSelectionsKey, kAdvancedWindowValue};
    case ClientKind::Communicator: return {kCommunicatorSelectionsKey, kCommunicatorWindowValue};
  }
  return {nullptr, nullptr};
}

std::uint16_t OwnCode(ClientKind kind) {
  switch (kind) {
    case ClientKind::Basic: return kBasicCode;
    case ClientKind::Advanced: return kAdvancedCode;
    case ClientKind::Communicator: return 0;  // the communicator has a handshake of its own
  }
  return 0;
}

// Query, then confirm with the window that answered the query.
bool Handshake(HWND window, UINT query, WPARAM queryCode, UINT flags, UINT timeoutMs, UINT confirm,
               WPARAM confirmCode, LRESULT expected) {
  if (!IsWindow(window)) return false;
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(window, query, queryCode, 0, flags, timeoutMs, &answer)) return false;
  HWND answering = reinterpret_cast<HWND>(answer);
  if (answering == nullptr || !IsWindow(answering)) return false;
  return SendMessageA(answering, confirm, confirmCode, 0) == expected;
}

}  // namespace

bool FindClientWindow(const ClientLinkParams& params, ClientKind kind, WindowText& text) {
  text[0] = '\0';
  if ((params.kindsRead & KindBit(kind)) == 0) return false;
  const KindValue where = WindowValueOf(kind);
  RegistryKey key;
  if (!key.Open(HKEY_CURRENT_USER, where.key, KEY_READ)) return false;
  return ReadStringValue(key.get(), where.value, text, kWindowTextSize);
}

HWND WindowFromText(const char* text) {
  if (text == nullptr) return nullptr;
  // Handles are 32-bit values published as signed or unsigned decimal; keep the bits.
  const auto bits = static_cast<std::uint32_t>(LeadingDecimal(text));
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(bits));
}

bool ValidateClientWindow(const ClientLinkParams& params, HWND window, ClientKind kind) {
  std::array<std::uint16_t, 2> codes = params.codes;
  if (codes[0] == 0) codes = {OwnCode(kind), 0};
  for (std::uint16_t code : codes) {
    if (code == 0) break;
    if (Handshake(window, kClientQuery, code, params.queryFlags, params.queryTimeoutMs, kClientConfirm, code,
                  kClientConfirmAnswer)) {
      return true;
    }
  }
  return false;
}

bool ValidateCommunicatorWindow(HWND window) {
  return Handshake(window, kCommunicatorQuery, kCommunicatorQueryCode, kCommunicatorQueryFlags,
                   kCommunicatorQueryTimeoutMs, kCommunicatorConfirm, kCommunicatorConfirmCode,
                   kCommunicatorConfirmAnswer);
}

}  // namespace clientlink
