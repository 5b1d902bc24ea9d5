#pragma once
// Test side of the stand-in client: start it in its own process, learn its window handles, read what
// it journaled, and end it again. Also the registry values that the client would publish.
#include <windows.h>

#include <string>
#include <vector>

namespace standin {

// A path in the folder of the running program (the build puts the stand-in beside the tests).
std::string BesideThisProgram(const char* fileName);

// A fresh path in the temporary folder; nothing is created there.
std::string UniqueTempPath(const char* stem);

// Reads a whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

struct JournalEntry {
  std::string window;  // "basic", "advanced", "communicator", "responder" or "thread"
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::string field;   // "watom=...", "latom=...", "command=..." or empty
};

class StandinProcess {
 public:
  // Starts the stand-in with `options` (a journal and a ready file are added) and waits until it is up.
  explicit StandinProcess(const std::string& options);
  // Adopts a stand-in that someone else started with the given ready and journal files.
  StandinProcess(std::string readyPath, std::string journalPath);
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;
  ~StandinProcess();

  // Waits until the ready file names the windows; false on time-out or when the process ended.
  bool WaitReady(DWORD timeoutMs = 20000);
  bool ready() const { return pid_ != 0; }

  HWND window(const char* role) const;  // "basic", "advanced", "communicator", "responder", "dead"
  DWORD pid() const { return pid_; }
  std::vector<JournalEntry> Journal() const;
  // Entries of one message number.
  std::vector<JournalEntry> Received(UINT message) const;

  // Posts WM_QUIT and waits for the process to end (terminating it if it does not); its exit code.
  DWORD Quit(DWORD waitMs = 10000);
  bool Running() const;

 private:
  std::string readyPath_;
  std::string journalPath_;
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
  HWND windows_[5] = {};
};

// Client registry values, as the client and its setup write them (HKEY_CURRENT_USER).
void SetRegistryText(const char* key, const char* name, const std::string& text);
void DeleteRegistryValue(const char* key, const char* name);
// Removes every window and executable value the tests use, so a test starts from no client.
void ClearClientValues();

}  // namespace standin
