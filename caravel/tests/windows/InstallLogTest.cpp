// The shared log, the three forms of registry access and the language decision.
#include <regex>
#include <thread>

#include "CaravelTestSupport.h"
#include "InstallLog.h"
#include "Language.h"
#include "Settings.h"

using namespace caraveltest;

namespace {

class InstallLogTest : public InstallerTest {
 protected:
  std::string Log() const { return ReadFile(folder + "L2Install.Log"); }
};

// Holds the log open with no sharing for a while, as another installer run would.
std::thread LockLog(const std::string& path, DWORD holdMs, HANDLE locked) {
  return std::thread([=] {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    SetEvent(locked);
    Sleep(holdMs);
    CloseHandle(file);
  });
}

}  // namespace

TEST_F(InstallLogTest, LinesAreStampedAndAppended) {
  caravel::WriteLog("---------------[%p]--------------\r\n", run.id);
  caravel::WriteLog("[%p] Author = '%s'\r\n", run.id, "Anne");
  caravel::WriteLog("%s", std::string(600, 'm').c_str());
  const std::string log = Log();
  const std::regex shape(
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ---------------\\[[0-9A-F]{8}\\]--------------\r\n"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\[[0-9A-F]{8}\\] Author = 'Anne'\r\n"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d m{511}");
  EXPECT_TRUE(std::regex_match(log, shape)) << log.substr(0, 200);
  EXPECT_EQ(Messages()[1], "[%p] Author = 'Anne'\r\n");
}

TEST_F(InstallLogTest, WaitsForAnotherRunThenGivesUp) {
  const std::string path = folder + "L2Install.Log";
  HANDLE locked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread shortLock = LockLog(path, 600, locked);
  WaitForSingleObject(locked, 5000);
  caravel::WriteLog("[%p] after a short wait\r\n", run.id);
  shortLock.join();
  EXPECT_TRUE(Logged("[%p] after a short wait\r\n"));

  ResetEvent(locked);
  std::thread longLock = LockLog(path, 3800, locked);
  WaitForSingleObject(locked, 5000);
  caravel::WriteLog("[%p] lost\r\n", run.id);
  longLock.join();
  EXPECT_FALSE(Logged("[%p] lost\r\n"));
  CloseHandle(locked);
}

TEST_F(InstallLogTest, NoInstallationFolderNoLog) {
  caravel::WriteSettingText(caravel::kDirectoriesKey, "PathName", "");
  caravel::ForgetLogPath();
  caravel::WriteLog("[%p] dropped\r\n", run.id);
  caravel::WriteSettingText(caravel::kDirectoriesKey, "PathName", folder);
  caravel::WriteLog("[%p] kept\r\n", run.id);
  EXPECT_EQ(Messages(), std::vector<std::string>{"[%p] kept\r\n"});
}

TEST_F(InstallLogTest, InstallationPathTooLongForTheLogNoLog) {
  // Cut at 260 characters, this path would name a file inside the test folder.
  const std::string longFolder = folder + std::string(300, 'a') + "\\";
  caravel::WriteSettingText(caravel::kDirectoriesKey, "PathName", longFolder);
  caravel::ForgetLogPath();
  caravel::WriteLog("[%p] nowhere\r\n", run.id);
  caravel::WriteSettingText(caravel::kDirectoriesKey, "PathName", folder);
  caravel::ForgetLogPath();
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  std::vector<std::string> entries;
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..") entries.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  EXPECT_TRUE(entries.empty()) << entries.front().substr(0, 40);
}

TEST_F(InstallLogTest, RegistryForms) {
  const char* sub = "CaravelTest";
  EXPECT_EQ(caravel::ReadSettingText(sub, "missing", "fallback"), "fallback");
  EXPECT_EQ(caravel::ReadSettingText(sub, "missing"), "");
  ASSERT_TRUE(caravel::WriteSettingText(sub, "text", "value"));
  EXPECT_EQ(caravel::ReadSettingText(sub, "text", "fallback"), "value");
  // The sub-key was created with the installer's class.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\vexel\\Lumenhall\\1.0\\CaravelTest", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  char className[32] = {};
  DWORD classSize = sizeof className;
  DWORD type = 0, size = 0;
  RegQueryInfoKeyA(key, className, &classSize, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr);
  EXPECT_STREQ(className, "Lumenhall");
  ASSERT_EQ(RegQueryValueExA(key, "text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 6u) << "the length includes the terminator";
  RegCloseKey(key);

  const std::vector<std::uint8_t> bytes(63, 7);
  ASSERT_TRUE(caravel::WriteSettingBinary(sub, "binary", bytes));
  std::vector<std::uint8_t> exact(63), larger(64);
  EXPECT_TRUE(caravel::ReadSettingBinary(sub, "binary", exact));
  EXPECT_EQ(exact, bytes);
  EXPECT_FALSE(caravel::ReadSettingBinary(sub, "binary", larger));
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\vexel\\Lumenhall\\1.0\\CaravelTest");
}

TEST_F(InstallLogTest, ResourceDllDecidesTheLanguage) {
  const struct {
    const char* value;
    bool german;
  } kCases[] = {{"LangDE.dll", true}, {"LANGde.DLL", true}, {"LangEN.dll", false}, {"LangDE", false}};
  for (const auto& c : kCases) {
    caravel::WriteSettingText(caravel::kSettingsKey, "ResourceDLL", c.value);
    EXPECT_EQ(caravel::DecideGerman(), c.german) << c.value;
  }
}
