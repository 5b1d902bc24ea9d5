#include "ArchiveDownload.h"

#include <winsock2.h>
#include <windows.h>

#include "FileInfo.h"
#include "UrlParts.h"

namespace steward {
namespace {

void Log(const ArchiveDownload& d, const std::string& line) {
  if (d.log) d.log(line);
}

std::optional<std::string> Fetch(const ArchiveDownload& d, const std::string& url, std::int32_t expected) {
  std::string text = url;
  const auto parts = SplitUrl(text);
  const auto name = parts ? CacheFileName(parts->path) : std::nullopt;
  if (!name) return std::nullopt;
  const std::string path = d.cacheFolder + *name;
  if (path.size() >= MAX_PATH) return std::nullopt;

  if (d.progress) {
    d.progress->Start(expected);
    d.client->SetProgressHook([p = d.progress](std::int32_t n) { return p->OnChunk(n); });
  }
  bool complete = false;
  if (const auto size = FileSizeOf(path)) {
    if (*size == expected) {
      Log(d, FormatLogLine("Found in cache %s\n", path.c_str()));
      return path;
    }
    if (*size < kMinResumeBytes) {
      Log(d, FormatLogLine("Ignoring small (%d) %s\n", static_cast<int>(*size), path.c_str()));
    } else {
      Log(d, FormatLogLine("Resuming %s\n", path.c_str()));
      if (d.progress) d.progress->SetPresent(static_cast<std::int32_t>(*size));
      // A resume counts only when it completes the file; anything else falls back to a full download,
      // so a cache file that cannot be completed (larger than expected, say) does not stick.
      complete = d.client->GetRangeToFile(text, path, expected) == kHttpComplete && FileSizeOf(path) == expected;
    }
  }
  if (!complete) {
    Log(d, FormatLogLine("Dload to %s\n", path.c_str()));
    if (d.progress) d.progress->SetPresent(0);
    DeleteFileA(path.c_str());
    if (d.client->GetToFile(text, path, expected < 0 ? 0 : expected) != kHttpComplete) return std::nullopt;
  }
  if (FileSizeOf(path) != expected) return std::nullopt;
  return path;
}

}  // namespace

std::optional<std::string> FetchArchive(const ArchiveDownload& d, const std::string& url, std::int32_t expectedSize) {
  Log(d, FormatLogLine("DownloadAndProcess '%s' %d\n", url.c_str(), static_cast<int>(expectedSize)));
  try {
    auto path = Fetch(d, url, expectedSize);
    d.client->SetProgressHook(nullptr);
    return path;
  } catch (...) {
    d.client->SetProgressHook(nullptr);
    Log(d, FormatLogLine("C in dload %s\n", url.c_str()));
    return std::nullopt;
  }
}

int DownloadAndProcess(const ArchiveDownload& d, const std::string& url, std::int32_t expectedSize,
                       const std::function<int(const std::string& localPath)>& process) {
  const auto path = FetchArchive(d, url, expectedSize);
  if (!path) return 0;
  return process(*path);
}

}  // namespace steward
