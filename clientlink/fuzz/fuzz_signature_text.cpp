// Signature texts arrive from web pages, so the decoder must survive anything; and whatever it accepts
// must be bytes the encoder can write back to a text that decodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SignatureText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto bytes = clientlink::DecodeSignatureText(text);
  if (!bytes) return 0;
  // The decoder's buffer is as long as the text, so it can never give more bytes than that.
  if (bytes->size() > size) std::abort();

  const std::string again = clientlink::EncodeSignatureText(*bytes);
  if (again.find_first_of("'\"#\\ ") != std::string::npos) std::abort();
  const auto redecoded = clientlink::DecodeSignatureText(again);
  if (!redecoded || *redecoded != *bytes) std::abort();
  return 0;
}
