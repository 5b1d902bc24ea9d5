#pragma once
// Whole-file reads and all-or-nothing writes for the signing tool: a key, blob or signature file is
// either the complete new content or untouched, never a truncated leftover of a failed run.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lhsign {

// An I/O failure; the message names the file and the system's reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// New content written next to its final name and moved there by Commit(). Staging several files before
// committing any keeps a failed run (full disk, bad directory) from leaving a half-made set behind.
class StagedFile {
 public:
  // `mode` is filtered through the umask as usual; private keys pass 0600.
  StagedFile(std::string path, std::span<const std::uint8_t> bytes, mode_t mode = 0666);
  ~StagedFile();  // removes the staged content unless committed
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  void Commit();

 private:
  std::string path_;
  std::string tempPath_;
  bool committed_ = false;
};

inline void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode = 0666) {
  StagedFile(path, bytes, mode).Commit();
}

}  // namespace lhsign
