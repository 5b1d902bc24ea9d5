// Signature and trust decisions after the header: the dialogs are answered by clicking their buttons.
#include "AuthorToken.h"
#include "CaravelTestSupport.h"
#include "DialogAnswerer.h"
#include "OpenPack.h"
#include "Settings.h"
#include "TrustStore.h"

using namespace caraveltest;

namespace {

constexpr char kUnsignedText[] =
    "Caution! This package file has not been signed by an author known to vexel.\nIf you choose to import it "
    "anyway, you may corrupt your Lumenhall installation!";
constexpr char kNoKeyText[] =
    "Caution! The digital signature of this package couldn't be checked.\nIf you choose to import it anyway, you "
    "may corrupt your Lumenhall installation!";

class AuthorTrustTest : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    key = ReadFile(Fixture("author.blob"));
    for (const char* author : {"vexel", "Vexel", "Anne"}) {
      InstallKey(author, key);
      Untrust(author);
    }
  }

  bool Open(const std::string& pack) {
    DWORD bodyOffset = 0;
    return caravel::OpenPack(run, pack.c_str(), bodyOffset);
  }

  std::string key;
};

}  // namespace

TEST_F(AuthorTrustTest, MakersSignedPackNeedsNoQuestion) {
  DialogAnswerer answerer;
  EXPECT_TRUE(Open(Fixture("vexel.vpz")));
  EXPECT_TRUE(answerer.Seen().empty());
  EXPECT_FALSE(QuitPosted());
  EXPECT_EQ(Messages(), (std::vector<std::string>{"[%p] Author = 'vexel'\r\n", "[%p] Sig OK\r\n"}));
}

TEST_F(AuthorTrustTest, OtherAuthorIsAskedUntilTrustedOnThisHost) {
  DialogAnswerer answerer;
  // The name differs from the maker's only in case: the user is asked, and ticks "do not ask again".
  answerer.Plan("Digital Signature", {1015, IDOK});
  EXPECT_TRUE(Open(Fixture("Vexel-case.vpz")));
  auto seen = answerer.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "Digital Signature");
  EXPECT_EQ(seen[0].message, "This package has been signed by:");
  EXPECT_EQ(seen[0].author, "Vexel");
  EXPECT_TRUE(seen[0].authorInfoEnabled);
  EXPECT_EQ(seen[0].icon, LoadIcon(GetModuleHandleA(nullptr), MAKEINTRESOURCE(131)));
  EXPECT_TRUE(Logged("[%p] Made trusted 'Vexel'\r\n"));
  caravel::AuthorToken stored{};
  ASSERT_TRUE(caravel::ReadSettingBinary(caravel::kTrustedAuthorsKey, "Vexel", stored));
  EXPECT_EQ(stored, caravel::MakeAuthorToken("Vexel", caravel::kDefaultHostKey));

  // Next time no question.
  EXPECT_TRUE(Open(Fixture("Vexel-case.vpz")));
  EXPECT_EQ(answerer.Seen().size(), 1u);
  EXPECT_TRUE(Logged("[%p] Accepted trusted 'Vexel'\r\n"));

  // Another host key: the stored token no longer matches and the question returns; OK without the tick
  // stores nothing.
  caravel::WriteSettingText(caravel::kSettingsKey, "HostID", "another host");
  answerer.Plan("Digital Signature", {IDOK});
  EXPECT_TRUE(Open(Fixture("Vexel-case.vpz")));
  EXPECT_EQ(answerer.Seen().size(), 2u);
  ASSERT_TRUE(caravel::ReadSettingBinary(caravel::kTrustedAuthorsKey, "Vexel", stored));
  EXPECT_EQ(stored, caravel::MakeAuthorToken("Vexel", caravel::kDefaultHostKey));
  EXPECT_FALSE(caravel::IsTrustedAuthor("Vexel"));
  EXPECT_FALSE(QuitPosted());
}

TEST_F(AuthorTrustTest, RefusedTrustStopsWithoutQuitting) {
  DialogAnswerer answerer;
  answerer.Plan("Digital Signature", {1015, IDCANCEL});
  EXPECT_FALSE(Open(Fixture("Vexel-case.vpz")));
  EXPECT_EQ(answerer.Seen().size(), 1u);
  EXPECT_TRUE(Logged("[%p] User ref sig\r\n"));
  EXPECT_FALSE(QuitPosted());
  EXPECT_FALSE(caravel::IsTrustedAuthor("Vexel"));
}

TEST_F(AuthorTrustTest, UnsignedPackShowsBothWarnings) {
  DialogAnswerer answerer;
  answerer.Plan("Important Warning", {IDOK});
  answerer.Plan("Important Warning", {IDOK});
  EXPECT_TRUE(Open(Fixture("unsigned.vpz")));
  const auto seen = answerer.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].title, "Important Warning");
  EXPECT_EQ(seen[0].message, kUnsignedText);
  EXPECT_EQ(seen[1].title, "Important Warning");
  EXPECT_EQ(seen[1].message, kNoKeyText);
  for (const SeenDialog& dialog : seen) EXPECT_EQ(dialog.icon, LoadIcon(nullptr, IDI_WARNING));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"[%p] Warn: No sig\r\n", "[%p] Author = 'Anne'\r\n",
                                                  "[%p] CVS negative\r\n", "[%p] Warn no key\r\n"}));
  EXPECT_FALSE(QuitPosted());
}

TEST_F(AuthorTrustTest, CancelAtAWarningQuits) {
  const struct {
    const char* fixture;
    std::vector<std::string> messages;
  } kCases[] = {
      {"unsigned.vpz", {"[%p] Warn: No sig\r\n", "[%p] User quit\r\n"}},
      {"wrong-key.vpz",
       {"[%p] Author = 'vexel'\r\n", "[%p] CVS negative\r\n", "[%p] Warn no key\r\n", "[%p] User quit\r\n"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fixture);
    DeleteFileA((folder + "L2Install.Log").c_str());
    DialogAnswerer answerer;
    answerer.Plan("Important Warning", {IDCANCEL});
    EXPECT_FALSE(Open(Fixture(c.fixture)));
    EXPECT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_TRUE(QuitPosted());
  }
}

TEST_F(AuthorTrustTest, KeyFileSizeAndEmptyBody) {
  const struct {
    const char* what;
    std::size_t keyBytes;
    bool emptyBody;
    bool verified;
  } kCases[] = {
      {"key file of 15999 bytes", 15999, false, true},
      {"key file of 16000 bytes", 16000, false, false},
      {"empty key file", 0, false, false},
      {"empty body", 84, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    DeleteFileA((folder + "L2Install.Log").c_str());
    std::string padded = key;
    padded.resize(c.keyBytes, '\0');
    InstallKey("vexel", padded);
    const std::string pack = c.emptyBody ? ChangedPack("vexel.vpz", [](std::string& b) {
      b.resize(static_cast<std::uint8_t>(b[12]) | static_cast<std::uint8_t>(b[13]) << 8);
    })
                                         : Fixture("vexel.vpz");
    DialogAnswerer answerer;
    answerer.Plan("Important Warning", {IDOK});  // the unverified pack may go on
    EXPECT_TRUE(Open(pack));
    EXPECT_EQ(Logged("[%p] Sig OK\r\n"), c.verified);
    EXPECT_EQ(Logged("[%p] Warn no key\r\n"), !c.verified);
    EXPECT_EQ(answerer.Seen().size(), c.verified ? 0u : 1u);
    EXPECT_FALSE(Logged("[%p] CVS negative\r\n")) << "nothing got as far as the verification";
  }
}

TEST_F(AuthorTrustTest, GermanDialogs) {
  run.german = true;
  DialogAnswerer answerer;
  answerer.Plan("Bitte beachten", {IDOK});
  answerer.Plan("Bitte beachten", {IDCANCEL});
  EXPECT_FALSE(Open(Fixture("unsigned.vpz")));
  EXPECT_TRUE(QuitPosted());  // taken off the queue, or it would end the next dialog at once
  answerer.Plan("Digitale Unterschrift", {IDCANCEL});
  EXPECT_FALSE(Open(Fixture("Vexel-case.vpz")));
  const auto seen = answerer.Seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].title, "Bitte beachten");
  EXPECT_EQ(seen[0].message.rfind("Vorsicht! Diese Datei ist nicht von einem vexel bekannten Autor", 0), 0u);
  EXPECT_EQ(seen[1].message.rfind("Vorsicht! Die digitale Unterschrift dieser Datei konnte nicht", 0), 0u);
  EXPECT_EQ(seen[2].title, "Digitale Unterschrift");
  EXPECT_EQ(seen[2].message, "Dieses Paket ist unterzeichnet von:");
}

TEST_F(AuthorTrustTest, MoreInformationOpensTheWarningPageAndStaysOpen) {
  // A batch file stands in for the web page: the shell's "open" runs it, and it leaves a mark.
  const std::string page = folder + "page.bat";
  const std::string mark = folder + "opened.txt";
  WriteFile(page, "@echo opened> \"" + mark + "\"\r\n");
  SetEnvironmentVariableA("LUMENHALL_WARN_PAGE", page.c_str());
  DialogAnswerer answerer;
  answerer.Plan("Important Warning", {1008, IDCANCEL});
  EXPECT_FALSE(Open(Fixture("unsigned.vpz")));
  SetEnvironmentVariableA("LUMENHALL_WARN_PAGE", nullptr);
  for (int i = 0; i < 200 && GetFileAttributesA(mark.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
  EXPECT_NE(GetFileAttributesA(mark.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(Logged("[%p] User quit\r\n")) << "Cancel was still there to press after the page opened";
}

TEST_F(AuthorTrustTest, AuthorInformationOpensTheAuthorsAddress) {
  InstallKey("Otto", key);
  Untrust("Otto");
  const std::string mark = Fixture("info-opened.txt");
  DeleteFileA(mark.c_str());
  DialogAnswerer answerer;
  answerer.Plan("Digital Signature", {1007, IDCANCEL});
  EXPECT_FALSE(Open(Fixture("otto.vpz")));
  for (int i = 0; i < 200 && GetFileAttributesA(mark.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
  EXPECT_NE(GetFileAttributesA(mark.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(Logged("[%p] User ref sig\r\n"));
}

TEST_F(AuthorTrustTest, TrustStoreTokens) {
  caravel::MakeTrustedAuthor("Anne");
  EXPECT_TRUE(caravel::IsTrustedAuthor("Anne"));
  EXPECT_FALSE(caravel::IsTrustedAuthor("anne"));
  // A value of another size is no token.
  const std::vector<std::uint8_t> shortValue(63, 0);
  caravel::WriteSettingBinary(caravel::kTrustedAuthorsKey, "Anne", shortValue);
  EXPECT_FALSE(caravel::IsTrustedAuthor("Anne"));
  // An empty "HostID" means the built-in key.
  caravel::WriteSettingText(caravel::kSettingsKey, "HostID", "");
  caravel::MakeTrustedAuthor("Anne");
  caravel::AuthorToken stored{};
  ASSERT_TRUE(caravel::ReadSettingBinary(caravel::kTrustedAuthorsKey, "Anne", stored));
  EXPECT_EQ(stored, caravel::MakeAuthorToken("Anne", caravel::kDefaultHostKey));
}
