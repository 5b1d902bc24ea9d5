// Size in bytes of one vertex of a flexible vertex format (D3DFVF_* bits).
#pragma once

#include <cstdint>

namespace d3dx {

// 0 for bits that describe no valid vertex (no position, unknown position kind).
unsigned VertexSize(std::uint32_t fvf);

}  // namespace d3dx
