#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "BorderRepair.h"
#include "TextureSlots.h"

namespace {

TEST(BorderRepair, EdgesTakeTheirInnerNeighbours) {
  // 4 x 4 texels of one byte pair each, numbered row * 10 + column, in rows of 5 texels (padding).
  constexpr unsigned kW = 4, kH = 4, kPitch = 10;
  std::vector<std::uint8_t> bits(kPitch * kH, 0xEE);
  for (unsigned y = 0; y < kH; ++y)
    for (unsigned x = 0; x < kW; ++x) bits[y * kPitch + x * 2] = bits[y * kPitch + x * 2 + 1] = std::uint8_t(y * 10 + x);
  lantern::RepairBorders(bits.data(), kPitch, kW, kH, 2);
  const std::uint8_t expected[kH][kW] = {{11, 11, 12, 12}, {11, 11, 12, 12}, {20, 21, 22, 23}, {30, 21, 22, 23}};
  for (unsigned y = 0; y < kH; ++y)
    for (unsigned x = 0; x < kW; ++x) EXPECT_EQ(bits[y * kPitch + x * 2], expected[y][x]) << x << "," << y;
  EXPECT_EQ(bits[8], 0xEE);  // padding untouched

  EXPECT_EQ(lantern::BorderRepairTexelBytes(22), 4u);
  EXPECT_EQ(lantern::BorderRepairTexelBytes(26), 2u);
  EXPECT_EQ(lantern::BorderRepairTexelBytes(0x31545844), 0u);
}

TEST(BorderRepair, SmallLevels) {
  std::vector<std::uint8_t> bits = {1, 2, 3, 4, 5, 6, 7, 8};
  const auto before = bits;
  // One texel wide or one row high: no inner neighbour to take.
  lantern::RepairBorders(bits.data(), 4, 1, 2, 4);
  lantern::RepairBorders(bits.data(), 4, 4, 1, 1);
  EXPECT_EQ(bits, before);
  // Two rows: row 0 takes row 1 from its second texel on; row 1 takes that back unchanged.
  lantern::RepairBorders(bits.data(), 4, 4, 2, 1);
  EXPECT_EQ(bits, (std::vector<std::uint8_t>{1, 6, 7, 8, 5, 6, 7, 8}));
}

TEST(TextureSlots, ReplaceWalksTheWholeList) {
  struct Node {
    Node* next;
    int* texture;
  };
  int a = 0, b = 0, c = 0;
  Node third{nullptr, &a}, second{&third, &b}, first{&second, &a};

  EXPECT_EQ(lantern::ReplaceTextureInList(&first, &a, &c), 2);
  EXPECT_EQ(first.texture, &c);
  EXPECT_EQ(second.texture, &b);
  EXPECT_EQ(third.texture, &c);
  // There and back restores every reference that was not already the new texture.
  EXPECT_EQ(lantern::ReplaceTextureInList(&first, &c, &a), 2);
  EXPECT_EQ(third.texture, &a);
  EXPECT_EQ(lantern::ReplaceTextureInList(&first, &b, static_cast<int*>(nullptr)), 1);
  EXPECT_EQ(second.texture, nullptr);
  EXPECT_EQ(lantern::ReplaceTextureInList(static_cast<Node*>(nullptr), &a, &b), 0);
}

}  // namespace
