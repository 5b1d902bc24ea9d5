#include "VertexFormat.h"

namespace d3dx {

unsigned VertexSize(std::uint32_t fvf) {
  unsigned size = 0;
  switch (fvf & 0x00E) {  // position kind
    case 0x002: size = 12; break;  // XYZ
    case 0x004: size = 16; break;  // XYZRHW
    case 0x006: case 0x008: case 0x00A: case 0x00C: case 0x00E:  // XYZ and 1 to 5 blend weights
      size = 12 + 4 * (((fvf & 0x00E) >> 1) - 2);
      break;
    default: return 0;
  }
  if (fvf & 0x010) size += 12;  // normal
  if (fvf & 0x020) size += 4;   // point size
  if (fvf & 0x040) size += 4;   // diffuse
  if (fvf & 0x080) size += 4;   // specular
  const unsigned sets = (fvf >> 8) & 0xF;
  if (sets > 8) return 0;
  for (unsigned i = 0; i < sets; ++i) {
    static constexpr unsigned kFloats[4] = {2, 3, 4, 1};
    size += 4 * kFloats[(fvf >> (16 + 2 * i)) & 3];
  }
  return size;
}

}  // namespace d3dx
