#include "InflatePack.h"

#include <zlib.h>

#include "InstallLog.h"
#include "WinHandles.h"

namespace caravel {
namespace {

constexpr DWORD kBufferBytes = 4096;
// The version the installer was first built against; any later zlib reads the same streams.
constexpr char kZlibVersion[] = "1.0.4";

class InflateStream {
 public:
  InflateStream() { ok_ = inflateInit_(&z_, kZlibVersion, sizeof(z_stream)) == Z_OK; }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;
  ~InflateStream() {
    if (ok_) inflateEnd(&z_);
  }
  bool ok() const { return ok_; }
  z_stream& z() { return z_; }

 private:
  z_stream z_{};
  bool ok_ = false;
};

}  // namespace

bool InflatePack(const char* packPath, DWORD bodyOffset, const char* tempPath) {
  FileHandle in = FileHandle::OpenForReading(packPath);
  if (!in.valid()) return false;
  if (bodyOffset > 0 && SetFilePointer(in.get(), static_cast<LONG>(bodyOffset), nullptr, FILE_BEGIN) ==
                            INVALID_SET_FILE_POINTER) {
    return false;
  }
  FileHandle out(CreateFileA(tempPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.valid()) return false;

  InflateStream stream;
  if (!stream.ok()) return false;
  z_stream& z = stream.z();
  Bytef input[kBufferBytes];
  Bytef output[kBufferBytes];
  bool writeFailed = false;
  auto flush = [&]() {
    const DWORD produced = kBufferBytes - z.avail_out;
    if (produced > 0 && !out.WriteAll(output, produced)) writeFailed = true;
    z.next_out = output;
    z.avail_out = kBufferBytes;
    return produced;
  };

  z.next_out = output;
  z.avail_out = kBufferBytes;
  int result = Z_OK;
  do {
    if (z.avail_in == 0) {
      DWORD got = 0;
      if (!ReadFile(in.get(), input, kBufferBytes, &got, nullptr) || got == 0) break;
      z.next_in = input;
      z.avail_in = got;
    }
    result = inflate(&z, Z_NO_FLUSH);
    flush();
  } while (result == Z_OK && !writeFailed);

  // Whatever zlib still holds back.
  while (result == Z_OK && !writeFailed) {
    result = inflate(&z, Z_FINISH);
    if (flush() == 0) break;
  }
  // A body cut short ends the finishing loop with Z_BUF_ERROR.
  return (result == Z_OK || result == Z_STREAM_END) && !writeFailed;
}

std::string InflateToTempFile(const PackRun& run, const char* packPath, DWORD bodyOffset) {
  char folder[MAX_PATH];
  char path[MAX_PATH];
  if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "SD", 0, path)) {
    WriteLog("[%p] Err: decomp\r\n", run.id);
    return {};
  }
  WriteLog("[%p] Decomp to '%s'\r\n", run.id, path);
  PendingFile temp(path);
  if (!InflatePack(packPath, bodyOffset, path)) {
    WriteLog("[%p] Err: decomp\r\n", run.id);
    return {};
  }
  temp.Keep();
  return path;
}

}  // namespace caravel
