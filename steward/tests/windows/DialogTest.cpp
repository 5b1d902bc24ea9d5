// The updater's dialogs and the Cancel question, answered the way a user would: a helper thread finds
// the dialog by its caption, reads it and presses a button.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "SkinGeometry.h"
#include "SkinWindow.h"
#include "StewardResources.h"

namespace steward {
namespace {

struct Seen {
  std::string texts;  // every static text of the dialog, one per line
  bool found = false;
};

BOOL CALLBACK CollectText(HWND child, LPARAM lParam) {
  char text[512];
  char kind[32];
  GetClassNameA(child, kind, sizeof kind);
  if (lstrcmpiA(kind, "Static") == 0 && GetWindowTextA(child, text, sizeof text) > 0)
    reinterpret_cast<Seen*>(lParam)->texts += std::string(text) + "|";
  return TRUE;
}

// Waits for a top-level window with `caption`, records its texts and clicks the button `buttonId`.
std::thread Answer(const char* caption, int buttonId, Seen& seen) {
  return std::thread([caption, buttonId, &seen] {
    for (int i = 0; i < 500; ++i) {
      if (HWND dialog = FindWindowA(nullptr, caption); dialog && IsWindowVisible(dialog)) {
        seen.found = true;
        EnumChildWindows(dialog, CollectText, reinterpret_cast<LPARAM>(&seen));
        if (HWND button = GetDlgItem(dialog, buttonId)) {
          PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        } else {
          PostMessageA(dialog, WM_COMMAND, buttonId, 0);
        }
        return;
      }
      Sleep(10);
    }
  });
}

const HINSTANCE kModule = GetModuleHandleA(nullptr);

TEST(Dialogs, ProblemDialogShowsTheProblemAndTellsTheChoice) {
  for (int button : {IDOK, IDCANCEL}) {
    Seen seen;
    std::thread helper = Answer("We have a problem...", button, seen);
    const INT_PTR r = SkinWindow::ShowProblem(kModule, nullptr, "Problem: No update server found.");
    helper.join();
    EXPECT_TRUE(seen.found);
    EXPECT_EQ(r, button);
    EXPECT_EQ(seen.texts, "The update failed!|Problem: No update server found.|");
  }
}

TEST(Dialogs, WarningAndAboutCarryTheirTexts) {
  Seen warning;
  std::thread helper = Answer("Warning", IDOK, warning);
  SkinWindow::ShowOldVersionWarning(kModule, nullptr);
  helper.join();
  EXPECT_EQ(warning.texts,
            "\nThe update was not successful and you are starting an older version.\nThis is just a temporary solution "
            "and you may experience communication problems.|");

  Seen about;
  helper = Answer("About Steward", IDOK, about);
  SkinWindow::ShowAbout(kModule, nullptr);
  helper.join();
  EXPECT_NE(about.texts.find("Steward Version 1.0|"), std::string::npos);
}

class WindowDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window_.CreateModeless(), nullptr);
    SetWindowPos(window_.Handle(), HWND_TOPMOST, 300, 300, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  }
  int cancels_ = 0;
  SkinWindow window_{kModule, {nullptr, [this] { ++cancels_; }}};
};

TEST_F(WindowDialogs, CancelAsksFirst) {
  const LPARAM inCancel = MAKELPARAM((skin::kCancelLeft + skin::kCancelRight) / 2, 165);
  for (const auto& [button, cancels] : {std::pair{IDNO, 0}, std::pair{IDYES, 1}}) {
    Seen seen;
    std::thread helper = Answer("Cancel", button, seen);
    SendMessageA(window_.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, inCancel);
    helper.join();
    EXPECT_TRUE(seen.found);
    EXPECT_NE(seen.texts.find("Do you really want to cancel?"), std::string::npos);
    EXPECT_EQ(cancels_, cancels);
  }
  // Outside the Cancel area a click asks nothing.
  SendMessageA(window_.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  EXPECT_EQ(cancels_, 1);
}

TEST_F(WindowDialogs, SystemMenuHasTheAboutItem) {
  HMENU menu = GetSystemMenu(window_.Handle(), FALSE);
  char text[64] = {};
  ASSERT_GT(GetMenuStringA(menu, IDM_ABOUT, text, sizeof text, MF_BYCOMMAND), 0);
  EXPECT_STREQ(text, "&About Steward...");
  Seen about;
  std::thread helper = Answer("About Steward", IDOK, about);
  SendMessageA(window_.Handle(), WM_SYSCOMMAND, IDM_ABOUT, 0);
  helper.join();
  EXPECT_TRUE(about.found);
}

}  // namespace
}  // namespace steward
