// Caravel.exe started with a pack path on its command line, as a pack link would start it.
#include "CaravelTestSupport.h"
#include "DialogAnswerer.h"
#include "Standin.h"

using namespace caraveltest;

namespace {

class CaravelProgramTest : public InstallerTest {
 protected:
  // Runs the program with `commandLine` after its name; answers its dialogs with `plan`.
  std::vector<SeenDialog> RunCaravel(const std::string& commandLine, std::vector<std::pair<std::string, std::vector<int>>> plans = {}) {
    const std::string program = standin::BesideThisProgram("Caravel.exe");
    std::string line = "\"" + program + "\" " + commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    std::vector<SeenDialog> seen;
    {
      DialogAnswerer answerer(process.dwThreadId);
      for (auto& [title, clicks] : plans) answerer.Plan(title, clicks);
      EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
      seen = answerer.Seen();
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return seen;
  }
};

}  // namespace

TEST_F(CaravelProgramTest, QuotedLocalPackIsCheckedAndInflated) {
  InstallKey("vexel", ReadFile(Fixture("author.blob")));
  const std::string pack = Fixture("vexel.vpz");
  EXPECT_TRUE(RunCaravel("\"" + pack + "\"").empty());
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 7u);
  EXPECT_EQ(messages[0], "---------------[%p]--------------\r\n");
  EXPECT_EQ(messages[1], "[%p] URL = '" + pack + "'\r\n");
  EXPECT_EQ(messages[2], "[%p] Processing '" + pack + "' (English)\r\n");
  EXPECT_EQ(messages[3], "[%p] Author = 'vexel'\r\n");
  EXPECT_EQ(messages[4], "[%p] Sig OK\r\n");
  const std::string decompTo = "[%p] Decomp to '";
  ASSERT_EQ(messages[5].rfind(decompTo, 0), 0u);
  const std::string inflated = messages[5].substr(decompTo.size(), messages[5].size() - decompTo.size() - 3);
  EXPECT_EQ(GetFileAttributesA(inflated.c_str()), INVALID_FILE_ATTRIBUTES) << "the inflated file is removed";
  EXPECT_EQ(messages[6], "[%p] ---- Quitting ----\r\n");
}

TEST_F(CaravelProgramTest, NotAPackShowsItsMessage) {
  const std::string pack = ChangedPack("vexel.vpz", [](std::string& b) { b[11] = '2'; });
  const auto seen = RunCaravel(pack, {{"vexel Downloader / Installer", {IDOK}}});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "vexel Downloader / Installer");
  EXPECT_TRUE(Logged("[%p] Err: Not a pack\r\n"));
  EXPECT_TRUE(Logged("[%p] ---- Quitting ----\r\n"));
}
