#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListSort.h"

namespace lantern {
namespace {

struct Item {
  float distance;
  char name;
  Item* next = nullptr;
};

// Builds a list from "name:distance" pairs, sorts it farthest first and reads the names back.
std::string SortFarthestFirst(std::vector<Item>& items) {
  for (std::size_t i = 0; i + 1 < items.size(); ++i) items[i].next = &items[i + 1];
  Item* head = items.empty() ? nullptr : &items[0];
  head = StableSortList(head, &Item::next, [](const Item& a, const Item& b) { return a.distance > b.distance; });
  std::string names;
  for (Item* i = head; i; i = i->next) names += i->name;
  return names;
}

TEST(StableSortList, FarthestFirstKeepingTies) {
  struct Case {
    std::vector<Item> items;
    std::string want;
  };
  Case cases[] = {
      {{}, ""},
      {{{5, 'a'}}, "a"},
      {{{1, 'a'}, {2, 'b'}}, "ba"},
      {{{3, 'a'}, {2, 'b'}, {1, 'c'}}, "abc"},
      {{{1, 'a'}, {2, 'b'}, {3, 'c'}, {4, 'd'}, {5, 'e'}}, "edcba"},
      {{{2, 'a'}, {2, 'b'}, {2, 'c'}, {2, 'd'}}, "abcd"},
      {{{1, 'a'}, {9, 'b'}, {1, 'c'}, {9, 'd'}, {1, 'e'}, {9, 'f'}, {5, 'g'}}, "bdfgace"},
  };
  for (Case& c : cases) EXPECT_EQ(SortFarthestFirst(c.items), c.want);
}

TEST(StableSortList, LongListRelinksEveryNode) {
  std::vector<Item> items;
  for (int i = 0; i < 1000; ++i) items.push_back({static_cast<float>((i * 37) % 100), static_cast<char>(i % 26 + 'a')});
  for (std::size_t i = 0; i + 1 < items.size(); ++i) items[i].next = &items[i + 1];
  Item* head = StableSortList(&items[0], &Item::next, [](const Item& a, const Item& b) { return a.distance > b.distance; });
  int count = 0;
  for (Item* i = head; i; i = i->next, ++count) {
    if (i->next) {
      ASSERT_GE(i->distance, i->next->distance);
      // Equal keys stay in their original order, which the addresses record.
      if (i->distance == i->next->distance) ASSERT_LT(i, i->next);
    }
  }
  EXPECT_EQ(count, 1000);
}

}  // namespace
}  // namespace lantern
