// NudgeCom2 created by its ProgID from JScript run by cscript, against the stand-in client.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "NudgeTestSupport.h"
#include "Standin.h"

using namespace nudgetest;
using standin::StandinProcess;

namespace {

constexpr UINT kCommandMessage = 0x4F1;
// A client that hangs journals its command only when it wakes, after the test has looked.
const char kUnchecked[] = "unchecked";

// The folder of the test scripts (a Windows path), given by the build.
std::string ScriptFolder() {
  const char* folder = std::getenv("NUDGECOM2_SCRIPTS");
  return folder ? folder : "";
}

std::string CallLine(const std::string& arguments) { return "cscript.exe //nologo call.js " + arguments; }

// cscript's output without the line end; it answers 0 even for a script it cannot find, so only the
// printed outcome tells.
std::string Outcome(const ProcessResult& result) {
  std::string text = result.output;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

struct ScriptCase {
  const char* name;
  const char* client;    // stand-in options, or nullptr for no client
  const char* call;      // call.js arguments
  const char* printed;
  const char* sent;      // command text the client read, nullptr when it got none, or kUnchecked
};

class ScriptTest : public ::testing::TestWithParam<ScriptCase> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ScriptFolder().empty());
    standin::ClearClientValues();
  }
  void TearDown() override { standin::ClearClientValues(); }
};

TEST_P(ScriptTest, PrintsTheOutcome) {
  const ScriptCase& c = GetParam();
  std::unique_ptr<StandinProcess> client;
  if (c.client) {
    client = std::make_unique<StandinProcess>(c.client);
    ASSERT_TRUE(client->ready());
  }
  EXPECT_EQ(Outcome(RunProgram(CallLine(c.call), ScriptFolder())), c.printed);
  if (!client || c.sent == kUnchecked) return;
  const auto commands = client->Received(kCommandMessage);
  if (c.sent) {
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].field, std::string("command=") + c.sent);
  } else {
    EXPECT_TRUE(commands.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ScriptTest,
    ::testing::Values(
        ScriptCase{"Echo", "--windows advanced", "Execute n:12 s:hello n:2000", "ok string 12(hello)", "12(hello)"},
        ScriptCase{"NullParamClearedBlock", "--windows advanced --command clear", "Execute n:5 null n:2000",
                   "ok string ", "5()"},
        ScriptCase{"EmptyParam", "--windows basic --command echo", "ExecuteBasic n:5 s: n:2000", "ok string 5()",
                   "5()"},
        ScriptCase{"Reply", "--windows advanced --command reply:done", "ExecuteAdvanced n:3 s:x n:2000",
                   "ok string done", "3(x)"},
        ScriptCase{"IgnoredCommandComesBack", "--windows advanced --command ignore", "Execute n:8 s:abc n:2000",
                   "ok string 8(abc)", ""},
        ScriptCase{"HungClientTimeOutZero", "--windows advanced --command hang:3000",
                   "ExecuteAdvanced n:1 s:z n:0", "error 0x80070005", kUnchecked},
        ScriptCase{"NoBasicClient", "--windows advanced", "ExecuteBasic n:1 s:z n:2000", "error 0x80004005",
                   nullptr},
        ScriptCase{"BasicIsOn", "--windows basic", "IsBrowserOnBasic", "ok number 1", nullptr},
        ScriptCase{"BasicIsOffWithoutClient", nullptr, "IsBrowserOnBasic", "ok number 0", nullptr},
        ScriptCase{"AdvancedIsOn", "--windows advanced", "IsBrowserOnAdvanced", "ok number 1", nullptr},
        ScriptCase{"CommunicatorIsOn", "--windows communicator", "IsCommunicatorOn", "ok number 1", nullptr},
        ScriptCase{"AvailabilitySet", "--windows communicator", "SetAvailability n:2 n:1000", "ok undefined",
                   nullptr},
        ScriptCase{"AvailabilityWithoutCommunicator", "--windows advanced", "SetAvailability n:2 n:1000",
                   "error 0x80004005", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptMenuTest, ChoosingAdvancedSendsToTheAdvancedWindow) {
  standin::ClearClientValues();
  StandinProcess client("--windows basic,advanced --command reply:chosen");
  ASSERT_TRUE(client.ready());
  ParkCursor();
  BackgroundProgram script(CallLine("Execute n:6 s:both n:2000"), ScriptFolder());
  ASSERT_NE(script.pid(), 0u);
  EXPECT_TRUE(AnswerTargetMenu(script.pid(), MenuChoice::Advanced));
  EXPECT_EQ(Outcome(script.Finish()), "ok string chosen");
  const auto commands = client.Received(kCommandMessage);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].window, "advanced");
  EXPECT_EQ(commands[0].field, "command=6(both)");
  standin::ClearClientValues();
}

TEST(ScriptMenuTest, DismissingTheMenuFails) {
  standin::ClearClientValues();
  StandinProcess client("--windows basic,advanced");
  ASSERT_TRUE(client.ready());
  ParkCursor();
  BackgroundProgram script(CallLine("Execute n:6 s:both n:2000"), ScriptFolder());
  ASSERT_NE(script.pid(), 0u);
  EXPECT_TRUE(AnswerTargetMenu(script.pid(), MenuChoice::Dismiss));
  EXPECT_EQ(Outcome(script.Finish()), "error 0x80004005");
  EXPECT_TRUE(client.Received(kCommandMessage).empty());
  standin::ClearClientValues();
}

}  // namespace
