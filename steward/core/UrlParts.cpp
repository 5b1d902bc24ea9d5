#include "UrlParts.h"

namespace steward {

std::optional<UrlParts> SplitUrl(std::string& url) {
  for (char& c : url)
    if (c == '\\') c = '/';
  const bool hasScheme = url.find("://") != std::string::npos;
  int wanted = hasScheme ? 2 : 1;
  std::size_t start = 0;
  for (;;) {
    while (start < url.size() && (url[start] == '/' || url[start] == '?')) ++start;
    if (start >= url.size()) return std::nullopt;
    std::size_t end = url.find_first_of("/?", start);
    if (end == std::string::npos) end = url.size();
    if (--wanted == 0) {
      UrlParts parts;
      parts.host = url.substr(start, end - start);
      if (parts.host.size() >= kMaxHostBytes) return std::nullopt;
      const std::size_t query = url.find('?', end);
      parts.path = url.substr(end, (query == std::string::npos ? url.size() : query) - end);
      return parts;
    }
    start = end;
  }
}

std::optional<std::string> CacheFileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\r' || name.back() == '\n')) name.pop_back();
  if (name.empty() || name == "." || name == ".." || name.find(':') != std::string::npos) return std::nullopt;
  return name;
}

}  // namespace steward
