// Shader texts come from resources that anyone can edit, so the assembler must survive anything;
// and what it accepts must be a well-formed token stream.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "d3dx8/ShaderAssembler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const d3dx::AssembledShader shader = d3dx::AssembleVertexShader(text);
  if (!shader.ok()) {
    if (!shader.tokens.empty() || !shader.constants.empty()) std::abort();
    if (shader.errors.rfind("line ", 0) != 0 || shader.errors.back() != '\n') std::abort();
    return 0;
  }
  if (shader.tokens.size() < 2) std::abort();
  if ((shader.tokens.front() & 0xFFFFFFFEu) != 0xFFFE0100u || shader.tokens.back() != 0x0000FFFFu) std::abort();
  // Every parameter token has its top bit set; instructions never do.
  for (std::size_t i = 1; i + 1 < shader.tokens.size(); ++i)
    if (shader.tokens[i] == 0x0000FFFFu) std::abort();
  if (shader.constants.size() % 5 != 0) std::abort();
  return 0;
}
