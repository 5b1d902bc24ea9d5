#include "CommandBlockText.h"

#include <cstring>

namespace nudgecom2 {

std::optional<std::string> CommandText(std::int32_t id, const std::optional<std::string_view>& parameter) {
  std::string text = std::to_string(id);
  text += '(';
  if (parameter) {
    // The parameter ends at its first zero byte, as a C string would.
    const std::string_view value = parameter->substr(0, parameter->find('\0'));
    if (text.size() + value.size() + 1 > kMaxCommandChars) return std::nullopt;
    text += value;
  }
  text += ')';
  return text;
}

std::size_t ReplyLength(const char* view, std::size_t viewBytes) {
  const void* terminator = std::memchr(view, '\0', viewBytes);
  return terminator ? static_cast<std::size_t>(static_cast<const char*>(terminator) - view) : viewBytes;
}

}  // namespace nudgecom2
