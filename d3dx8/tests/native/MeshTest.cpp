#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "BoxGeometry.h"
#include "MeshAdjacency.h"
#include "VertexFormat.h"

namespace {

using d3dx::Vector3;
constexpr std::uint32_t N = d3dx::kNoNeighbour;

TEST(Box, SidesAreFlatClockwiseFromOutsideAndCentred) {
  const d3dx::BoxGeometry box = d3dx::MakeBox(2, 4, 6);
  std::set<std::tuple<float, float, float>> corners;
  for (const auto& v : box.vertices) {
    EXPECT_EQ(std::fabs(v.position.x), 1.0f);
    EXPECT_EQ(std::fabs(v.position.y), 2.0f);
    EXPECT_EQ(std::fabs(v.position.z), 3.0f);
    corners.insert({v.position.x, v.position.y, v.position.z});
  }
  EXPECT_EQ(corners.size(), 8u);
  std::set<std::tuple<float, float, float>> normals;
  for (int f = 0; f < 12; ++f) {
    const auto& a = box.vertices[box.indices[f * 3]];
    const auto& b = box.vertices[box.indices[f * 3 + 1]];
    const auto& c = box.vertices[box.indices[f * 3 + 2]];
    const Vector3 n = d3dx::Vec3Normalize(d3dx::Vec3Cross(b.position - a.position, c.position - a.position));
    for (const auto* v : {&a, &b, &c}) {
      EXPECT_NEAR(d3dx::Vec3Dot(n, v->normal), 1.0f, 1e-6f) << "face " << f;
      // The normal points away from the centre.
      EXPECT_GT(d3dx::Vec3Dot(v->position, v->normal), 0.0f) << "face " << f;
    }
    normals.insert({n.x, n.y, n.z});
  }
  EXPECT_EQ(normals.size(), 6u);
}

TEST(Adjacency, FindsNeighboursAcrossSharedAndWeldedEdges) {
  struct Case {
    const char* what;
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> indices;
    float epsilon;
    std::vector<std::uint32_t> expected;
  };
  const std::vector<Vector3> quad{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  const std::vector<Vector3> split{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0.001f}, {1, 1, 0}, {1, 0, 0}};
  const Case cases[] = {
      {"shared vertices", quad, {0, 1, 2, 0, 2, 3}, 0.0f, {N, N, 1, 0, N, N}},
      {"split vertices welded", split, {0, 1, 2, 3, 4, 5}, 0.01f, {N, N, 1, 0, N, N}},
      {"split vertices too far apart", split, {0, 1, 2, 3, 4, 5}, 0.0f, {N, N, N, N, N, N}},
      {"same winding is no neighbour", quad, {0, 1, 2, 2, 0, 3}, 0.0f, {N, N, N, N, N, N}},
      {"index beyond the vertices", quad, {0, 1, 9, 9, 1, 3}, 0.0f, {N, 1, N, 0, N, N}},
  };
  for (const Case& c : cases) EXPECT_EQ(d3dx::FaceAdjacency(c.positions, c.indices, c.epsilon), c.expected) << c.what;
}

TEST(Adjacency, ClosesTheBox) {
  const d3dx::BoxGeometry box = d3dx::MakeBox(1, 1, 1);
  std::vector<Vector3> positions;
  for (const auto& v : box.vertices) positions.push_back(v.position);
  const std::vector<std::uint32_t> indices(box.indices.begin(), box.indices.end());
  const std::vector<std::uint32_t> adjacency = d3dx::FaceAdjacency(positions, indices, 0.0f);
  ASSERT_EQ(adjacency.size(), 36u);
  for (std::uint32_t f = 0; f < 12; ++f) {
    std::set<std::uint32_t> neighbours;
    for (int e = 0; e < 3; ++e) {
      const std::uint32_t g = adjacency[f * 3 + e];
      ASSERT_LT(g, 12u) << "face " << f << " edge " << e;
      neighbours.insert(g);
      EXPECT_TRUE(adjacency[g * 3] == f || adjacency[g * 3 + 1] == f || adjacency[g * 3 + 2] == f) << f << " " << g;
    }
    EXPECT_EQ(neighbours.size(), 3u) << "face " << f;
  }
}

}  // namespace

namespace {

TEST(VertexFormat, SizesMatchTheirParts) {
  struct Case {
    std::uint32_t fvf;
    unsigned size;
  };
  const Case cases[] = {
      {0x002, 12},         // XYZ
      {0x012, 24},         // XYZ | NORMAL
      {0x112, 32},         // XYZ | NORMAL | TEX1
      {0x144, 28},         // XYZRHW | DIFFUSE | TEX1
      {0x102, 20},         // XYZ | TEX1
      {0x0F2, 36},         // XYZ | NORMAL | PSIZE | DIFFUSE | SPECULAR
      {0x006, 16},         // XYZB1
      {0x00E, 32},         // XYZB5
      {0x202 | (1u << 16) | (2u << 18), 12 + 12 + 16},  // two sets: 3 and 4 floats
      {0x102 | (3u << 16), 16},  // one set of 1 float
      {0x802, 12 + 8 * 8},       // eight sets
      {0x000, 0},
      {0x010, 0},
      {0x902, 0},  // nine sets
  };
  for (const Case& c : cases) EXPECT_EQ(d3dx::VertexSize(c.fvf), c.size) << std::hex << c.fvf;
}

}  // namespace
