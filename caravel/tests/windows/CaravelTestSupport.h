#pragma once
// Common ground of the installer tests: a fresh installation folder and log per test, the packs and keys
// the authoring tools made, the local key server, and the log read back as the run's messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackRun.h"

namespace caraveltest {

// A file the fixture script made.
std::string Fixture(const std::string& name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

void DeleteSetting(const char* subKey, const char* name);

// Base address of the local key server.
std::string KeyServerAddress();

class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The log's lines without their time stamps, every run identifier shown as "[%p]", each with its "\r\n".
  std::vector<std::string> Messages() const;
  bool Logged(const std::string& message) const;
  // Whether the quit message was posted to this thread (and takes it off the queue).
  static bool QuitPosted();

  // Puts `bytes` into the key cache as the key of `author`, or removes it.
  static std::string KeyPath(const std::string& author);
  static void InstallKey(const std::string& author, const std::string& bytes);
  static void RemoveKey(const std::string& author);
  static void Untrust(const std::string& author);

  // A copy of a fixture pack, changed by `edit`, in the test's folder.
  std::string ChangedPack(const std::string& fixture, void (*edit)(std::string& bytes));

  caravel::PackRun run;
  std::string folder;  // the installation folder ("PathName"), ends with a backslash
};

}  // namespace caraveltest
