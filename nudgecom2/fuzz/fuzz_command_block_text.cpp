// Whatever a script passes or a client leaves in the block: the command always fits the view with its
// terminator, and a reply is never read past the view.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "CommandBlockText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nudgecom2;
  if (size < 4) return 0;
  std::int32_t id = 0;
  std::memcpy(&id, data, sizeof id);
  const std::string_view parameter(reinterpret_cast<const char*>(data) + 4, size - 4);
  if (const auto command = CommandText(id, parameter)) {
    if (command->size() > kMaxCommandChars || command->size() + 1 > kCommandViewBytes) std::abort();
    if (command->find('\0') != std::string::npos || command->back() != ')') std::abort();
  }

  // The view exactly as long as the client's bytes (up to the real view size), so reading one byte
  // too far is caught by the address sanitizer.
  const std::size_t viewBytes = std::min(size, kCommandViewBytes);
  std::vector<char> view(data, data + viewBytes);
  const std::size_t length = ReplyLength(view.data(), view.size());
  if (length > viewBytes || (length < viewBytes && view[length] != '\0')) std::abort();
  if (std::memchr(view.data(), '\0', length) != nullptr) std::abort();
  return 0;
}
