#include "RangedHttpClient.h"

#include <cstring>
#include <string>

#include "FileInfo.h"
#include "ResponseHead.h"
#include "UrlParts.h"
#include "clientlink/WinHandles.h"

namespace steward {
namespace {

constexpr int kBodyChunkBytes = 256;
constexpr std::size_t kWriteBlockBytes = 64 * 1024;
constexpr long kHeadLineWaitSeconds = 5;
constexpr DWORD kSocketTimeoutMs = 30000;
constexpr std::size_t kMaxAddressChars = 31;

bool SendAll(SOCKET s, const std::string& text) {
  return send(s, text.data(), static_cast<int>(text.size()), 0) > 0;
}

}  // namespace

RangedHttpClient::RangedHttpClient() {
  WSADATA data;
  socketsReady_ = WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

RangedHttpClient::~RangedHttpClient() {
  Close();
  if (socketsReady_) WSACleanup();
}

void RangedHttpClient::Close() {
  if (socket_ == INVALID_SOCKET) return;
  shutdown(socket_, SD_BOTH);
  closesocket(socket_);
  socket_ = INVALID_SOCKET;
}

int RangedHttpClient::Resolve(const std::string& host) {
  if (host == hostName_ && !hostAddress_.empty()) return kHttpComplete;
  // A failed lookup keeps nothing, so the next request for that host looks it up again.
  hostName_.clear();
  hostAddress_.clear();
  const std::size_t at = host.rfind('@');
  const std::string name = at == std::string::npos ? host : host.substr(at + 1);
  std::string address;
  if (const unsigned long numeric = inet_addr(name.c_str());
      name.size() <= kMaxAddressChars && numeric != INADDR_NONE) {
    // Written back the way the resolver gives it ("127.1" is sent as "127.0.0.1").
    in_addr a;
    a.s_addr = numeric;
    address = inet_ntoa(a);
  } else {
    const hostent* entry = gethostbyname(name.c_str());
    if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0]) return kHttpBadUrl;
    in_addr a;
    std::memcpy(&a, entry->h_addr_list[0], sizeof a);
    address = inet_ntoa(a);
    if (address.size() > kMaxAddressChars) return kHttpBadUrl;
  }
  hostName_ = host;
  hostAddress_ = address;
  return kHttpComplete;
}

int RangedHttpClient::Connect() {
  Close();
  socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket_ == INVALID_SOCKET) return kHttpCannotConnect;
  // A server that stops sending mid-body would otherwise hold the updater (and its window, which is
  // only pumped per received chunk) for ever.
  const DWORD waitMs = kSocketTimeoutMs;
  setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&waitMs), sizeof waitMs);
  setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&waitMs), sizeof waitMs);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port_);
  to.sin_addr.s_addr = inet_addr(hostAddress_.c_str());
  if (connect(socket_, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    Close();
    return kHttpCannotConnect;
  }
  return kHttpComplete;
}

void RangedHttpClient::ReadHead() {
  ResponseHeadScanner scanner;
  char peeked[kHeadPeekBytes];
  for (;;) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    timeval wait{kHeadLineWaitSeconds, 0};
    if (select(0, &readable, nullptr, nullptr, &wait) != 1) return;  // a time-out ends the head
    const int n = recv(socket_, peeked, sizeof peeked, MSG_PEEK);
    if (n <= 0) return;
    const HeadStep step = scanner.Next(std::string_view(peeked, static_cast<std::size_t>(n)));
    if (recv(socket_, peeked, static_cast<int>(step.take), 0) != static_cast<int>(step.take)) return;
    if (step.endOfHead) return;
  }
}

int RangedHttpClient::ReadBody(HANDLE file, std::int64_t maxBody) {
  // Received in small pieces so the progress hook runs often; written in large blocks, each flushed
  // before the request ends, so the file always holds every byte that was taken.
  char chunk[kBodyChunkBytes];
  std::string pending;
  pending.reserve(kWriteBlockBytes);
  auto flush = [&] {
    DWORD written = 0;
    const bool ok = pending.empty() || (WriteFile(file, pending.data(), static_cast<DWORD>(pending.size()), &written,
                                                  nullptr) &&
                                        written == pending.size());
    pending.clear();
    return ok;
  };
  std::int32_t received = 0;
  for (;;) {
    const int n = recv(socket_, chunk, sizeof chunk, 0);
    int result = -1;
    if (n == 0) result = kHttpComplete;
    else if (n < 0) result = kHttpReceiveFailed;
    else if (maxBody >= 0 && received + static_cast<std::int64_t>(n) > maxBody) result = kHttpBodyTooLong;
    if (result >= 0) return flush() || result == kHttpBodyTooLong ? result : kHttpWriteFailed;
    pending.append(chunk, static_cast<std::size_t>(n));
    if (pending.size() + kBodyChunkBytes > kWriteBlockBytes && !flush()) return kHttpWriteFailed;
    received += n;
    if (hook_ && hook_(received) == 0) return flush() ? kHttpStopped : kHttpWriteFailed;
  }
}

int RangedHttpClient::Request(const std::string& url, const std::string& localPath, bool ranged,
                              std::int32_t expectedSize, std::int64_t maxBody) {
  std::string text = url;
  const auto parts = SplitUrl(text);
  if (!parts) return kHttpBadUrl;
  if (aborted_) return kHttpCannotConnect;  // after Cancel not even a host lookup
  if (int r = Resolve(parts->host); r != kHttpComplete) return r;
  if (!socketsReady_) return kHttpCannotConnect;
  if (int r = Connect(); r != kHttpComplete) return r;

  const std::int64_t startSize = ranged ? FileSizeOf(localPath).value_or(0) : 0;
  if (ranged) {
    // Built to its full length: a long path must not cut the request short. The numbers are the
    // 32-bit values the range is counted in.
    const std::string request = "GET /" + parts->path + " HTTP/1.1\r\nHost: " + hostAddress_ +
                                "\r\nRange: bytes=" + std::to_string(static_cast<std::int32_t>(startSize)) + "-" +
                                std::to_string(static_cast<std::int32_t>(std::int64_t{expectedSize} - 1)) +
                                "\r\nConnection: close\r\nUser-Agent: vexelUpdater\r\nAccept:*/*\r\n\r\n";
    if (!SendAll(socket_, request)) {
      Close();
      return kHttpSendFailed;
    }
    maxBody = expectedSize > startSize ? expectedSize - startSize : 0;
  } else if (!SendAll(socket_, "GET /" + parts->path + " HTTP/1.0\r\n") || !SendAll(socket_, "\r\n")) {
    Close();
    return kHttpSendFailed;
  }

  ReadHead();
  clientlink::FileHandle file(CreateFileA(localPath.c_str(), ranged ? FILE_APPEND_DATA : GENERIC_WRITE,
                                          FILE_SHARE_READ, nullptr, ranged ? OPEN_ALWAYS : CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    Close();
    return kHttpLocalFileFailed;
  }
  const int result = ReadBody(file.get(), maxBody);
  Close();
  if (result == kHttpBodyTooLong) {
    // Nothing of an overlong answer stays: it must not pass for a complete file later.
    if (ranged) {
      file.Close();
      clientlink::FileHandle again(CreateFileA(localPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
      LARGE_INTEGER at;
      at.QuadPart = startSize;
      if (again.valid() && SetFilePointerEx(again.get(), at, nullptr, FILE_BEGIN)) SetEndOfFile(again.get());
    } else {
      file.Close();
      DeleteFileA(localPath.c_str());
    }
  }
  return result;
}

int RangedHttpClient::GetToFile(const std::string& url, const std::string& localPath, std::int64_t maxBody) {
  return Request(url, localPath, false, 0, maxBody);
}

int RangedHttpClient::GetRangeToFile(const std::string& url, const std::string& localPath, std::int32_t expectedSize) {
  return Request(url, localPath, true, expectedSize, kNoBodyLimit);
}

}  // namespace steward
