// The publishers' checker, run as a publisher runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct LintRun {
  int status;
  std::string out, err;
};

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class StewardLint : public testing::Test {
 protected:
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                              ("stewardlint-test-" + std::to_string(getpid()));
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  LintRun Lint(const std::string& args) {
    const std::string command = std::string(STEWARDLINT) + " " + args + " >" + (dir_ / "out").string() + " 2>" +
                                (dir_ / "err").string();
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir_ / "out"), Slurp(dir_ / "err")};
  }
};

TEST_F(StewardLint, PrintsTheDescriptionAsJson) {
  const LintRun r = Lint("check " + Write("good.udf",
                                      "START \"a b.exe\"\r\nSYSTEM 4 FRESH /f.zip,10 PATCH x.dll {D} ENDPATCH /p.pad 5 "
                                      "ENDSYSTEM\r\nDATA {m} /m.zip 7 ENDDATA\r\nDELETE \xE4.dll {E}\r\n"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "{\n"
            "  \"ignore\": false,\n"
            "  \"installText\": \"\",\n"
            "  \"startCommand\": \"\\\"a b.exe\\\"\",\n"
            "  \"newLevel\": 4,\n"
            "  \"freshFile\": \"/f.zip\",\n"
            "  \"freshSize\": 10,\n"
            "  \"patches\": [\n"
            "    {\"files\": [{\"name\": \"x.dll\", \"digest\": \"{D}\"}], \"patchFile\": \"/p.pad\", \"patchSize\": 5}\n"
            "  ],\n"
            "  \"dataEntries\": [\n"
            "    {\"name\": \"{m}\", \"inInstallFolder\": false, \"archivePath\": \"/m.zip\", \"size\": 7}\n"
            "  ],\n"
            "  \"deleteEntries\": [\n"
            "    {\"name\": \"\\u00e4.dll\", \"digest\": \"{E}\"}\n"
            "  ]\n"
            "}\n");
}

TEST_F(StewardLint, ReportsSyntaxErrorsAsTheUpdaterLogsThem) {
  const std::pair<std::string, std::string> cases[] = {
      {"SYSTEM 1\r\nFROB\r\n", "Syntax Error at line 2:\nUnexpected in SYSTEM 'FROB'\n"},
      {"START a\r\n= b", "Syntax Error at line 2:\nUnexpected token\n"},
      {"START \"a", "Syntax Error at line 1:\nMissing '\"'\n"},
      {std::string(64000, ' '), "Update file too large 64000\n"},
  };
  for (const auto& [text, report] : cases) {
    const LintRun r = Lint("check " + Write("bad.udf", text));
    EXPECT_EQ(r.status, 1) << report;
    EXPECT_EQ(r.err, report);
  }
}

TEST_F(StewardLint, WritesDigestTexts) {
  const LintRun r = Lint("digest " + Write("abc.txt", "abc") + " " + Write("empty.txt", ""));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{98500190-D23C-B04F-D696-3F7D28E17F72}  " + (dir_ / "abc.txt").string() + "\n" +
                       "{D98C1DD4-008F-04B2-E980-0998ECF8427E}  " + (dir_ / "empty.txt").string() + "\n");
  EXPECT_EQ(Lint("digest " + (dir_ / "missing").string()).status, 2);
  EXPECT_EQ(Lint("check " + (dir_ / "missing").string()).status, 2);
  EXPECT_EQ(Lint("bogus").status, 2);
}

}  // namespace
