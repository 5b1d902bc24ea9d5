// Face adjacency of a triangle list: for each face, the face across each of its three edges
// (v0-v1, v1-v2, v2-v0), or 0xFFFFFFFF where there is none. Vertices closer than `epsilon`
// in every coordinate count as one, so split vertices (seams, flat-shaded sides) still join.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "d3dx8/Math.h"

namespace d3dx {

constexpr std::uint32_t kNoNeighbour = 0xFFFFFFFFu;

std::vector<std::uint32_t> FaceAdjacency(std::span<const Vector3> positions, std::span<const std::uint32_t> indices,
                                         float epsilon);

}  // namespace d3dx
