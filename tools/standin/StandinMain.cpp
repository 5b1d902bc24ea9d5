// The stand-in client: plays the client program and its communicator for the tests and the demo.
// It shows the chosen windows, publishes their handles in the registry as the client does, answers the
// handshakes and shared-memory commands as told, journals every message it receives and quits on
// WM_QUIT.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandBlock.h"
#include "Journal.h"
#include "StandinOptions.h"
#include "clientlink/Handshake.h"
#include "clientlink/RegistryNames.h"

namespace standin {
namespace {

constexpr UINT kCommandMessage = WM_USER + 241;       // 0x4F1
constexpr UINT kAvailabilityMessage = WM_USER + 408;  // 0x598
constexpr UINT_PTR kPublishTimer = 1;
constexpr UINT_PTR kLifetimeTimer = 2;
constexpr char kWindowClass[] = "LumenhallStandin";

enum class Role { Basic, Advanced, Communicator, Responder };

struct Standin {
  Options options;
  Journal journal{""};
  HWND basic = nullptr;
  HWND advanced = nullptr;
  HWND communicator = nullptr;
  HWND responder = nullptr;  // answers the confirm when queries name another window
  HWND dead = nullptr;       // a handle that no longer names a window
};

Standin* g_standin = nullptr;  // one per process; the window procedure has no other way to reach it

const char* RoleName(Role role) {
  switch (role) {
    case Role::Basic: return "basic";
    case Role::Advanced: return "advanced";
    case Role::Communicator: return "communicator";
    case Role::Responder: return "responder";
  }
  return "?";
}

Role RoleOf(HWND window) { return static_cast<Role>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

HWND QueryAnswerWindow(HWND self) {
  switch (g_standin->options.queryAnswer) {
    case QueryAnswer::Self: return self;
    case QueryAnswer::Zero: return nullptr;
    case QueryAnswer::Dead: return g_standin->dead;
    case QueryAnswer::Other: return g_standin->responder;
  }
  return nullptr;
}

bool AnswersCode(Role role, WPARAM code) {
  const Options& o = g_standin->options;
  switch (role) {
    case Role::Basic: return o.basicCodes.count(static_cast<std::uint32_t>(code)) != 0;
    case Role::Advanced: return o.advancedCodes.count(static_cast<std::uint32_t>(code)) != 0;
    case Role::Responder: return true;
    case Role::Communicator: return false;
  }
  return false;
}

void WriteWindowValue(const char* key, const char* name, HWND window) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS) {
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window)));
  RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
  RegCloseKey(handle);
}

void Publish() {
  const Options& o = g_standin->options;
  if (o.publishBasic && g_standin->basic) {
    WriteWindowValue(clientlink::kSelectionsKey, clientlink::kBasicWindowValue, g_standin->basic);
  }
  if (o.publishAdvanced && g_standin->advanced) {
    WriteWindowValue(clientlink::kSelectionsKey, clientlink::kAdvancedWindowValue, g_standin->advanced);
  }
  if (o.publishCommunicator && g_standin->communicator) {
    WriteWindowValue(clientlink::kCommunicatorSelectionsKey, clientlink::kCommunicatorWindowValue,
                     g_standin->communicator);
  }
}

std::string AtomFields(WPARAM wParam, LPARAM lParam) {
  std::string fields, text;
  if (AtomText(wParam, text)) fields += "watom=" + text;
  if (AtomText(static_cast<UINT_PTR>(lParam), text)) fields += (fields.empty() ? "" : " ") + ("latom=" + text);
  return fields;
}

LRESULT ClientMessage(HWND window, Role role, UINT message, WPARAM wParam, LPARAM lParam) {
  const Options& o = g_standin->options;
  const char* name = RoleName(role);
  if (message == kCommandMessage && role != Role::Responder) {
    // Journal first so a test can see the command even while the answer hangs.
    const std::string command = AnswerCommand(static_cast<DWORD>(wParam), reinterpret_cast<HANDLE>(lParam), o);
    g_standin->journal.Message(name, message, wParam, lParam, "command=" + command);
    return 1;
  }
  g_standin->journal.Message(name, message, wParam, lParam, AtomFields(wParam, lParam));
  switch (message) {
    case clientlink::kClientQuery:
      if (o.queryDelayMs) Sleep(o.queryDelayMs);
      return AnswersCode(role, wParam) ? reinterpret_cast<LRESULT>(QueryAnswerWindow(window)) : 0;
    case clientlink::kClientConfirm:
      // With queries answered by another window, only that window gives the right confirm answer.
      if (!AnswersCode(role, wParam)) return 0;
      if (o.queryAnswer == QueryAnswer::Other && role != Role::Responder) return 0;
      return o.confirmAnswer;
    case clientlink::kCommunicatorQuery:
      if (role != Role::Communicator || wParam != clientlink::kCommunicatorQueryCode) return 0;
      if (o.queryDelayMs) Sleep(o.queryDelayMs);
      return reinterpret_cast<LRESULT>(QueryAnswerWindow(window));
    case clientlink::kCommunicatorConfirm:
      if (wParam != clientlink::kCommunicatorConfirmCode) return 0;
      if (role == Role::Communicator && o.queryAnswer == QueryAnswer::Other) return 0;
      return role == Role::Communicator || role == Role::Responder ? o.communicatorConfirmAnswer : 0;
    case kAvailabilityMessage:
      if (role == Role::Communicator && o.availabilityHangMs) Sleep(o.availabilityHangMs);
      return 1;
    default:
      return 0;
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_standin == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  const Role role = RoleOf(window);
  if (message >= WM_USER && message < 0xC000) return ClientMessage(window, role, message, wParam, lParam);
  switch (message) {
    case WM_TIMER:
      if (wParam == kPublishTimer) {
        KillTimer(window, kPublishTimer);
        Publish();
      } else if (wParam == kLifetimeTimer) {
        PostQuitMessage(0);
      }
      return 0;
    case WM_CLOSE:
      g_standin->journal.Message(RoleName(role), message, wParam, lParam);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

HWND MakeWindow(const char* title, Role role, bool visible, int index) {
  HWND window = CreateWindowExA(0, kWindowClass, title, WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0),
                                40 + 340 * index, 40, 320, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window) SetWindowLongPtrA(window, GWLP_USERDATA, static_cast<LONG_PTR>(role));
  return window;
}

bool WriteReadyFile(const std::string& path) {
  if (path.empty()) return true;
  char text[256];
  std::snprintf(text, sizeof text, "basic=%u\r\nadvanced=%u\r\ncommunicator=%u\r\nresponder=%u\r\ndead=%u\r\npid=%lu\r\n",
                static_cast<unsigned>(reinterpret_cast<UINT_PTR>(g_standin->basic)),
                static_cast<unsigned>(reinterpret_cast<UINT_PTR>(g_standin->advanced)),
                static_cast<unsigned>(reinterpret_cast<UINT_PTR>(g_standin->communicator)),
                static_cast<unsigned>(reinterpret_cast<UINT_PTR>(g_standin->responder)),
                static_cast<unsigned>(reinterpret_cast<UINT_PTR>(g_standin->dead)), GetCurrentProcessId());
  // Written under another name and moved into place: a reader never sees half a file.
  const std::string temporary = path + ".part";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fputs(text, file) >= 0;
  if (std::fclose(file) != 0 || !written) return false;
  return MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    // Started by a deliverable from "ExeToStart"/"ExeToStart2" with no command line.
    if (const char* fromEnvironment = std::getenv("LUMENHALL_STANDIN")) args = SplitArguments(fromEnvironment);
  }
  return args;
}

int Run(int argc, char** argv) {
  Standin standin;
  std::string error;
  const std::vector<std::string> args = Arguments(argc, argv);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!ParseOptions(args, standin.options, error)) {
    std::fprintf(stderr, "standin: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  standin.journal = Journal(standin.options.journalPath);
  g_standin = &standin;

  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kWindowClass;
  if (!RegisterClassA(&windowClass)) return 3;

  const Options& o = standin.options;
  standin.responder = MakeWindow("Lumenhall Responder", Role::Responder, false, 0);
  standin.dead = MakeWindow("Lumenhall Gone", Role::Responder, false, 0);
  DestroyWindow(standin.dead);
  if (o.basic) standin.basic = MakeWindow("Lumenhall Basic", Role::Basic, true, 0);
  if (o.advanced) standin.advanced = MakeWindow("Lumenhall Advanced", Role::Advanced, true, 1);
  if (o.communicator) standin.communicator = MakeWindow("tovix Communicator", Role::Communicator, true, 2);

  if (o.publishDelayMs) SetTimer(standin.responder, kPublishTimer, o.publishDelayMs, nullptr);
  else Publish();
  SetTimer(standin.responder, kLifetimeTimer, o.lifetimeMs, nullptr);
  if (!WriteReadyFile(o.readyPath)) return 4;

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  standin.journal.Message("thread", WM_QUIT, message.wParam, message.lParam);
  g_standin = nullptr;
  return 0;
}

}  // namespace
}  // namespace standin

int main(int argc, char** argv) { return standin::Run(argc, argv); }
