// NudgeCom2 driven by a C++ caller through CoCreateInstance, against the stand-in client in its own
// process: the commands it receives through the shared block, the replies, the menu and the failures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "NudgeTestSupport.h"
#include "Standin.h"
#include "clientlink/RegistryNames.h"

using namespace nudgetest;
using standin::JournalEntry;
using standin::StandinProcess;

namespace {

constexpr UINT kCommandMessage = 0x4F1;
constexpr UINT kAvailabilityMessage = 0x598;

class NudgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::ClearClientValues();
    ASSERT_EQ(CreateNudge(nudge_), S_OK);
  }
  void TearDown() override {
    nudge_.Reset();
    SetEnvironmentVariableA("LUMENHALL_STANDIN", nullptr);
    standin::ClearClientValues();
  }

  ComApartment apartment_;
  ComRef<INudgeCommand2> nudge_;
};

std::string Decimal(HWND window) { return std::to_string(reinterpret_cast<UINT_PTR>(window)); }

// --- Commands and replies -------------------------------------------------------------------------

struct ReplyCase {
  const char* name;
  const char* client;                  // the stand-in's --command mode
  std::optional<std::wstring> param;   // nullopt: a null BSTR
  const char* sent;                    // what the client read from the block
  std::optional<std::wstring> reply;   // nullopt: a null reply
};

class ReplyTest : public NudgeTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyTest, CarriesTheCommandAndReturnsTheReply) {
  const ReplyCase& c = GetParam();
  StandinProcess client(std::string("--windows advanced --command ") + c.client);
  ASSERT_TRUE(client.ready());
  Bstr param = c.param ? Bstr(c.param->c_str()) : Bstr();
  Bstr reply;
  EXPECT_EQ(nudge_->Execute(5, param.get(), 2000, reply.out()), S_OK);
  ASSERT_EQ(reply.null(), !c.reply.has_value());
  if (c.reply) EXPECT_EQ(reply.text(), *c.reply);

  const auto commands = client.Received(kCommandMessage);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].window, "advanced");
  EXPECT_EQ(commands[0].wParam, GetCurrentProcessId());
  EXPECT_EQ(commands[0].field, std::string("command=") + c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyTest,
    ::testing::Values(
        ReplyCase{"NullParamClearedBlock", "clear", std::nullopt, "5()", std::nullopt},
        ReplyCase{"EmptyParam", "echo", L"", "5()", L"5()"},
        ReplyCase{"ParamAndReply", "reply:fine", L"hello", "5(hello)", L"fine"},
        ReplyCase{"IgnoredCommandComesBack", "ignore", L"hello", "", L"5(hello)"},
        ReplyCase{"UnterminatedReplyEndsWithTheView", "fill-block", L"x", "5(x)", std::wstring(4099, L'x')},
        // The client sees a block of 100000 bytes (whole pages: 102400) behind the 4099 mapped.
        ReplyCase{"WholeBlockBehindTheView", "measure", L"x", "5(x)", L"102400"},
        ReplyCase{"EightBitText", "echo", L"caf\u00e9", "5(caf\xe9)", L"5(caf\u00e9)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NudgeTest, ParameterUpToTheLimitIsSentWholeAndALongerOneIsRefused) {
  StandinProcess client("--windows advanced --command clear");
  ASSERT_TRUE(client.ready());
  const std::wstring longest(4092, L'p');  // "5(" + 4092 + ")" is 4095 characters
  Bstr fits(longest.c_str());
  Bstr reply;
  EXPECT_EQ(nudge_->ExecuteAdvanced(5, fits.get(), 2000, reply.out()), S_OK);
  ASSERT_EQ(client.Received(kCommandMessage).size(), 1u);
  EXPECT_EQ(client.Received(kCommandMessage)[0].field, "command=5(" + std::string(4092, 'p') + ")");

  Bstr tooLong((longest + L"p").c_str());
  EXPECT_EQ(nudge_->ExecuteAdvanced(5, tooLong.get(), 2000, reply.out()), E_INVALIDARG);
  EXPECT_TRUE(reply.null());
  EXPECT_EQ(client.Received(kCommandMessage).size(), 1u);
}

TEST_F(NudgeTest, ParameterTheRuntimeCannotConvertIsRefused) {
  StandinProcess client("--windows advanced");
  ASSERT_TRUE(client.ready());
  Bstr param(L"a\u4e2db");
  Bstr reply;
  EXPECT_EQ(nudge_->ExecuteAdvanced(5, param.get(), 2000, reply.out()), E_INVALIDARG);
  EXPECT_TRUE(reply.null());
  EXPECT_TRUE(client.Received(kCommandMessage).empty());
}

TEST_F(NudgeTest, HungClientWithTimeOutZeroGivesAccessDeniedAndTheBlockAsItIs) {
  StandinProcess client("--windows basic --command hang:3000");
  ASSERT_TRUE(client.ready());
  Bstr param(L"slow");
  Bstr reply;
  EXPECT_EQ(nudge_->ExecuteBasic(7, param.get(), 0, reply.out()), E_ACCESSDENIED);
  EXPECT_EQ(reply.text(), L"7(slow)");
}

// --- Which client ---------------------------------------------------------------------------------

using ExecuteMethod = HRESULT (STDMETHODCALLTYPE INudgeCommand2::*)(LONG, BSTR, LONG, BSTR*);

struct NoClientCase {
  const char* name;
  ExecuteMethod method;
  const char* otherWindow;  // a window of the other kind that is up, or nullptr
};

class NoClientTest : public NudgeTest, public ::testing::WithParamInterface<NoClientCase> {};

TEST_P(NoClientTest, FailsAndLeavesANullReply) {
  // No executable is registered, so the wanted client cannot be started either.
  const NoClientCase& c = GetParam();
  std::unique_ptr<StandinProcess> other;
  if (c.otherWindow) {
    other = std::make_unique<StandinProcess>(std::string("--windows ") + c.otherWindow);
    ASSERT_TRUE(other->ready());
  }
  BSTR reply = reinterpret_cast<BSTR>(static_cast<UINT_PTR>(1));  // whatever the caller's variable held
  Bstr param(L"x");
  EXPECT_EQ((nudge_.get()->*c.method)(3, param.get(), 1000, &reply), E_FAIL);
  EXPECT_EQ(reply, nullptr);
  if (other) EXPECT_TRUE(other->Received(kCommandMessage).empty());
}

INSTANTIATE_TEST_SUITE_P(Methods, NoClientTest,
                         ::testing::Values(NoClientCase{"Basic", &INudgeCommand2::ExecuteBasic, "advanced"},
                                           NoClientCase{"Advanced", &INudgeCommand2::ExecuteAdvanced, "basic"},
                                           NoClientCase{"Either", &INudgeCommand2::Execute, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NudgeTest, StartsTheBasicClientWhenNoneRuns) {
  const std::string ready = standin::UniqueTempPath("nudge-started-ready");
  const std::string journal = standin::UniqueTempPath("nudge-started-journal");
  standin::SetRegistryText(clientlink::kDirectoriesKey, clientlink::kBasicExeValue,
                           standin::BesideThisProgram("standin.exe"));
  const std::string options = "--windows basic --command reply:started --ready \"" + ready + "\" --journal \"" +
                              journal + "\"";
  SetEnvironmentVariableA("LUMENHALL_STANDIN", options.c_str());

  Bstr param(L"go");
  Bstr reply;
  EXPECT_EQ(nudge_->ExecuteBasic(9, param.get(), 2000, reply.out()), S_OK);
  StandinProcess started(ready, journal);
  ASSERT_TRUE(started.WaitReady());
  EXPECT_EQ(reply.text(), L"started");
  ASSERT_EQ(started.Received(kCommandMessage).size(), 1u);
  EXPECT_EQ(started.Received(kCommandMessage)[0].field, "command=9(go)");
}

struct MenuCase {
  const char* name;
  MenuChoice choice;
  HRESULT expected;
  const char* receiver;  // the window that gets the command, or nullptr
};

class TargetMenuTest : public NudgeTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(TargetMenuTest, TheUsersChoiceDecides) {
  const MenuCase& c = GetParam();
  StandinProcess client("--windows basic,advanced --command reply:taken");
  ASSERT_TRUE(client.ready());
  ParkCursor();
  bool menuShown = false;
  std::thread user([&] { menuShown = AnswerTargetMenu(GetCurrentProcessId(), c.choice); });
  Bstr param(L"pick");
  Bstr reply;
  const HRESULT result = nudge_->Execute(4, param.get(), 2000, reply.out());
  user.join();
  ASSERT_TRUE(menuShown);
  EXPECT_EQ(result, c.expected);
  const auto commands = client.Received(kCommandMessage);
  if (c.receiver) {
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].window, c.receiver);
    EXPECT_EQ(commands[0].field, "command=4(pick)");
    EXPECT_EQ(reply.text(), L"taken");
  } else {
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(reply.null());
  }
}

INSTANTIATE_TEST_SUITE_P(Choices, TargetMenuTest,
                         ::testing::Values(MenuCase{"Basic", MenuChoice::Basic, S_OK, "basic"},
                                           MenuCase{"Advanced", MenuChoice::Advanced, S_OK, "advanced"},
                                           MenuCase{"Dismissed", MenuChoice::Dismiss, E_FAIL, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Presence -------------------------------------------------------------------------------------

enum class Ask { Basic, Advanced, Communicator };

struct PresenceCase {
  const char* name;
  const char* client;
  Ask ask;
  LONG expected;
};

class PresenceTest : public NudgeTest, public ::testing::WithParamInterface<PresenceCase> {};

TEST_P(PresenceTest, AnswersOneOnlyForAConfirmedWindow) {
  const PresenceCase& c = GetParam();
  StandinProcess client(c.client);
  ASSERT_TRUE(client.ready());
  LONG on = -1;
  switch (c.ask) {
    case Ask::Basic: EXPECT_EQ(nudge_->IsBrowserOnBasic(&on), S_OK); break;
    case Ask::Advanced: EXPECT_EQ(nudge_->IsBrowserOnAdvanced(&on), S_OK); break;
    case Ask::Communicator: EXPECT_EQ(nudge_->IsCommunicatorOn(&on), S_OK); break;
  }
  EXPECT_EQ(on, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresenceTest,
    ::testing::Values(
        PresenceCase{"Basic", "--windows basic", Ask::Basic, 1},
        PresenceCase{"Advanced", "--windows advanced", Ask::Advanced, 1},
        PresenceCase{"BasicAbsent", "--windows advanced", Ask::Basic, 0},
        PresenceCase{"BasicKnowingOnlyTheAdvancedCode", "--windows basic --basic-codes 9793", Ask::Basic, 0},
        PresenceCase{"AdvancedWrongConfirm", "--windows advanced --confirm-answer 778", Ask::Advanced, 0},
        PresenceCase{"Communicator", "--windows communicator", Ask::Communicator, 1},
        PresenceCase{"CommunicatorAbsent", "--windows advanced", Ask::Communicator, 0},
        PresenceCase{"CommunicatorWrongConfirm", "--windows communicator --communicator-confirm-answer 9720",
                     Ask::Communicator, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NudgeTest, AskingForTheBasicClientNeverStartsIt) {
  const std::string ready = standin::UniqueTempPath("nudge-unwanted-ready");
  const std::string journal = standin::UniqueTempPath("nudge-unwanted-journal");
  standin::SetRegistryText(clientlink::kSelectionsKey, clientlink::kBasicWindowValue, "12345678");  // stale
  standin::SetRegistryText(clientlink::kDirectoriesKey, clientlink::kBasicExeValue,
                           standin::BesideThisProgram("standin.exe"));
  const std::string options = "--windows basic --ready \"" + ready + "\" --journal \"" + journal + "\"";
  SetEnvironmentVariableA("LUMENHALL_STANDIN", options.c_str());

  LONG on = -1;
  EXPECT_EQ(nudge_->IsBrowserOnBasic(&on), S_OK);
  EXPECT_EQ(on, 0);
  StandinProcess unwanted(ready, journal);
  EXPECT_FALSE(unwanted.WaitReady(4000));  // a start would have put a client up before the call returned
}

// --- Availability ---------------------------------------------------------------------------------

enum class Registered { Nothing, Zero, AdvancedWindow, Communicator };

struct AvailabilityCase {
  const char* name;
  const char* client;
  Registered registered;
  LONG timeoutMs;
  HRESULT expected;
};

class AvailabilityTest : public NudgeTest, public ::testing::WithParamInterface<AvailabilityCase> {};

TEST_P(AvailabilityTest, GoesOnlyToAConfirmedCommunicator) {
  const AvailabilityCase& c = GetParam();
  StandinProcess client(std::string(c.client) + " --publish advanced");
  ASSERT_TRUE(client.ready());
  switch (c.registered) {
    case Registered::Nothing: break;
    case Registered::Zero:
      standin::SetRegistryText(clientlink::kCommunicatorSelectionsKey, clientlink::kCommunicatorWindowValue, "0");
      break;
    case Registered::AdvancedWindow:
      standin::SetRegistryText(clientlink::kCommunicatorSelectionsKey, clientlink::kCommunicatorWindowValue,
                               Decimal(client.window("advanced")));
      break;
    case Registered::Communicator:
      standin::SetRegistryText(clientlink::kCommunicatorSelectionsKey, clientlink::kCommunicatorWindowValue,
                               Decimal(client.window("communicator")));
      break;
  }
  EXPECT_EQ(nudge_->SetAvailability(7, c.timeoutMs), c.expected);
  const auto sent = client.Received(kAvailabilityMessage);
  if (c.expected == E_FAIL) {
    EXPECT_TRUE(sent.empty());
  } else {
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].window, "communicator");
    EXPECT_EQ(sent[0].wParam, 7u);
    EXPECT_EQ(sent[0].lParam, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AvailabilityTest,
    ::testing::Values(
        AvailabilityCase{"NoCommunicator", "--windows advanced", Registered::Nothing, 1000, E_FAIL},
        AvailabilityCase{"ZeroHandle", "--windows advanced", Registered::Zero, 1000, E_FAIL},
        AvailabilityCase{"NotACommunicator", "--windows advanced", Registered::AdvancedWindow, 1000, E_FAIL},
        AvailabilityCase{"Sent", "--windows advanced,communicator", Registered::Communicator, 1000, S_OK},
        AvailabilityCase{"TimedOut", "--windows advanced,communicator --availability-hang 3000",
                         Registered::Communicator, 200, E_ACCESSDENIED}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Null out pointers ----------------------------------------------------------------------------

struct NullOutCase {
  const char* name;
  std::function<HRESULT(INudgeCommand2*)> call;
};

class NullOutTest : public NudgeTest, public ::testing::WithParamInterface<NullOutCase> {};

TEST_P(NullOutTest, IsAnInvalidArgument) { EXPECT_EQ(GetParam().call(nudge_.get()), E_INVALIDARG); }

INSTANTIATE_TEST_SUITE_P(
    Methods, NullOutTest,
    ::testing::Values(
        NullOutCase{"Execute", [](INudgeCommand2* n) { return n->Execute(1, nullptr, 100, nullptr); }},
        NullOutCase{"ExecuteBasic", [](INudgeCommand2* n) { return n->ExecuteBasic(1, nullptr, 100, nullptr); }},
        NullOutCase{"ExecuteAdvanced",
                    [](INudgeCommand2* n) { return n->ExecuteAdvanced(1, nullptr, 100, nullptr); }},
        NullOutCase{"IsBrowserOnBasic", [](INudgeCommand2* n) { return n->IsBrowserOnBasic(nullptr); }},
        NullOutCase{"IsBrowserOnAdvanced", [](INudgeCommand2* n) { return n->IsBrowserOnAdvanced(nullptr); }},
        NullOutCase{"IsCommunicatorOn", [](INudgeCommand2* n) { return n->IsCommunicatorOn(nullptr); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
