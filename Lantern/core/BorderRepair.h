// Edge texels of a texture level copied from their inner neighbours, so that filtering at the
// edges does not pick up what the image scaler left there.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lantern {

// Texel size in bytes of the formats whose borders are repaired (A8R8G8B8, X8R8G8B8: 4;
// R5G6B5, A4R4G4B4: 2), 0 for the others.
unsigned BorderRepairTexelBytes(std::uint32_t format);

// `bits` is a locked level of width x height texels of `texelBytes` bytes, rows `pitch` apart:
// row 0 and row h-1 take rows 1 and h-2 (from their second texel on), and in rows 0 to h-3 the
// first texel takes the second, the last the one before it.
void RepairBorders(std::uint8_t* bits, std::size_t pitch, unsigned width, unsigned height, unsigned texelBytes);

}  // namespace lantern
