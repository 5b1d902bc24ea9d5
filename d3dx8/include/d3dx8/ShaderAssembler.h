// Vertex shader assembler for versions 1.0 and 1.1: source text to Direct3D 8 shader tokens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace d3dx {

struct AssembledShader {
  // Version token, instructions, end token; empty when the text has errors.
  std::vector<std::uint32_t> tokens;
  // Declaration fragment loading the constants given by `def` (append it to the shader declaration).
  std::vector<std::uint32_t> constants;
  // One line per error, "line N: what"; empty on success.
  std::string errors;

  bool ok() const { return errors.empty(); }
};

AssembledShader AssembleVertexShader(std::string_view text);

}  // namespace d3dx
