#pragma once
// The local test server (tests/http/fixture_server.py): its port, the folder it serves and the request
// heads it received.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace steward::testing {

std::string ServerState();                      // Windows path of the server's state folder, with "\\"
std::uint16_t ServerPort();
void Serve(const std::string& name, const std::string& bytes);  // a file of the served folder
void ForgetRequests();
std::vector<std::string> Requests();            // raw request heads since ForgetRequests

std::string ReadFileBytes(const std::string& path);  // empty when missing
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
std::string PatternBytes(std::size_t size, unsigned seed = 1);

// A fresh folder under the temporary folder, removed with its files at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return path_; }  // ends with "\\"

 private:
  std::string path_;
};

}  // namespace steward::testing
