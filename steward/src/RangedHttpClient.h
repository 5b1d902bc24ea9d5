#pragma once
// The updater's own HTTP client over Windows Sockets 1.1: a plain GET that replaces a local file, and a
// ranged GET that appends the missing tail of a partial one. It reads no status line and no header; a
// download is judged by its size (and the description by its signature) afterwards.
#include <winsock2.h>

#include <cstdint>
#include <functional>
#include <string>

namespace steward {

enum HttpResult : int {
  kHttpComplete = 0,        // the server closed the connection after the body
  kHttpCannotConnect = 1,   // no socket, or the connection was refused
  kHttpBadUrl = 3,          // the URL could not be split or its host resolved
  kHttpSendFailed = 4,
  kHttpLocalFileFailed = 7,
  kHttpReceiveFailed = 9,
  kHttpWriteFailed = 10,
  kHttpStopped = 11,        // the progress hook said stop
  kHttpBodyTooLong = 12,    // the body ran past what the caller can use; nothing of it is kept
};

// Receives the running count of body bytes of the current request; nonzero to go on.
using ProgressCallback = std::function<int(std::int32_t received)>;

inline constexpr std::int64_t kNoBodyLimit = -1;

class RangedHttpClient {
 public:
  RangedHttpClient();  // starts Windows Sockets 1.1
  ~RangedHttpClient();
  RangedHttpClient(const RangedHttpClient&) = delete;
  RangedHttpClient& operator=(const RangedHttpClient&) = delete;

  bool SocketsReady() const { return socketsReady_; }
  // The update servers listen on 80; tests and private servers choose another port.
  void SetPort(std::uint16_t port) { port_ = port; }
  std::uint16_t Port() const { return port_; }
  void SetProgressHook(ProgressCallback hook) { hook_ = std::move(hook); }

  // HTTP/1.0 GET; the body replaces the local file. A body longer than `maxBody` bytes fails the
  // request and removes the file.
  int GetToFile(const std::string& url, const std::string& localPath, std::int64_t maxBody = kNoBodyLimit);
  // HTTP/1.1 GET of the bytes from the local file's size to `expectedSize` - 1, appended to the file.
  // A body that would take the file past `expectedSize` fails and leaves the file as it was.
  int GetRangeToFile(const std::string& url, const std::string& localPath, std::int32_t expectedSize);
  // Shuts the connection down both ways and closes it; a receive that is running then fails.
  void Close();
  // Cancel: closes the connection, and every later request fails at once without connecting.
  void Abort() {
    aborted_ = true;
    Close();
  }

 private:
  int Resolve(const std::string& host);
  int Connect();
  void ReadHead();
  int ReadBody(HANDLE file, std::int64_t maxBody);
  int Request(const std::string& url, const std::string& localPath, bool ranged, std::int32_t expectedSize,
              std::int64_t maxBody);

  bool socketsReady_ = false;
  bool aborted_ = false;
  SOCKET socket_ = INVALID_SOCKET;
  std::uint16_t port_ = 80;
  std::string hostName_;     // host of the last successful lookup, compared case-sensitively
  std::string hostAddress_;  // its dotted-decimal IPv4 address
  ProgressCallback hook_;
};

}  // namespace steward
