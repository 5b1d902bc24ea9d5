// A pack's header block and its element streams come from anyone who can publish a pack: the checks
// must survive any bytes, and whatever they accept must lie inside what they were given.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ElementStream.h"
#include "PackHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto fields = caravel::ReadHeaderFields(bytes)) {
    if (fields->author.size() > caravel::kMaxAuthorLength) std::abort();
    if (fields->authorInfo.size() > caravel::kMaxAuthorInfoLength) std::abort();
    if (!fields->signature.empty() &&
        (fields->signature.data() < data || fields->signature.data() + fields->signature.size() > data + size)) {
      std::abort();
    }
    if (!caravel::IsSafeAuthorName(fields->author)) std::abort();
  }
  if (const auto element = caravel::ReadElementHeader(bytes)) {
    if (element->name.size() > caravel::kMaxElementNameLength || element->contentOffset > size) std::abort();
  }
  return 0;
}
