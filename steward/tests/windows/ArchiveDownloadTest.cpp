// The download half of DownloadAndProcess and the server search, against the local test server.
#include <gtest/gtest.h>

#include "ArchiveDownload.h"
#include "HttpFixture.h"
#include "ServerList.h"
#include "ServerSearch.h"

namespace steward {
namespace {

using namespace steward::testing;

class ArchiveDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client_.SetPort(ServerPort());
    ForgetRequests();
    cache_ = folder_.path() + "UPDATE\\";
    CreateDirectoryA(cache_.c_str(), nullptr);
    download_.client = &client_;
    download_.cacheFolder = cache_;
    download_.log = [this](const std::string& line) { log_.push_back(line); };
    download_.progress = &progress_;
    Serve("pack.zip", file_);
  }
  std::vector<std::string> RequestLines() {
    std::vector<std::string> lines;
    for (const auto& head : Requests()) lines.push_back(head.substr(0, head.find("\r\n")));
    return lines;
  }

  RangedHttpClient client_;
  TempFolder folder_;
  std::string cache_;
  std::vector<std::string> log_;
  DownloadProgress progress_{nullptr, ','};
  ArchiveDownload download_;
  const std::string file_ = PatternBytes(50000, 9);
  const std::string url_ = "http://127.0.0.1/files/pack.zip";
};

struct CacheCase {
  const char* name;
  std::size_t cachedBytes;  // npos: no cache file
  std::vector<std::string> requests;
  std::vector<std::string> logTail;  // after the "DownloadAndProcess" line; %s is the cache path
};

TEST_F(ArchiveDownloadTest, CacheFileDecidesBetweenHitResumeAndFullDownload) {
  const std::string full = "GET //files/pack.zip HTTP/1.0";
  const std::string ranged10000 = "GET //files/pack.zip HTTP/1.1";
  const CacheCase cases[] = {
      {"no cache file", std::string::npos, {full}, {"Dload to %s\n"}},
      {"exact size: no request", 50000, {}, {"Found in cache %s\n"}},
      {"9999 bytes: downloaded again", 9999, {full}, {"Ignoring small (9999) %s\n", "Dload to %s\n"}},
      {"10000 bytes: resumed", 10000, {ranged10000}, {"Resuming %s\n"}},
      {"49999 bytes: resumed", 49999, {ranged10000}, {"Resuming %s\n"}},
      {"larger than expected: resume fails, full download", 60000, {ranged10000, full},
       {"Resuming %s\n", "Dload to %s\n"}},
  };
  const std::string path = cache_ + "pack.zip";
  for (const auto& c : cases) {
    DeleteFileA(path.c_str());
    if (c.cachedBytes != std::string::npos)
      WriteFileBytes(path, c.cachedBytes <= file_.size() ? file_.substr(0, c.cachedBytes) : file_ + std::string(10000, 'x'));
    ForgetRequests();
    log_.clear();
    EXPECT_EQ(FetchArchive(download_, url_ + "?ticket=1", 50000), std::optional<std::string>(path)) << c.name;
    EXPECT_TRUE(ReadFileBytes(path) == file_) << c.name;
    EXPECT_EQ(RequestLines(), c.requests) << c.name;
    std::vector<std::string> expected{"DownloadAndProcess '" + url_ + "?ticket=1' 50000\n"};
    for (std::string line : c.logTail) expected.push_back(line.replace(line.find("%s"), 2, path));
    EXPECT_EQ(log_, expected) << c.name;
  }
}

TEST_F(ArchiveDownloadTest, ResumeThatFailsFallsBackToAFullDownload) {
  // The server ignores Range and sends the whole file; that cannot be appended.
  const std::string path = cache_ + "pack.zip";
  WriteFileBytes(path, file_.substr(0, 20000));
  EXPECT_EQ(FetchArchive(download_, "http://127.0.0.1/norange/pack.zip", 50000), std::optional<std::string>(path));
  EXPECT_TRUE(ReadFileBytes(path) == file_);
  EXPECT_EQ(RequestLines(), (std::vector<std::string>{"GET //norange/pack.zip HTTP/1.1", "GET //norange/pack.zip HTTP/1.0"}));
}

TEST_F(ArchiveDownloadTest, WrongSizeFailsAndKeepsThePartForLater) {
  const std::string path = cache_ + "pack.zip";
  EXPECT_EQ(FetchArchive(download_, "http://127.0.0.1/close/pack.zip", 50000), std::nullopt);
  EXPECT_TRUE(ReadFileBytes(path) == file_.substr(0, 25000));
  EXPECT_EQ(FetchArchive(download_, "http://127.0.0.1/error/pack.zip", 50000), std::nullopt);
  // An answer longer than the archive is cut and leaves nothing behind.
  EXPECT_EQ(FetchArchive(download_, "http://127.0.0.1/endless/pack.zip", 50000), std::nullopt);
  EXPECT_FALSE(FileExists(path));
}

TEST_F(ArchiveDownloadTest, SegmentThatNamesNoFileFailsWithoutARequest) {
  WriteFileBytes(folder_.path() + "keep.txt", "keep");
  for (const char* url : {"http://127.0.0.1/files/", "http://127.0.0.1/files/.", "http://127.0.0.1/files/..",
                          "http://127.0.0.1/files/.. ?x", "http://127.0.0.1/files/\\..", "http://127.0.0.1"}) {
    EXPECT_EQ(FetchArchive(download_, url, 4), std::nullopt) << url;
  }
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(ReadFileBytes(folder_.path() + "keep.txt"), "keep");
}

TEST_F(ArchiveDownloadTest, DownloadAndProcessHandsTheCompleteFileOn) {
  std::string handed;
  EXPECT_EQ(DownloadAndProcess(download_, url_, 50000, [&](const std::string& p) {
              handed = p;
              return -1;
            }),
            -1);
  EXPECT_EQ(handed, cache_ + "pack.zip");
  EXPECT_EQ(DownloadAndProcess(download_, "http://127.0.0.1/close/pack.zip", 60000, [](const std::string&) { return 1; }),
            0);
}

TEST_F(ArchiveDownloadTest, ProgressCountsBytesAlreadyPresent) {
  struct View : ProgressView {
    std::vector<std::string> lines[2];
    std::vector<int> values;
    void SetProgressLine(int line, const std::string& text) override { lines[line].push_back(text); }
    void SetProgressValue(int v) override { values.push_back(v); }
    HWND DialogWindow() const override { return nullptr; }
  } view;
  DownloadProgress progress(&view, '.');
  download_.progress = &progress;
  WriteFileBytes(cache_ + "pack.zip", file_.substr(0, 30000));
  ASSERT_TRUE(FetchArchive(download_, url_, 50000));
  ASSERT_FALSE(view.values.empty());
  EXPECT_EQ(view.lines[0].back(), "50.000 bytes of 50.000");
  EXPECT_EQ(view.lines[1].back(), "Remaining: 00:00:00");
  EXPECT_EQ(view.values.back(), 100);
  EXPECT_GE(view.values.front(), 60);  // 30000 bytes were there before the first chunk
}

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP) ++*reinterpret_cast<int*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(ArchiveDownloadTest, WindowMessagesAreHandledWhileBytesArrive) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "StewardPumpProbe";
  RegisterClassA(&wc);
  HWND probe = CreateWindowA("StewardPumpProbe", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  int handled = 0;
  SetWindowLongPtrA(probe, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&handled));
  for (int i = 0; i < 5; ++i) PostMessageA(probe, WM_APP, 0, 0);
  ASSERT_TRUE(FetchArchive(download_, url_, 50000));
  EXPECT_EQ(handled, 5);  // one message per received chunk, and 50000 bytes are many chunks
  DestroyWindow(probe);
}

class ServerSearchTest : public ArchiveDownloadTest {};

TEST_F(ServerSearchTest, ListIsTheFileThenTheDefault) {
  EXPECT_EQ(BuildServerSearchList(folder_.path()), (std::vector<std::string>{DefaultServerEntry()}));
  WriteFileBytes(folder_.path() + "SERVERS.DAT", "a.example/u  \r\n\r\n  b.example/v\r\n");
  EXPECT_EQ(BuildServerSearchList(folder_.path()),
            (std::vector<std::string>{"a.example/u", "", "  b.example/v", DefaultServerEntry()}));
}

TEST_F(ServerSearchTest, EveryServerIsTriedInTurn) {
  Serve("01UPDATE.HTM", "OK\r\n");
  const std::string description = cache_ + "CURRENT.UDF";
  const auto base = SearchServer(client_, {"127.0.0.1/endless", "127.0.0.1/endless/again", "127.0.0.1/files"},
                                 description, download_.log);
  EXPECT_EQ(base, std::optional<std::string>("http://127.0.0.1/files"));
  EXPECT_EQ(ReadFileBytes(description), "OK\r\n");
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "Requesting http://127.0.0.1/endless/01UPDATE.HTM...\n", "Failed\n",
                      "Requesting http://127.0.0.1/endless/again/01UPDATE.HTM...\n", "Failed\n",
                      "Requesting http://127.0.0.1/files/01UPDATE.HTM...\n"}));
}

TEST_F(ServerSearchTest, NoServerAnswering) {
  const auto base = SearchServer(client_, {"127.0.0.1/endless"}, cache_ + "CURRENT.UDF", download_.log);
  EXPECT_EQ(base, std::nullopt);
  EXPECT_EQ(log_, (std::vector<std::string>{"Requesting http://127.0.0.1/endless/01UPDATE.HTM...\n", "Failed\n",
                                            "No servers found\n"}));
}

}  // namespace
}  // namespace steward

namespace steward {
namespace {

// "sThousand" of the test prefix, put back as it was afterwards.
class ThousandsSetting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0,
                              KEY_READ | KEY_WRITE, nullptr, &key_, nullptr), ERROR_SUCCESS);
    DWORD size = sizeof saved_;
    hadValue_ = RegQueryValueExA(key_, "sThousand", nullptr, nullptr, reinterpret_cast<BYTE*>(saved_), &size) == ERROR_SUCCESS;
  }
  void TearDown() override {
    if (hadValue_) {
      RegSetValueExA(key_, "sThousand", 0, REG_SZ, reinterpret_cast<const BYTE*>(saved_), lstrlenA(saved_) + 1);
    } else {
      RegDeleteValueA(key_, "sThousand");
    }
    RegCloseKey(key_);
  }
  void Set(const char* value) {
    RegSetValueExA(key_, "sThousand", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), lstrlenA(value) + 1);
  }
  HKEY key_ = nullptr;
  char saved_[64] = {};
  bool hadValue_ = false;
};

TEST_F(ThousandsSetting, FirstCharacterOrCommaOrNone) {
  Set(".");
  EXPECT_EQ(ReadThousandsSeparator(), '.');
  Set("'x");
  EXPECT_EQ(ReadThousandsSeparator(), '\'');
  Set("");
  EXPECT_EQ(ReadThousandsSeparator(), '\0');
  RegDeleteValueA(key_, "sThousand");
  EXPECT_EQ(ReadThousandsSeparator(), ',');
}

}  // namespace
}  // namespace steward
