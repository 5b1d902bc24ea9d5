// Steward: shows the updater window and, once its start timer fires, looks for the update server and
// reads the update description. Applying an update is not part of this program yet.
#include <winsock2.h>
#include <windows.h>

#include <string>

#include "DescriptionParser.h"
#include "ResourceText.h"
#include "RangedHttpClient.h"
#include "ServerSearch.h"
#include "SkinWindow.h"
#include "StewardResources.h"
#include "clientlink/RegistryNames.h"
#include "clientlink/WinHandles.h"

namespace {

using namespace steward;

std::string InstallFolder() {
  clientlink::RegistryKey key;
  if (!key.Open(HKEY_CURRENT_USER, clientlink::kDirectoriesKey, KEY_READ)) return {};
  char value[MAX_PATH] = {};
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  const LONG r = RegQueryValueExA(key.get(), "PathName", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  return r == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : std::string();
}

void StartClient(const std::string& folder) {
  // Without an installation folder there is no client to start, and "_adv.exe" must not be looked
  // for in whatever folder Steward was started from.
  if (folder.empty()) return;
  const std::string exe = folder + "_adv.exe";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi{};
  std::string commandLine = "\"" + exe + "\"";
  if (CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}

class Updater {
 public:
  explicit Updater(HINSTANCE module)
      : module_(module), window_(module, {[this] { Run(); }, [this] { Cancel(); }}) {}

  int Main() {
    if (!client_.SocketsReady()) {
      MessageBoxA(nullptr, LoadText(module_, IDS_NO_SOCKETS).c_str(), "Steward", MB_OK | MB_ICONSTOP);
      return 1;
    }
    window_.RunModal();
    return 0;
  }

 private:
  // Until the rest of the run exists: find the server, read the description, say what failed.
  void Run() {
    const std::string folder = InstallFolder();
    if (folder.empty()) {
      ShellExecuteA(nullptr, "open", LoadText(module_, IDS_INSTALL_FIRST_PAGE).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      EndDialog(window_.Handle(), IDOK);
      return;
    }
    for (;;) {
      const UINT problem = Attempt(folder);
      if (problem == 0 || cancelled_) break;  // Cancel has already ended Steward
      if (SkinWindow::ShowProblem(module_, window_.Handle(), LoadText(module_, problem)) != IDOK) {
        SkinWindow::ShowOldVersionWarning(module_, window_.Handle());
        StartClient(folder);
        break;
      }
    }
    EndDialog(window_.Handle(), IDOK);
  }

  UINT Attempt(const std::string& folder) {
    const std::string cache = folder + "UPDATE\\";
    CreateDirectoryA(cache.c_str(), nullptr);
    const std::string description = cache + LoadText(module_, IDS_DESCRIPTION_FILE);
    DeleteFileA(description.c_str());
    const LogSink log = [](const std::string& line) { OutputDebugStringA(line.c_str()); };
    window_.SetStatus(IDS_LOOKING_FOR_SERVER);
    if (!SearchServer(client_, BuildServerSearchList(folder), description, log)) return IDS_PROBLEM_NO_SERVER;
    window_.SetStatus(IDS_LOOKING_FOR_UPDATES);
    if (!steward::ParseDescriptionFile(description, log).ok) return IDS_PROBLEM_BAD_DESCRIPTION;
    return 0;
  }

  void Cancel() {
    cancelled_ = true;
    client_.Abort();
    SkinWindow::ShowOldVersionWarning(module_, window_.Handle());
    StartClient(InstallFolder());
    EndDialog(window_.Handle(), IDCANCEL);
  }

  HINSTANCE module_;
  bool cancelled_ = false;
  steward::RangedHttpClient client_;
  steward::SkinWindow window_;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return Updater(instance).Main(); }
