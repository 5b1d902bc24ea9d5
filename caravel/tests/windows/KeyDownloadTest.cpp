// Authors' keys fetched from the local key server on first use; only real keys are kept.
#include "CaravelTestSupport.h"
#include "DialogAnswerer.h"
#include "KeyCache.h"
#include "OpenPack.h"

using namespace caraveltest;

namespace {

// Files the download may have left in the key folder besides the key files themselves.
std::vector<std::string> StagedFiles() {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((caravel::KeyDirectory(false) + "SD*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.emplace_back(found.cFileName);
  while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

class KeyDownloadTest : public InstallerTest {};

}  // namespace

TEST_F(KeyDownloadTest, KeyFetchedOnceAndCached) {
  RemoveKey("Dora");
  Untrust("Dora");
  DialogAnswerer answerer;
  answerer.Plan("Digital Signature", {IDCANCEL});
  DWORD bodyOffset = 0;
  EXPECT_FALSE(caravel::OpenPack(run, Fixture("dora.vpz").c_str(), bodyOffset));
  const auto seen = answerer.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "Digital Signature");
  EXPECT_EQ(seen[0].author, "Dora");
  EXPECT_FALSE(seen[0].authorInfoEnabled) << "the pack names no author information address";
  EXPECT_EQ(Messages(), (std::vector<std::string>{"[%p] Author = 'Dora'\r\n",
                                                  "[%p] Dl Key '" + KeyServerAddress() + "/PublicKeys/Dora'\r\n",
                                                  "[%p] Sig OK\r\n", "[%p] User ref sig\r\n"}));
  EXPECT_EQ(ReadFile(KeyPath("Dora")), ReadFile(Fixture("author.blob")));

  // The cached key serves the next run without a download.
  DeleteFileA((folder + "L2Install.Log").c_str());
  answerer.Plan("Digital Signature", {IDCANCEL});
  EXPECT_FALSE(caravel::OpenPack(run, Fixture("dora.vpz").c_str(), bodyOffset));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"[%p] Author = 'Dora'\r\n", "[%p] Sig OK\r\n",
                                                  "[%p] User ref sig\r\n"}));
}

TEST_F(KeyDownloadTest, MissingKeyAndWebPageAreNotKept) {
  for (const char* author : {"Nobody", "Junk"}) {
    SCOPED_TRACE(author);
    RemoveKey(author);
    const std::string pack = Fixture(std::string(author == std::string("Nobody") ? "nobody" : "junk") + ".vpz");
    // Twice: nothing was stored, so the second run asks the server again.
    for (int attempt = 0; attempt < 2; ++attempt) {
      DeleteFileA((folder + "L2Install.Log").c_str());
      DialogAnswerer answerer;
      answerer.Plan("Important Warning", {IDCANCEL});
      DWORD bodyOffset = 0;
      EXPECT_FALSE(caravel::OpenPack(run, pack.c_str(), bodyOffset));
      ASSERT_EQ(answerer.Seen().size(), 1u);
      EXPECT_EQ(answerer.Seen()[0].title, "Important Warning");
      EXPECT_EQ(Messages(), (std::vector<std::string>{
                                "[%p] Author = '" + std::string(author) + "'\r\n",
                                "[%p] Dl Key '" + KeyServerAddress() + "/PublicKeys/" + author + "'\r\n",
                                "[%p] Warn no key\r\n", "[%p] User quit\r\n"}));
      EXPECT_TRUE(QuitPosted());
      EXPECT_EQ(GetFileAttributesA(KeyPath(author).c_str()), INVALID_FILE_ATTRIBUTES);
      EXPECT_TRUE(StagedFiles().empty());
    }
  }
}

TEST_F(KeyDownloadTest, DownloadResults) {
  const std::string server = KeyServerAddress();
  const std::string target = KeyPath("direct");
  RemoveKey("direct");
  EXPECT_EQ(caravel::DownloadKey(server + "/PublicKeys/Dora", target), "OK");
  EXPECT_EQ(ReadFile(target), ReadFile(Fixture("author.blob")));
  // A failed download leaves an existing key as it was.
  EXPECT_EQ(caravel::DownloadKey(server + "/PublicKeys/Nobody", target), "HTTP status 404");
  for (const char* answer : {"Junk", "Tiny", "Huge"}) {
    EXPECT_EQ(caravel::DownloadKey(server + "/PublicKeys/" + answer, target), "the answer is not a public key")
        << answer;
  }
  EXPECT_EQ(ReadFile(target), ReadFile(Fixture("author.blob")));
  // Nothing listens on port 1.
  EXPECT_NE(caravel::DownloadKey("http://127.0.0.1:1/PublicKeys/Dora", target), "OK");
  RemoveKey("direct");
  EXPECT_TRUE(StagedFiles().empty());
}
