// The command and reply texts of the shared command block.
#include <gtest/gtest.h>

#include <string>

#include "CommandBlockText.h"

using namespace nudgecom2;

namespace {

struct CommandCase {
  const char* name;
  std::int32_t id;
  std::optional<std::string_view> parameter;
  std::optional<std::string> expected;
};

const std::string kLongest(kMaxCommandChars - 4, 'p');  // "12(" + ... + ")" is exactly the limit

class CommandTextTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTextTest, FormsTheText) {
  const CommandCase& c = GetParam();
  EXPECT_EQ(CommandText(c.id, c.parameter), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTextTest,
    ::testing::Values(
        CommandCase{"NoParameter", 5, std::nullopt, "5()"},
        CommandCase{"EmptyParameter", 5, std::string_view(""), "5()"},
        CommandCase{"Parameter", 12, std::string_view("hello"), "12(hello)"},
        CommandCase{"NegativeId", -7, std::string_view("a b"), "-7(a b)"},
        CommandCase{"SmallestId", INT32_MIN, std::nullopt, "-2147483648()"},
        CommandCase{"StopsAtZero", 3, std::string_view("ab\0cd", 5), "3(ab)"},
        CommandCase{"Longest", 12, std::string_view(kLongest), "12(" + kLongest + ")"},
        CommandCase{"TooLong", 123, std::string_view(kLongest), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyLengthTest, StopsAtTheTerminatorOrTheEndOfTheView) {
  const char reply[] = {'o', 'k', '\0', 'x'};
  EXPECT_EQ(ReplyLength(reply, sizeof reply), 2u);
  EXPECT_EQ(ReplyLength("\0x", 2), 0u);
  const std::string unterminated(kCommandViewBytes, 'x');
  EXPECT_EQ(ReplyLength(unterminated.data(), unterminated.size()), kCommandViewBytes);
}

}  // namespace
