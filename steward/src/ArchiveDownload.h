#pragma once
// The download half of DownloadAndProcess: brings an archive into the cache folder at exactly its
// expected size, from the cache, by resuming a partial file, or by a full download.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "DownloadProgress.h"
#include "LogLine.h"
#include "RangedHttpClient.h"

namespace steward {

// A partial cache file smaller than this is downloaded again rather than resumed.
inline constexpr std::int64_t kMinResumeBytes = 10000;

struct ArchiveDownload {
  RangedHttpClient* client = nullptr;
  std::string cacheFolder;  // installation folder + "UPDATE\\"
  LogSink log;
  DownloadProgress* progress = nullptr;  // optional
};

// The local path of the archive once it is there at `expectedSize` bytes; nothing when the download
// failed (including a URL whose last segment names no plain file).
std::optional<std::string> FetchArchive(const ArchiveDownload& d, const std::string& url, std::int32_t expectedSize);

// 1 done, 0 download failed, -1 processing failed. `process` is the processing half; it receives the
// local path of the complete archive.
int DownloadAndProcess(const ArchiveDownload& d, const std::string& url, std::int32_t expectedSize,
                       const std::function<int(const std::string& localPath)>& process);

}  // namespace steward
