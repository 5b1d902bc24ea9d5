#include "TrustDialogs.h"

#include <shellapi.h>

#include <string>

#include "Texts.h"
#include "resource.h"

namespace caravel {
namespace {

struct WarningState {
  std::string message;
  std::string page;
};

void OpenAddress(HWND owner, const std::string& address) {
  if (!address.empty()) ShellExecuteA(owner, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

INT_PTR CALLBACK WarningProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<WarningState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      state = reinterpret_cast<WarningState*>(lParam);
      SendDlgItemMessageA(dialog, IDC_PICTURE, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_WARNING)), 0);
      SetDlgItemTextA(dialog, IDC_MESSAGE, state->message.c_str());
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_MORE_INFO:
          OpenAddress(dialog, state->page);  // the dialog stays open
          return TRUE;
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, LOWORD(wParam));
          return TRUE;
      }
      break;
  }
  return FALSE;
}

struct TrustState {
  const PackRun* run;
  TrustAnswer answer{false, false};
};

INT_PTR CALLBACK TrustProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<TrustState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      state = reinterpret_cast<TrustState*>(lParam);
      HICON icon = LoadIcon(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDI_SIGNED));
      SendDlgItemMessageA(dialog, IDC_PICTURE, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
      const std::string& author = state->run->author;
      SetDlgItemTextA(dialog, IDC_AUTHOR, author.empty() ? "?" : author.c_str());
      // With no address there is nothing the button could open.
      EnableWindow(GetDlgItem(dialog, IDC_AUTHOR_INFO), !state->run->authorInfo.empty());
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_AUTHOR_INFO:
          OpenAddress(dialog, state->run->authorInfo);
          return TRUE;
        case IDOK:
          state->answer = {true, IsDlgButtonChecked(dialog, IDC_DONT_ASK) == BST_CHECKED};
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

bool AskWarning(const PackRun& run, UINT englishText, UINT germanText) {
  WarningState state{LoadText(Pick(run.german, englishText, germanText)), WarningPageAddress(run.german)};
  const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr),
                                         MAKEINTRESOURCEA(Pick(run.german, IDD_WARNING_EN, IDD_WARNING_DE)), nullptr,
                                         WarningProc, reinterpret_cast<LPARAM>(&state));
  return result == IDOK;
}

TrustAnswer AskTrust(const PackRun& run) {
  TrustState state{&run};
  DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(Pick(run.german, IDD_TRUST_EN, IDD_TRUST_DE)), nullptr,
                  TrustProc, reinterpret_cast<LPARAM>(&state));
  return state.answer;
}

void ShowNotAPack(const PackRun& run) {
  const std::string text = LoadText(Pick(run.german, IDS_NOT_A_PACK_EN, IDS_NOT_A_PACK_DE));
  MessageBoxA(nullptr, text.c_str(), kMessageCaption, MB_OK | MB_ICONERROR);
}

}  // namespace caravel
