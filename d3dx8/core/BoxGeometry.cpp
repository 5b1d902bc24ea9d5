#include "BoxGeometry.h"

namespace d3dx {

BoxGeometry MakeBox(float width, float height, float depth) {
  // Per side: outward normal n and in-plane axes u, v with cross(v, u) = n, so the corners
  // -u-v, -u+v, u+v, u-v run clockwise seen from outside (left-handed).
  struct Side {
    Vector3 n, u, v;
  };
  static constexpr Side kSides[6] = {
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}},
  };
  static constexpr float kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  const Vector3 half{width * 0.5f, height * 0.5f, depth * 0.5f};

  BoxGeometry box{};
  for (int s = 0; s < 6; ++s) {
    const Side& side = kSides[s];
    for (int c = 0; c < 4; ++c) {
      const Vector3 unit = side.n + side.u * kCorners[c][0] + side.v * kCorners[c][1];
      box.vertices[s * 4 + c] = {{unit.x * half.x, unit.y * half.y, unit.z * half.z}, side.n};
    }
    const std::uint16_t first = std::uint16_t(s * 4);
    const std::uint16_t corners[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) box.indices[s * 6 + i] = std::uint16_t(first + corners[i]);
  }
  return box;
}

}  // namespace d3dx
