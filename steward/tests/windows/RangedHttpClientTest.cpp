// The HTTP client against the local test server: what it sends, what it stores, how it fails.
#include <gtest/gtest.h>

#include "HttpFixture.h"
#include "RangedHttpClient.h"

namespace steward {
namespace {

using namespace steward::testing;

class RangedHttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client_.SocketsReady());
    client_.SetPort(ServerPort());
    ForgetRequests();
  }
  std::string Url(const std::string& pathAndQuery) { return "http://127.0.0.1" + pathAndQuery; }

  RangedHttpClient client_;
  TempFolder folder_;
  const std::string file_ = PatternBytes(50000);
};

TEST_F(RangedHttpClientTest, PortDefaultsToEighty) { EXPECT_EQ(RangedHttpClient().Port(), 80); }

TEST_F(RangedHttpClientTest, GetToFileStoresTheBodyAndSendsABareRequest) {
  Serve("whole.bin", file_);
  const std::string local = folder_.path() + "whole.bin";
  WriteFileBytes(local, std::string(70000, 'o'));  // replaced, not appended to
  std::vector<std::int32_t> counts;
  client_.SetProgressHook([&](std::int32_t n) {
    counts.push_back(n);
    return 1;
  });
  EXPECT_EQ(client_.GetToFile(Url("/files/whole.bin?session=7&x=/y"), local), kHttpComplete);
  EXPECT_EQ(ReadFileBytes(local), file_);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"GET //files/whole.bin HTTP/1.0\r\n\r\n"}));
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.back(), 50000);
  for (std::size_t i = 1; i < counts.size(); ++i) {
    EXPECT_GT(counts[i], counts[i - 1]);
    EXPECT_LE(counts[i] - counts[i - 1], 256);
  }
}

TEST_F(RangedHttpClientTest, GetRangeToFileAppendsTheMissingTail) {
  Serve("ranged.bin", file_);
  const std::string local = folder_.path() + "ranged.bin";
  WriteFileBytes(local, file_.substr(0, 10000));
  EXPECT_EQ(client_.GetRangeToFile(Url("/files/ranged.bin"), local, 50000), kHttpComplete);
  EXPECT_EQ(ReadFileBytes(local), file_);
  EXPECT_EQ(Requests(), (std::vector<std::string>{
                            "GET //files/ranged.bin HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=10000-49999\r\n"
                            "Connection: close\r\nUser-Agent: vexelUpdater\r\nAccept:*/*\r\n\r\n"}));
}

TEST_F(RangedHttpClientTest, RangeRequestNamesTheResolvedAddressAndTheWholePath) {
  const std::string longName = std::string(1100, 'n') + ".bin";
  const struct {
    std::string url, target, host;
  } cases[] = {
      {"http://127.1/files/a.bin", "/files/a.bin", "127.0.0.1"},
      {"http://127.000.000.001/files/a.bin", "/files/a.bin", "127.0.0.1"},
      {"http://user@127.0.0.1/files/a.bin", "/files/a.bin", "127.0.0.1"},
      {Url("/files/" + longName), "/files/" + longName, "127.0.0.1"},
  };
  const std::string local = folder_.path() + "part.bin";
  for (const auto& c : cases) {
    WriteFileBytes(local, file_.substr(0, 10000));
    ForgetRequests();
    client_.GetRangeToFile(c.url, local, 50000);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"GET /" + c.target + " HTTP/1.1\r\nHost: " + c.host +
                                                    "\r\nRange: bytes=10000-49999\r\nConnection: close\r\n"
                                                    "User-Agent: vexelUpdater\r\nAccept:*/*\r\n\r\n"}))
        << c.url;
  }
}

TEST_F(RangedHttpClientTest, BodiesOfOddServersAreStoredAsTheyCome) {
  Serve("odd.bin", file_);
  const struct {
    const char* path;
    std::string body;
  } cases[] = {
      {"/longhead/odd.bin", file_},  // a 600-byte header line is read in two pieces
      {"/slow/odd.bin", file_},
      {"/close/odd.bin", file_.substr(0, 25000)},  // the client cannot tell: the size check will
      {"/error/odd.bin", "<html><body><h1>404 Not Found</h1></body></html>\n"},
  };
  for (const auto& c : cases) {
    const std::string local = folder_.path() + "odd.bin";
    EXPECT_EQ(client_.GetToFile(Url(c.path), local), kHttpComplete) << c.path;
    EXPECT_TRUE(ReadFileBytes(local) == c.body) << c.path;
  }
}

TEST_F(RangedHttpClientTest, HeadThatNeverComesEndsAfterFiveSeconds) {
  // No head at all: after the wait the bytes are taken as the body.
  Serve("stall.bin", "raw body bytes");
  const std::string local = folder_.path() + "stall.bin";
  EXPECT_EQ(client_.GetToFile(Url("/stall/stall.bin"), local), kHttpComplete);
  EXPECT_EQ(ReadFileBytes(local), "raw body bytes");
}

std::uint16_t ClosedPort() {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  int size = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
  closesocket(s);
  return ntohs(a.sin_port);
}

TEST_F(RangedHttpClientTest, FailuresHaveTheirCodes) {
  Serve("codes.bin", file_);
  const std::string local = folder_.path() + "codes.bin";
  EXPECT_EQ(client_.GetToFile("http://", local), kHttpBadUrl);
  EXPECT_EQ(client_.GetToFile("http://" + std::string(256, 'h') + "/a", local), kHttpBadUrl);
  EXPECT_EQ(client_.GetToFile(Url("/files/codes.bin"), folder_.path() + "no\\such\\folder\\codes.bin"),
            kHttpLocalFileFailed);

  std::int32_t last = 0;
  client_.SetProgressHook([&](std::int32_t n) {
    last = n;
    return n < 1000 ? 1 : 0;
  });
  EXPECT_EQ(client_.GetToFile(Url("/files/codes.bin"), local), kHttpStopped);
  EXPECT_GE(last, 1000);
  EXPECT_EQ(ReadFileBytes(local), file_.substr(0, last));  // kept for a later resume

  // Cancel closes the connection from inside the hook: the running receive fails.
  client_.SetProgressHook([&](std::int32_t) {
    client_.Close();
    return 1;
  });
  EXPECT_EQ(client_.GetToFile(Url("/files/codes.bin"), local), kHttpReceiveFailed);
  client_.SetProgressHook(nullptr);

  client_.SetPort(ClosedPort());
  EXPECT_EQ(client_.GetToFile(Url("/files/codes.bin"), local), kHttpCannotConnect);
}

TEST_F(RangedHttpClientTest, AfterAbortNothingConnects) {
  Serve("abort.bin", file_);
  client_.Abort();
  EXPECT_EQ(client_.GetToFile(Url("/files/abort.bin"), folder_.path() + "abort.bin"), kHttpCannotConnect);
  EXPECT_EQ(client_.GetRangeToFile(Url("/files/abort.bin"), folder_.path() + "abort.bin", 50000), kHttpCannotConnect);
  // Not even the host is looked up any more.
  EXPECT_EQ(client_.GetToFile("http://no-such-host.invalid/abort.bin", folder_.path() + "abort.bin"), kHttpCannotConnect);
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(FileExists(folder_.path() + "abort.bin"));
}

TEST_F(RangedHttpClientTest, EndlessAnswerIsCutAndNothingOfItKept) {
  const std::string local = folder_.path() + "endless.udf";
  EXPECT_EQ(client_.GetToFile(Url("/endless/01UPDATE.HTM"), local, 63999), kHttpBodyTooLong);
  EXPECT_FALSE(FileExists(local));
}

TEST_F(RangedHttpClientTest, RangedAnswerPastTheExpectedSizeLeavesTheFileAsItWas) {
  // A server that ignores Range sends the whole file again.
  Serve("norange.bin", file_);
  const std::string local = folder_.path() + "norange.bin";
  WriteFileBytes(local, file_.substr(0, 12345));
  EXPECT_EQ(client_.GetRangeToFile(Url("/norange/norange.bin"), local, 50000), kHttpBodyTooLong);
  EXPECT_EQ(ReadFileBytes(local), file_.substr(0, 12345));
}

}  // namespace
}  // namespace steward
