#include "FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace lhsign {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw FileError(what + " " + path + ": " + std::strerror(error));
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Close explicitly where the result matters: a write can first fail here on some file systems.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// O_EXCL so two runs aimed at the same output never share a staging file.
int CreateUnique(const std::string& path, mode_t mode, std::string& tempPath) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    tempPath = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(attempt);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) Fail("cannot open", path, errno);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("cannot read", path, errno);
    if (got == 0) return bytes;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

StagedFile::StagedFile(std::string path, std::span<const std::uint8_t> bytes, mode_t mode) : path_(std::move(path)) {
  Descriptor fd(CreateUnique(path_, mode, tempPath_));
  if (fd.get() < 0) Fail("cannot create a file next to", path_, errno);
  try {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t put = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) Fail("cannot write", tempPath_, errno);
      done += static_cast<std::size_t>(put);
    }
    if (::fsync(fd.get()) != 0) Fail("cannot flush", tempPath_, errno);
    if (fd.Close() != 0) Fail("cannot write", tempPath_, errno);
  } catch (...) {
    ::unlink(tempPath_.c_str());
    throw;
  }
}

StagedFile::~StagedFile() {
  if (!committed_) ::unlink(tempPath_.c_str());
}

void StagedFile::Commit() {
  if (committed_) return;
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0) Fail("cannot replace", path_, errno);
  committed_ = true;
}

}  // namespace lhsign
