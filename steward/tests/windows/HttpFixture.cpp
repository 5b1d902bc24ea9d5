#include "HttpFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace steward::testing {

std::string ServerState() {
  const char* state = std::getenv("STEWARD_HTTP_STATE");
  EXPECT_NE(state, nullptr) << "STEWARD_HTTP_STATE is set by the test suite";
  return state ? std::string(state) + "\\" : std::string();
}

std::uint16_t ServerPort() { return static_cast<std::uint16_t>(std::atoi(ReadFileBytes(ServerState() + "port").c_str())); }

void Serve(const std::string& name, const std::string& bytes) { WriteFileBytes(ServerState() + "root\\" + name, bytes); }

void ForgetRequests() { DeleteFileA((ServerState() + "requests.log").c_str()); }

// One JSON string per line, as Python's json.dumps writes it for Latin-1 text.
std::vector<std::string> Requests() {
  std::vector<std::string> heads;
  std::istringstream lines(ReadFileBytes(ServerState() + "requests.log"));
  std::string line;
  while (std::getline(lines, line)) {
    std::string head;
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
      if (line[i] != '\\') {
        head += line[i];
        continue;
      }
      const char e = line[++i];
      if (e == 'r') head += '\r';
      else if (e == 'n') head += '\n';
      else if (e == 't') head += '\t';
      else if (e == 'u') {
        head += static_cast<char>(std::strtol(line.substr(i + 1, 4).c_str(), nullptr, 16));
        i += 4;
      } else head += e;
    }
    heads.push_back(head);
  }
  return heads;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string PatternBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  unsigned x = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<char>(x >> 16);
  }
  return bytes;
}

TempFolder::TempFolder() {
  char base[MAX_PATH];
  GetTempPathA(sizeof base, base);
  static int counter = 0;
  path_ = std::string(base) + "steward-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) + "\\";
  CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
  // Files and one level of folders are all the tests make.
  WIN32_FIND_DATAA found;
  for (const std::string& folder : {path_ + "UPDATE\\", path_}) {
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((folder + found.cFileName).c_str());
      } while (FindNextFileA(find, &found));
      FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
  }
}

}  // namespace steward::testing
