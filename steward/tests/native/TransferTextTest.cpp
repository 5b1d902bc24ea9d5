// URL splitting, cache names, the response head and the server list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResponseHead.h"
#include "ServerList.h"
#include "UrlParts.h"

namespace steward {
namespace {

struct UrlCase {
  std::string url;
  bool ok;
  std::string host, path;
};

TEST(SplitUrl, FindsHostAndPathAndDropsTheQuery) {
  const UrlCase cases[] = {
      {"http://updates.example.net/updates/01UPDATE.HTM", true, "updates.example.net", "/updates/01UPDATE.HTM"},
      {"http://127.0.0.1/a/b.zip?x=1&y=/2", true, "127.0.0.1", "/a/b.zip"},
      {"host.net/a.zip", true, "host.net", "/a.zip"},
      {"http://host.net", true, "host.net", ""},
      {"http://host.net?q", true, "host.net", ""},
      {"http:///host.net//a", true, "host.net", "//a"},
      {"http:\\\\host\\dir\\a.zip", true, "host", "/dir/a.zip"},
      {"http://user@host/a", true, "user@host", "/a"},
      {"http://", false, "", ""},
      {"", false, "", ""},
      {"http://" + std::string(255, 'h') + "/a", true, std::string(255, 'h'), "/a"},
      {"http://" + std::string(256, 'h') + "/a", false, "", ""},
  };
  for (const auto& c : cases) {
    std::string url = c.url;
    const auto parts = SplitUrl(url);
    ASSERT_EQ(parts.has_value(), c.ok) << c.url;
    if (!c.ok) continue;
    EXPECT_EQ(parts->host, c.host) << c.url;
    EXPECT_EQ(parts->path, c.path) << c.url;
  }
}

TEST(SplitUrl, TurnsBackslashesIntoSlashesForTheCaller) {
  std::string url = "http://h\\a\\b";
  SplitUrl(url);
  EXPECT_EQ(url, "http://h/a/b");
}

TEST(CacheFileName, IsTheLastSegmentOrNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"/updates/full12.zip", "full12.zip"},
      {"/updates/full12.zip \r\n", "full12.zip"},
      {"/a b.zip", "a b.zip"},
      {"plain.zip", "plain.zip"},
      {"/updates/", nullptr},
      {"", nullptr},
      {"/updates/.", nullptr},
      {"/updates/..", nullptr},
      {"/updates/.. ", nullptr},
      {"/c:evil.zip", nullptr},
  };
  for (const auto& [path, name] : cases) {
    const auto got = CacheFileName(path);
    if (name == nullptr) {
      EXPECT_EQ(got, std::nullopt) << path;
    } else {
      EXPECT_EQ(got, std::optional<std::string>(name)) << path;
    }
  }
}

// Feeds `wire` through the scanner the way the client peeks: at most 511 bytes at a time, optionally
// fewer when the bytes have not all arrived; returns the body that follows the head.
std::string BodyAfterHead(const std::string& wire, std::size_t arrived = kHeadPeekBytes, int* lines = nullptr) {
  ResponseHeadScanner scanner;
  std::size_t at = 0;
  int count = 0;
  while (at < wire.size()) {
    const std::size_t n = std::min({kHeadPeekBytes, arrived, wire.size() - at});
    const HeadStep step = scanner.Next(std::string_view(wire).substr(at, n));
    EXPECT_GT(step.take, 0u);
    at += step.take;
    ++count;
    if (step.endOfHead) break;
  }
  if (lines) *lines = count;
  return wire.substr(at);
}

TEST(ResponseHead, EndsAtTheEmptyLine) {
  int lines = 0;
  EXPECT_EQ(BodyAfterHead("HTTP/1.0 200 OK\r\nServer: x\r\n\r\nBODY\r\n\r\nmore", 511, &lines), "BODY\r\n\r\nmore");
  EXPECT_EQ(lines, 3);
}

TEST(ResponseHead, LongLineIsReadInPiecesAndDoesNotEndTheHead) {
  for (std::size_t valueLength : {600u, 509u, 510u, 511u, 1020u, 1021u}) {
    const std::string wire = "HTTP/1.0 200 OK\r\nX-Long: " + std::string(valueLength, 'v') + "\r\n\r\nBODY";
    EXPECT_EQ(BodyAfterHead(wire), "BODY") << valueLength;
  }
  int lines = 0;
  BodyAfterHead("X: " + std::string(595, 'v') + "\r\n\r\n", 511, &lines);
  EXPECT_EQ(lines, 3);  // 600-byte line as 511 + 89, then the empty line
}

TEST(ResponseHead, BytesArrivingInSmallPiecesGiveTheSameBody) {
  const std::string wire = "HTTP/1.0 200 OK\r\nA: 1\r\nB: 22\r\n\r\n\r\nbody";
  for (std::size_t arrived : {1u, 2u, 3u, 5u, 7u}) EXPECT_EQ(BodyAfterHead(wire, arrived), "\r\nbody") << arrived;
}

TEST(ServerList, TakesEveryLineTrimmedAtTheEnd) {
  EXPECT_EQ(ServerEntriesFromText("a.net/updates  \r\n\r\n  b.net/u\nc.net"),
            (std::vector<std::string>{"a.net/updates", "", "  b.net/u", "c.net"}));
  EXPECT_EQ(ServerEntriesFromText("only\r\n"), (std::vector<std::string>{"only"}));
  EXPECT_TRUE(ServerEntriesFromText("").empty());
  EXPECT_NE(DefaultServerEntry().find("/updates"), std::string::npos);
}

}  // namespace
}  // namespace steward
