// The stand-in's own contract with the tests of the deliverables: shared-memory commands answered as
// told, atoms and commands journaled, WM_QUIT obeyed.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Standin.h"

using standin::StandinProcess;

namespace {

constexpr UINT kCommandMessage = WM_USER + 241;
constexpr DWORD kBlockBytes = 100000;
constexpr DWORD kViewBytes = 4099;

// Sends a command the way a caller does: an unnamed mapping whose handle is valid in this process.
struct CommandResult {
  bool sent;
  std::string reply;  // up to the terminator or the end of the view
};

CommandResult SendCommand(HWND window, const std::string& command, UINT timeoutMs = 5000) {
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBlockBytes, nullptr);
  char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kViewBytes));
  lstrcpynA(view, command.c_str(), kViewBytes);
  DWORD_PTR answer = 0;
  CommandResult result;
  result.sent = SendMessageTimeoutA(window, kCommandMessage, GetCurrentProcessId(), reinterpret_cast<LPARAM>(mapping),
                                    SMTO_ABORTIFHUNG | SMTO_BLOCK, timeoutMs, &answer) != 0;
  std::size_t length = 0;
  while (length < kViewBytes && view[length] != '\0') ++length;
  result.reply.assign(view, length);
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  return result;
}

struct CommandCase {
  const char* mode;
  const char* expectedReply;
};

class StandinCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(StandinCommandTest, AnswersAsTold) {
  const CommandCase& c = GetParam();
  StandinProcess client(std::string("--publish none --command ") + c.mode);
  ASSERT_TRUE(client.ready());
  const CommandResult result = SendCommand(client.window("advanced"), "12(hello)");
  EXPECT_TRUE(result.sent);
  EXPECT_EQ(result.reply, c.expectedReply);
  const auto commands = client.Received(kCommandMessage);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, GetCurrentProcessId());
  EXPECT_EQ(commands[0].field, std::string("command=") + (std::string(c.mode) == "ignore" ? "" : "12(hello)"));
}

INSTANTIATE_TEST_SUITE_P(Modes, StandinCommandTest,
                         ::testing::Values(CommandCase{"echo", "12(hello)"}, CommandCase{"ignore", "12(hello)"},
                                           CommandCase{"clear", ""}, CommandCase{"reply:fine", "fine"},
                                           CommandCase{"measure", "102400"}),  // 100000 bytes in whole pages
                         [](const auto& info) {
                           std::string name = info.param.mode;
                           return name.substr(0, name.find(':'));
                         });

TEST(StandinTest, FillLeavesNoTerminatorInTheView) {
  StandinProcess client("--publish none --command fill");
  ASSERT_TRUE(client.ready());
  const CommandResult result = SendCommand(client.window("advanced"), "1()");
  EXPECT_EQ(result.reply, std::string(kViewBytes, 'x'));
}

TEST(StandinTest, FillBlockWritesPastTheViewToTheEndOfTheBlock) {
  StandinProcess client("--publish none --command fill-block");
  ASSERT_TRUE(client.ready());
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBlockBytes, nullptr);
  const char* block = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(block, nullptr);
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutA(client.window("advanced"), kCommandMessage, GetCurrentProcessId(),
                                reinterpret_cast<LPARAM>(mapping), SMTO_ABORTIFHUNG, 5000, &answer), 0);
  EXPECT_EQ(block[kViewBytes], 'x');
  EXPECT_EQ(block[kBlockBytes - 1], 'x');
  UnmapViewOfFile(block);
  CloseHandle(mapping);
}

TEST(StandinTest, HungClientTimesOut) {
  StandinProcess client("--publish none --command hang:3000");
  ASSERT_TRUE(client.ready());
  EXPECT_FALSE(SendCommand(client.window("advanced"), "1()", 200).sent);
}

TEST(StandinTest, JournalsAtomTextsAndObeysWmQuit) {
  StandinProcess client("--publish none");
  ASSERT_TRUE(client.ready());
  HWND window = client.window("advanced");
  const ATOM atom = GlobalAddAtomA("C:\\Lumenhall\\Doors\\hall.door");
  SendMessageA(window, 1163, atom, 0);
  SendMessageA(window, 1167, 0, atom);
  SendMessageA(window, 1168, 0, 0);
  PostMessageA(window, WM_QUIT, 0, 0);
  EXPECT_EQ(client.Quit(), 0u);

  const auto journal = client.Journal();
  ASSERT_EQ(journal.size(), 4u);
  EXPECT_EQ(journal[0].message, 1163u);
  EXPECT_EQ(journal[0].field, "watom=C:\\Lumenhall\\Doors\\hall.door");
  EXPECT_EQ(journal[1].field, "latom=C:\\Lumenhall\\Doors\\hall.door");
  EXPECT_EQ(journal[2].field, "");
  EXPECT_EQ(journal[3].window, "thread");
  EXPECT_EQ(journal[3].message, static_cast<UINT>(WM_QUIT));
  GlobalDeleteAtom(atom);
}

}  // namespace
