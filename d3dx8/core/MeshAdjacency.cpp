#include "MeshAdjacency.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

namespace d3dx {
namespace {

// Maps every vertex to the first vertex at the same place (within epsilon).
std::vector<std::uint32_t> WeldVertices(std::span<const Vector3> positions, float epsilon) {
  std::vector<std::uint32_t> order(positions.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return positions[a].x < positions[b].x; });
  std::vector<std::uint32_t> representative(positions.size());
  std::iota(representative.begin(), representative.end(), 0u);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Vector3& p = positions[order[i]];
    for (std::size_t j = i; j-- > 0;) {
      const Vector3& q = positions[order[j]];
      if (p.x - q.x > epsilon) break;
      if (std::fabs(p.y - q.y) <= epsilon && std::fabs(p.z - q.z) <= epsilon) {
        representative[order[i]] = representative[order[j]];
        break;
      }
    }
  }
  return representative;
}

}  // namespace

std::vector<std::uint32_t> FaceAdjacency(std::span<const Vector3> positions, std::span<const std::uint32_t> indices,
                                         float epsilon) {
  const std::size_t faces = indices.size() / 3;
  std::vector<std::uint32_t> adjacency(faces * 3, kNoNeighbour);
  const std::vector<std::uint32_t> weld = WeldVertices(positions, epsilon);
  auto welded = [&](std::uint32_t index) { return index < weld.size() ? weld[index] : index; };

  // Directed edge (from, to) -> face and edge slot. A neighbour runs the same edge the other way.
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> edges;
  for (std::uint32_t f = 0; f < faces; ++f)
    for (std::uint32_t e = 0; e < 3; ++e) {
      const std::uint32_t from = welded(indices[f * 3 + e]), to = welded(indices[f * 3 + (e + 1) % 3]);
      edges.emplace(std::pair{from, to}, f * 3 + e);
    }
  for (std::uint32_t f = 0; f < faces; ++f)
    for (std::uint32_t e = 0; e < 3; ++e) {
      const std::uint32_t from = welded(indices[f * 3 + e]), to = welded(indices[f * 3 + (e + 1) % 3]);
      if (from == to) continue;
      const auto other = edges.find({to, from});
      if (other == edges.end() || other->second / 3 == f) continue;
      adjacency[f * 3 + e] = other->second / 3;
    }
  return adjacency;
}

}  // namespace d3dx
