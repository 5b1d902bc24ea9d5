// Finding and confirming client windows, against a stand-in client in its own process.
#include <gtest/gtest.h>

#include <string>

#include "Standin.h"
#include "clientlink/ClientLink.h"
#include "clientlink/Handshake.h"
#include "clientlink/RegistryNames.h"

using namespace clientlink;
using standin::StandinProcess;

namespace {

class HandshakeTest : public ::testing::Test {
 protected:
  void SetUp() override { standin::ClearClientValues(); }
  void TearDown() override { standin::ClearClientValues(); }
};

struct ValidateCase {
  const char* name;
  const char* options;     // how the stand-in answers
  const char* window;      // which of its windows is checked
  const ClientLinkParams* params;
  ClientKind kind;
  bool accepted;
};

const ValidateCase kValidateCases[] = {
    {"well_behaved_advanced", "--windows advanced", "advanced", &kNudgeCom2Link, ClientKind::Advanced, true},
    {"well_behaved_basic", "--windows basic", "basic", &kCaravelLink, ClientKind::Basic, true},
    {"query_answers_zero", "--query-answer zero", "advanced", &kNudgeCom2Link, ClientKind::Advanced, false},
    {"query_answers_dead_window", "--query-answer dead", "advanced", &kNudgeCom2Link, ClientKind::Advanced, false},
    {"confirm_goes_to_answering_window", "--query-answer other", "advanced", &kCaravelLink, ClientKind::Advanced, true},
    {"confirm_answers_776", "--confirm-answer 776", "advanced", &kNudgeCom2Link, ClientKind::Advanced, false},
    {"confirm_answers_778", "--confirm-answer 778", "advanced", &kNudgeCom2Link, ClientKind::Advanced, false},
    {"wrong_kind_code", "--windows advanced", "advanced", &kNudgeCom2Link, ClientKind::Basic, false},
    // VelaCo2 tries 0x9793 and falls back to 0x9193.
    {"vela_falls_back_to_basic_code", "--windows basic", "basic", &kVelaCo2Link, ClientKind::Basic, true},
    // A Basic window that only knows the Advanced code: fine for VelaCo2, not for NudgeCom2's Basic check.
    {"vela_accepts_9793_only_basic", "--windows basic --basic-codes 9793", "basic", &kVelaCo2Link,
     ClientKind::Basic, true},
    {"nudge_rejects_9793_only_basic", "--windows basic --basic-codes 9793", "basic", &kNudgeCom2Link,
     ClientKind::Basic, false},
    {"steward_only_tries_9793", "--windows advanced --advanced-codes 9193", "advanced", &kStewardLink,
     ClientKind::Advanced, false},
    // NudgeCom2 waits 1000 ms for the query.
    {"query_slower_than_time_out", "--query-delay 2500", "advanced", &kNudgeCom2Link, ClientKind::Advanced, false},
};

class ValidateClientWindowTest : public HandshakeTest, public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(ValidateClientWindowTest, AcceptsOnlyACompleteHandshake) {
  const ValidateCase& c = GetParam();
  StandinProcess client(c.options);
  ASSERT_TRUE(client.ready());
  HWND window = client.window(c.window);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ValidateClientWindow(*c.params, window, c.kind), c.accepted);
  // The query always went to the registered window itself.
  const auto queries = client.Received(kClientQuery);
  ASSERT_FALSE(queries.empty());
  EXPECT_EQ(queries.front().window, c.window);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidateClientWindowTest, ::testing::ValuesIn(kValidateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandshakeTest, StaleHandleFailsWithoutAnyMessage) {
  HWND stale;
  {
    StandinProcess client("--windows advanced");
    ASSERT_TRUE(client.ready());
    stale = client.window("advanced");
    EXPECT_EQ(client.Quit(), 0u);
  }
  EXPECT_FALSE(ValidateClientWindow(kNudgeCom2Link, stale, ClientKind::Advanced));
  EXPECT_FALSE(ValidateClientWindow(kNudgeCom2Link, nullptr, ClientKind::Advanced));
}

TEST_F(HandshakeTest, CommunicatorHasItsOwnHandshake) {
  StandinProcess good("--windows advanced,communicator");
  ASSERT_TRUE(good.ready());
  EXPECT_TRUE(ValidateCommunicatorWindow(good.window("communicator")));
  EXPECT_FALSE(ValidateCommunicatorWindow(good.window("advanced")));
  EXPECT_FALSE(ValidateClientWindow(kNudgeCom2Link, good.window("communicator"), ClientKind::Advanced));
  const auto confirms = good.Received(kCommunicatorConfirm);
  ASSERT_FALSE(confirms.empty());
  EXPECT_EQ(confirms.front().wParam, kCommunicatorConfirmCode);

  StandinProcess wrong("--windows communicator --communicator-confirm-answer 9722");
  ASSERT_TRUE(wrong.ready());
  EXPECT_FALSE(ValidateCommunicatorWindow(wrong.window("communicator")));
}

TEST_F(HandshakeTest, FindClientWindowReadsThePublishedText) {
  StandinProcess client("--windows basic,advanced,communicator");
  ASSERT_TRUE(client.ready());
  const struct {
    ClientKind kind;
    const char* window;
  } kinds[] = {{ClientKind::Basic, "basic"}, {ClientKind::Advanced, "advanced"}, {ClientKind::Communicator, "communicator"}};
  for (const auto& k : kinds) {
    WindowText text;
    ASSERT_TRUE(FindClientWindow(kNudgeCom2Link, k.kind, text)) << k.window;
    EXPECT_EQ(WindowFromText(text), client.window(k.window)) << k.window;
  }
  // Steward reads only the Advanced value.
  WindowText text;
  EXPECT_FALSE(FindClientWindow(kStewardLink, ClientKind::Basic, text));
  EXPECT_TRUE(FindClientWindow(kStewardLink, ClientKind::Advanced, text));
}

TEST_F(HandshakeTest, FindClientWindowRefusesMissingAndOversizedValues) {
  WindowText text;
  EXPECT_FALSE(FindClientWindow(kNudgeCom2Link, ClientKind::Advanced, text));

  // 63 characters and the terminator fill the buffer exactly; one more does not fit.
  standin::SetRegistryText(kSelectionsKey, kAdvancedWindowValue, "7" + std::string(62, ' '));
  ASSERT_TRUE(FindClientWindow(kNudgeCom2Link, ClientKind::Advanced, text));
  EXPECT_EQ(WindowFromText(text), reinterpret_cast<HWND>(7));
  standin::SetRegistryText(kSelectionsKey, kAdvancedWindowValue, "7" + std::string(63, ' '));
  EXPECT_FALSE(FindClientWindow(kNudgeCom2Link, ClientKind::Advanced, text));
}

TEST(WindowFromTextTest, UsesTheRuntimeDecimalConversion) {
  EXPECT_EQ(WindowFromText("196742"), reinterpret_cast<HWND>(196742));
  EXPECT_EQ(WindowFromText("  88xyz"), reinterpret_cast<HWND>(88));
  EXPECT_EQ(WindowFromText("xyz"), nullptr);
  EXPECT_EQ(WindowFromText(""), nullptr);
  EXPECT_EQ(WindowFromText(nullptr), nullptr);
}

}  // namespace
