#include "CaravelTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

#include "InstallLog.h"
#include "KeyCache.h"
#include "Settings.h"
#include "Standin.h"

namespace caraveltest {

std::string Fixture(const std::string& name) {
  const char* folder = std::getenv("CARAVEL_FIXTURES");
  return std::string("Z:") + (folder ? folder : "") + "/" + name;
}

std::string ReadFile(const std::string& path) { return standin::ReadWholeFile(path); }

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string KeyServerAddress() {
  const char* state = std::getenv("CARAVEL_KEY_SERVER_STATE");
  const std::string port = ReadFile(std::string("Z:") + (state ? state : "") + "/port");
  return "http://127.0.0.1:" + port;
}

void DeleteSetting(const char* subKey, const char* name) {
  HKEY key = nullptr;
  const std::string path = std::string(caravel::kSettingsRoot) + subKey;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, name);
  RegCloseKey(key);
}

void InstallerTest::SetUp() {
  folder = standin::UniqueTempPath("install") + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  caravel::WriteSettingText(caravel::kDirectoriesKey, "PathName", folder);
  caravel::ForgetLogPath();
  // No test ever reaches past this machine.
  SetEnvironmentVariableA("LUMENHALL_KEY_SERVER", KeyServerAddress().c_str());
  DeleteSetting(caravel::kSettingsKey, "HostID");
  DeleteSetting(caravel::kSettingsKey, "ResourceDLL");
  run.id = &run;
  run.german = false;
  QuitPosted();
}

void InstallerTest::TearDown() {
  DeleteFileA((folder + "L2Install.Log").c_str());
  QuitPosted();
}

std::vector<std::string> InstallerTest::Messages() const {
  const std::string log = ReadFile(folder + "L2Install.Log");
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < log.size()) {
    std::size_t end = log.find("\r\n", at);
    end = end == std::string::npos ? log.size() : end + 2;
    std::string line = log.substr(at, end - at);
    at = end;
    if (line.size() >= 20) line.erase(0, 20);  // "YYYY-MM-DD hh:mm:ss "
    line = std::regex_replace(line, std::regex("\\[[0-9A-F]{8}\\]"), "[%p]");
    lines.push_back(line);
  }
  return lines;
}

bool InstallerTest::Logged(const std::string& message) const {
  for (const std::string& line : Messages()) {
    if (line == message) return true;
  }
  return false;
}

bool InstallerTest::QuitPosted() {
  MSG message;
  bool posted = false;
  while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) posted = true;
  return posted;
}

std::string InstallerTest::KeyPath(const std::string& author) { return caravel::KeyDirectory(false) + author; }

void InstallerTest::InstallKey(const std::string& author, const std::string& bytes) {
  WriteFile(KeyPath(author), bytes);
}

void InstallerTest::RemoveKey(const std::string& author) { DeleteFileA(KeyPath(author).c_str()); }

void InstallerTest::Untrust(const std::string& author) {
  DeleteSetting(caravel::kTrustedAuthorsKey, author.c_str());
}

std::string InstallerTest::ChangedPack(const std::string& fixture, void (*edit)(std::string& bytes)) {
  std::string bytes = ReadFile(Fixture(fixture));
  edit(bytes);
  const std::string path = folder + "changed-" + fixture;
  WriteFile(path, bytes);
  return path;
}

}  // namespace caraveltest
