#include "DecimalText.h"

#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

namespace {

TEST(LeadingDecimal, ReadsLikeTheRuntime) {
  struct Case {
    std::string_view text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"123", 123},
      {"  42abc", 42},
      {"\t\n 9", 9},
      {"-5", -5},
      {"+7", 7},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"12 34", 12},
      // Handles are written unsigned; the 32-bit wrap gives back the same bits.
      {"4294967295", -1},
      {"2147483648", INT32_MIN},
      {"4294967296", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(clientlink::LeadingDecimal(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
