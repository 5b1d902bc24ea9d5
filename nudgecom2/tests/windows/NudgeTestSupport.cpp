#include "NudgeTestSupport.h"

#include <vector>

#include "Standin.h"

namespace nudgetest {
namespace {

constexpr wchar_t kProgId[] = L"NudgeCom2.NudgeComand2";
constexpr POINT kMenuCorner{560, 420};  // away from the stand-in's windows
constexpr POINT kBesideMenu{20, 700};
constexpr DWORD kMenuCloseWaitMs = 10000;

struct MenuSearch {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<MenuSearch*>(parameter);
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->pid && lstrcmpA(className, "#32768") == 0 && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

void Click(POINT at) {
  SetCursorPos(at.x, at.y);
  Sleep(100);  // let the menu see the pointer arrive and select the item under it
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
}

HANDLE InheritableOutput(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool StartProgram(const std::string& commandLine, const std::string& folder, HANDLE output,
                  PROCESS_INFORMATION& info) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = output;
  startup.hStdError = output;
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  return CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info) != 0;
}

}  // namespace

HRESULT CreateNudge(ComRef<INudgeCommand2>& nudge) {
  CLSID clsid{};
  const HRESULT found = CLSIDFromProgID(kProgId, &clsid);
  if (FAILED(found)) return found;
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_INudgeCommand2, nudge.outVoid());
}

std::string NudgeDllPath() { return standin::BesideThisProgram("NudgeCom2.dll"); }

ProcessResult RunProgram(const std::string& commandLine, const std::string& folder) {
  BackgroundProgram program(commandLine, folder);
  return program.Finish();
}

BackgroundProgram::BackgroundProgram(const std::string& commandLine, const std::string& folder)
    : outputPath_(standin::UniqueTempPath("nudge-output")) {
  HANDLE output = InheritableOutput(outputPath_);
  PROCESS_INFORMATION info{};
  if (output != INVALID_HANDLE_VALUE && StartProgram(commandLine, folder, output, info)) {
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
  }
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
}

BackgroundProgram::~BackgroundProgram() {
  Finish(0);
  DeleteFileA(outputPath_.c_str());
}

ProcessResult BackgroundProgram::Finish(DWORD waitMs) {
  ProcessResult result;
  if (process_) {
    if (WaitForSingleObject(process_, waitMs) != WAIT_OBJECT_0) {
      TerminateProcess(process_, 99);
      WaitForSingleObject(process_, 5000);
    }
    GetExitCodeProcess(process_, &result.exitCode);
    CloseHandle(process_);
    process_ = nullptr;
  }
  result.output = standin::ReadWholeFile(outputPath_);
  return result;
}

void ParkCursor() { SetCursorPos(kMenuCorner.x, kMenuCorner.y); }

bool AnswerTargetMenu(DWORD pid, MenuChoice choice, DWORD timeoutMs) {
  MenuSearch search{pid, nullptr};
  const DWORD start = GetTickCount();
  while (!search.found) {
    EnumWindows(FindMenuWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) break;
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(50);
  }
  RECT menu{};
  GetWindowRect(search.found, &menu);
  // Two items of equal height: "Basic" above "Advanced".
  const LONG middle = (menu.left + menu.right) / 2;
  const LONG height = menu.bottom - menu.top;
  switch (choice) {
    case MenuChoice::Basic: Click({middle, menu.top + height / 4}); break;
    case MenuChoice::Advanced: Click({middle, menu.top + height * 3 / 4}); break;
    case MenuChoice::Dismiss: Click(kBesideMenu); break;
  }
  // The click must close the menu. One that stays open is closed with Escape so the test ends, and
  // counts as a failure.
  const DWORD clicked = GetTickCount();
  while (IsWindow(search.found) && IsWindowVisible(search.found)) {
    if (GetTickCount() - clicked > kMenuCloseWaitMs) {
      PostMessageA(search.found, WM_KEYDOWN, VK_ESCAPE, 0);
      return false;
    }
    Sleep(50);
  }
  return true;
}

}  // namespace nudgetest
