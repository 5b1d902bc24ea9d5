#pragma once
// Message numbers and answers of the handshakes between the deliverables and the client.
#include <windows.h>

namespace clientlink {

inline constexpr UINT kClientQuery = WM_USER + 163;          // 0x4A3, wParam = code, answer = window
inline constexpr UINT kClientConfirm = WM_USER + 165;        // 0x4A5, wParam = code, answer 0x777
inline constexpr LRESULT kClientConfirmAnswer = 0x777;

inline constexpr UINT kCommunicatorQuery = WM_USER + 406;    // 0x596
inline constexpr UINT kCommunicatorConfirm = WM_USER + 407;  // 0x597
inline constexpr WPARAM kCommunicatorQueryCode = 0x3333;
inline constexpr WPARAM kCommunicatorConfirmCode = 0x1279;
inline constexpr LRESULT kCommunicatorConfirmAnswer = 0x9721;
inline constexpr UINT kCommunicatorQueryFlags = SMTO_ABORTIFHUNG | SMTO_BLOCK;
inline constexpr UINT kCommunicatorQueryTimeoutMs = 4000;

}  // namespace clientlink
