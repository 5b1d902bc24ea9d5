#include "ServerList.h"

#ifndef STEWARD_DEFAULT_SERVER
#error "STEWARD_DEFAULT_SERVER (host + \"/updates\") is set by the build"
#endif

namespace steward {

std::string DefaultServerEntry() { return STEWARD_DEFAULT_SERVER; }

std::vector<std::string> ServerEntriesFromText(std::string_view text) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string line(text.substr(start, end - start));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\n')) line.pop_back();
    entries.push_back(std::move(line));
    start = end;
  }
  return entries;
}

}  // namespace steward
