// Caravel.exe: installs the pack named on the command line (or chosen in the file dialog).
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "CommandLine.h"
#include "InflatePack.h"
#include "InstallLog.h"
#include "Language.h"
#include "OpenPack.h"
#include "PackRun.h"
#include "Texts.h"
#include "resource.h"

namespace {

// The filter text uses "|" where the dialog wants NUL separators.
std::string ChoosePackFile(bool german) {
  std::string filter = caravel::LoadText(caravel::Pick(german, IDS_FILTER_EN, IDS_FILTER_DE));
  for (char& c : filter) {
    if (c == '|') c = '\0';
  }
  char path[MAX_PATH] = {};
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrDefExt = "VPZ";
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  return GetOpenFileNameA(&dialog) ? std::string(path) : std::string();
}

bool IsExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Header, trust and inflation of a local pack. The content import and the client notifications follow
// here once they exist; until then the inflated file is removed again.
void ProcessLocalPack(caravel::PackRun& run, const std::string& path) {
  caravel::WriteLog("[%p] Processing '%s' (%s)\r\n", run.id, path.c_str(), run.german ? "German" : "English");
  DWORD bodyOffset = 0;
  if (!caravel::OpenPack(run, path.c_str(), bodyOffset)) return;
  const std::string inflated = caravel::InflateToTempFile(run, path.c_str(), bodyOffset);
  if (!inflated.empty() && !DeleteFileA(inflated.c_str())) {
    caravel::WriteLog("[%p] Err: Delete '%s' failed (%d)\r\n", run.id, inflated.c_str(),
                      static_cast<int>(GetLastError()));
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  static caravel::PackRun run;  // process-wide: the header block outlives every step of the run
  run.id = &run;
  run.german = caravel::DecideGerman();

  std::string address = caravel::PackAddressFromCommandLine(commandLine ? commandLine : "");
  if (address.empty()) address = ChoosePackFile(run.german);
  if (address.empty()) return 0;

  caravel::WriteLog("---------------[%p]--------------\r\n", run.id);
  caravel::WriteLog("[%p] URL = '%s'\r\n", run.id, address.c_str());
  if (IsExistingFile(address)) {
    ProcessLocalPack(run, address);
    caravel::WriteLog("[%p] ---- Quitting ----\r\n", run.id);
  }
  return 0;
}
