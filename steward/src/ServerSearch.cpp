#include "ServerSearch.h"

#include <winsock2.h>
#include <windows.h>

#include "ServerList.h"
#include "clientlink/WinHandles.h"

namespace steward {

std::vector<std::string> BuildServerSearchList(const std::string& installFolder) {
  std::vector<std::string> entries;
  const auto file = clientlink::FileHandle::OpenForReading((installFolder + "SERVERS.DAT").c_str());
  if (file.valid()) {
    std::string text;
    char block[4096];
    DWORD n = 0;
    while (ReadFile(file.get(), block, sizeof block, &n, nullptr) && n > 0) text.append(block, n);
    entries = ServerEntriesFromText(text);
  }
  entries.push_back(DefaultServerEntry());
  return entries;
}

std::optional<std::string> SearchServer(RangedHttpClient& client, const std::vector<std::string>& entries,
                                        const std::string& descriptionPath, const LogSink& sink) {
  auto log = [&](const std::string& line) {
    if (sink) sink(line);
  };
  for (const std::string& entry : entries) {
    const std::string base = "http://" + entry;
    const std::string url = base + "/01UPDATE.HTM";
    log(FormatLogLine("Requesting %s...\n", url.c_str()));
    if (client.GetToFile(url, descriptionPath, kMaxDescriptionBytes) == kHttpComplete) return base;
    log("Failed\n");
  }
  log("No servers found\n");
  return std::nullopt;
}

}  // namespace steward
