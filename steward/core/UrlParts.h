#pragma once
// Splitting the updater's URLs ("http://host/path?query") and naming their cache files.
#include <optional>
#include <string>
#include <string_view>

namespace steward {

inline constexpr std::size_t kMaxHostBytes = 256;  // a host this long or longer does not fit

struct UrlParts {
  std::string host;
  std::string path;  // keeps its leading "/"; empty for a bare host; the query is dropped
};

// Replaces every backslash of `url` by a slash (in place, as callers see it), then splits it; nothing
// when no host can be found or the host is too long.
std::optional<UrlParts> SplitUrl(std::string& url);

// The cache file name of a URL's path: its last segment with trailing spaces, CR and LF removed.
// Nothing when that would not name a plain file of the cache folder (empty, ".", "..", a drive or
// stream colon).
std::optional<std::string> CacheFileName(std::string_view path);

}  // namespace steward
