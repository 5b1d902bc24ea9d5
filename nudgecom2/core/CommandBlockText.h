#pragma once
// The texts that travel through the shared command block: the command "<id>(<parameter>)" written
// before the send, and the client's reply read back after it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nudgecom2 {

// The block is 100000 bytes; only its first 4099 are mapped and ever read or written.
inline constexpr std::size_t kCommandBlockBytes = 100000;
inline constexpr std::size_t kCommandViewBytes = 4099;
// Longest command text, without its terminator.
inline constexpr std::size_t kMaxCommandChars = 4095;

// "<id>(<parameter>)" when there is a parameter (even an empty one), else "<id>()". Empty when the text
// would exceed kMaxCommandChars: a command that does not fit is refused rather than cut, so the client
// never acts on half a parameter.
std::optional<std::string> CommandText(std::int32_t id, const std::optional<std::string_view>& parameter);

// Length of the reply text at the start of a view of `viewBytes` bytes: up to its terminator, or the
// whole view when a misbehaving client left none.
std::size_t ReplyLength(const char* view, std::size_t viewBytes);

}  // namespace nudgecom2
