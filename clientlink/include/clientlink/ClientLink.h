#pragma once
// Finding, confirming and starting the client's windows. Every call reads the registry again: the
// client publishes its window handles there and nothing here is cached between calls.
#include <windows.h>

#include <array>
#include <cstdint>

namespace clientlink {

enum class ClientKind { Basic, Advanced, Communicator };

constexpr unsigned KindBit(ClientKind kind) { return 1u << static_cast<unsigned>(kind); }

// Handshake codes of the two client windows.
inline constexpr std::uint16_t kBasicCode = 0x9193;
inline constexpr std::uint16_t kAdvancedCode = 0x9793;

// Registry text buffer for a window value (decimal handle text).
inline constexpr std::size_t kWindowTextSize = 64;
using WindowText = char[kWindowTextSize];

// What differs between the deliverables that link this library.
struct ClientLinkParams {
  unsigned kindsRead;                 // KindBit mask of the window values this deliverable reads
  std::array<std::uint16_t, 2> codes; // handshake codes tried in turn; {0, 0} means the kind's own code
  UINT queryFlags;                    // SendMessageTimeout flags of the client query
  UINT queryTimeoutMs;
  bool startsClient;                  // FindOrStartClient may start the client
  // Waits of FindOrStartClient after starting the client; tests shorten them.
  DWORD startDelayMs = 3000;
  DWORD pollIntervalMs = 1000;
  DWORD startLimitMs = 180000;
};

inline constexpr unsigned kAllKinds =
    KindBit(ClientKind::Basic) | KindBit(ClientKind::Advanced) | KindBit(ClientKind::Communicator);

inline constexpr ClientLinkParams kCaravelLink{kAllKinds, {0, 0}, SMTO_ABORTIFHUNG, 30000, true};
inline constexpr ClientLinkParams kStewardLink{KindBit(ClientKind::Advanced), {kAdvancedCode, 0},
                                               SMTO_ABORTIFHUNG | SMTO_BLOCK, 4000, false};
inline constexpr ClientLinkParams kVelaCo2Link{KindBit(ClientKind::Advanced) | KindBit(ClientKind::Basic),
                                               {kAdvancedCode, kBasicCode}, SMTO_ABORTIFHUNG | SMTO_BLOCK, 4000,
                                               false};
inline constexpr ClientLinkParams kNudgeCom2Link{kAllKinds, {0, 0}, SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000, true};

// Reads the kind's window value into `text` (at most 64 bytes, terminated). False when the key or the
// value cannot be read, the value does not fit, or this deliverable does not read that kind.
bool FindClientWindow(const ClientLinkParams& params, ClientKind kind, WindowText& text);

// The handle that a window value's text names (C runtime decimal conversion; 0 when none).
HWND WindowFromText(const char* text);

// Query then confirm: true when `window` is a live client window of `kind` by this deliverable's codes.
bool ValidateClientWindow(const ClientLinkParams& params, HWND window, ClientKind kind);

// The communicator's own handshake.
bool ValidateCommunicatorWindow(HWND window);

// The confirmed window of a Basic or Advanced client; when there is none and this deliverable may, the
// client is started from its registered executable and awaited (about three minutes at most). 0 when
// no client window could be had.
HWND FindOrStartClient(const ClientLinkParams& params, ClientKind kind);

}  // namespace clientlink
