// Starting the client from its registered executable and waiting for its window.
#include <gtest/gtest.h>

#include <string>

#include "Standin.h"
#include "clientlink/ClientLink.h"
#include "clientlink/Handshake.h"
#include "clientlink/RegistryNames.h"

using namespace clientlink;
using standin::StandinProcess;

namespace {

// NudgeCom2's parameters with waits short enough for a test.
ClientLinkParams QuickNudge(DWORD limitMs) {
  ClientLinkParams params = kNudgeCom2Link;
  params.startDelayMs = 200;
  params.pollIntervalMs = 100;
  params.startLimitMs = limitMs;
  return params;
}

class StartClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::ClearClientValues();
    readyPath_ = standin::UniqueTempPath("started-ready");
    journalPath_ = standin::UniqueTempPath("started-journal");
  }
  void TearDown() override {
    SetEnvironmentVariableA("LUMENHALL_STANDIN", nullptr);
    standin::ClearClientValues();
  }

  // The executable value points at the stand-in, which reads its options from the environment
  // because it is started without a command line.
  void RegisterStandin(const char* exeValue, const std::string& options) {
    standin::SetRegistryText(kDirectoriesKey, exeValue, standin::BesideThisProgram("standin.exe"));
    const std::string all = options + " --ready \"" + readyPath_ + "\" --journal \"" + journalPath_ + "\"";
    SetEnvironmentVariableA("LUMENHALL_STANDIN", all.c_str());
  }

  std::string readyPath_;
  std::string journalPath_;
};

TEST_F(StartClientTest, StartsTheAdvancedClientAndWaitsForItsWindow) {
  standin::SetRegistryText(kSelectionsKey, kAdvancedWindowValue, "12345678");  // stale: no such window
  RegisterStandin(kAdvancedExeValue, "--windows advanced --publish-delay 1500");
  HWND found = FindOrStartClient(QuickNudge(20000), ClientKind::Advanced);
  StandinProcess started(readyPath_, journalPath_);
  ASSERT_TRUE(started.WaitReady());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, started.window("advanced"));
  EXPECT_FALSE(started.Received(kClientConfirm).empty());
}

TEST_F(StartClientTest, StartsTheBasicClientFromItsOwnValue) {
  RegisterStandin(kBasicExeValue, "--windows basic");
  HWND found = FindOrStartClient(QuickNudge(20000), ClientKind::Basic);
  StandinProcess started(readyPath_, journalPath_);
  ASSERT_TRUE(started.WaitReady());
  EXPECT_EQ(found, started.window("basic"));
}

TEST_F(StartClientTest, ARunningClientIsReturnedWithoutStartingAnother) {
  StandinProcess running("--windows advanced");
  ASSERT_TRUE(running.ready());
  RegisterStandin(kAdvancedExeValue, "--windows advanced");
  EXPECT_EQ(FindOrStartClient(QuickNudge(5000), ClientKind::Advanced), running.window("advanced"));
  StandinProcess second(readyPath_, journalPath_);
  EXPECT_FALSE(second.WaitReady(1000));
}

TEST_F(StartClientTest, MissingExecutableValueGivesUpAtOnce) {
  // Waits that would outlast the test's time limit: only an immediate return passes.
  ClientLinkParams params = kNudgeCom2Link;
  params.startDelayMs = 900000;
  EXPECT_EQ(FindOrStartClient(params, ClientKind::Advanced), nullptr);
}

TEST_F(StartClientTest, AClientThatNeverAnswersIsGivenUpAndLeftRunning) {
  RegisterStandin(kAdvancedExeValue, "--windows advanced --publish none");
  EXPECT_EQ(FindOrStartClient(QuickNudge(1500), ClientKind::Advanced), nullptr);
  StandinProcess started(readyPath_, journalPath_);
  ASSERT_TRUE(started.WaitReady());
  EXPECT_TRUE(started.Running());
}

TEST_F(StartClientTest, DeliverablesThatDoNotStartTheClientOnlyLook) {
  RegisterStandin(kAdvancedExeValue, "--windows advanced");
  EXPECT_EQ(FindOrStartClient(kStewardLink, ClientKind::Advanced), nullptr);
  StandinProcess none(readyPath_, journalPath_);
  EXPECT_FALSE(none.WaitReady(1000));
}

}  // namespace
