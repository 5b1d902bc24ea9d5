// Bit layout of Direct3D 8 vertex shader tokens.
#pragma once

#include <cstdint>

namespace d3dx::tokens {

constexpr std::uint32_t VertexShaderVersion(unsigned major, unsigned minor) { return 0xFFFE0000u | (major << 8) | minor; }
constexpr std::uint32_t kEnd = 0x0000FFFFu;

enum class RegisterType : std::uint32_t {
  Temp = 0,
  Input = 1,
  Const = 2,
  Address = 3,
  RasterOut = 4,  // oPos 0, oFog 1, oPts 2
  AttributeOut = 5,  // oD0, oD1
  TexCoordOut = 6,
};

constexpr std::uint32_t kParameterBit = 0x80000000u;
constexpr unsigned kRegisterTypeShift = 28;
constexpr unsigned kWriteMaskShift = 16;
constexpr unsigned kSwizzleShift = 16;
constexpr std::uint32_t kRelativeAddress = 1u << 13;
constexpr std::uint32_t kNegate = 1u << 24;
constexpr std::uint32_t kIdentitySwizzle = 0xE4;  // x y z w, two bits per output component

// Declaration token loading `count` constant registers from `first`; the values follow it.
constexpr std::uint32_t DeclareConstants(unsigned first, unsigned count) { return (4u << 29) | (count << 25) | first; }

}  // namespace d3dx::tokens
