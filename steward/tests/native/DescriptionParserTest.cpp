#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DescriptionParser.h"

namespace steward {
namespace {

struct Parsed {
  ParseResult result;
  std::vector<std::string> log;
};

Parsed Parse(std::string_view text) {
  Parsed p;
  p.result = ParseDescriptionText(text, [&](const std::string& line) { p.log.push_back(line); });
  return p;
}

constexpr char kFull[] =
    "; level 12\r\n"
    "install \"Lumenhall 2\"\r\n"
    "START _adv.exe\r\n"
    "SYSTEM 12\r\n"
    "  FRESH /full12.zip, 1234567\r\n"
    "  PATCH\r\n"
    "    _adv.exe {98500190-D23C-B04F-D696-3F7D28E17F72}\r\n"
    "    lantern.dll,{00000000-0000-0000-0000-00000000000A}\r\n"
    "  ENDPATCH /p11.zip 20000\r\n"
    "  Patch a.dll , {1} EndPatch /p10.pad,300\r\n"
    "ENDSYSTEM\r\n"
    "DATA\r\n"
    "  textures\\wood.tex /data/wood.zip 5000\r\n"
    "  {rooms} , /data/rooms.zip , 7000\r\n"
    "ENDDATA\r\n"
    "DELETE old.dll {98500190-D23C-B04F-D696-3F7D28E17F72}\r\n"
    "delete older.dll,{X}\r\n";

TEST(DescriptionParser, ReadsEveryStatement) {
  const Parsed p = Parse(kFull);
  ASSERT_TRUE(p.result.ok);
  EXPECT_TRUE(p.log.empty());
  const UpdateDescription& d = p.result.description;
  EXPECT_FALSE(d.ignore);
  EXPECT_EQ(d.installText, "\"Lumenhall 2\"");
  EXPECT_EQ(d.startCommand, "_adv.exe");
  EXPECT_EQ(d.newLevel, 12);
  EXPECT_EQ(d.freshFile, "/full12.zip");
  EXPECT_EQ(d.freshSize, 1234567);
  ASSERT_EQ(d.patches.size(), 2u);
  EXPECT_EQ(d.patches[0].fileNames, (std::vector<std::string>{"_adv.exe", "lantern.dll"}));
  EXPECT_EQ(d.patches[0].digests, (std::vector<std::string>{"{98500190-D23C-B04F-D696-3F7D28E17F72}",
                                                            "{00000000-0000-0000-0000-00000000000A}"}));
  EXPECT_EQ(d.patches[0].patchFile, "/p11.zip");
  EXPECT_EQ(d.patches[0].patchSize, 20000);
  EXPECT_EQ(d.patches[1].fileNames, (std::vector<std::string>{"a.dll"}));
  EXPECT_EQ(d.patches[1].digests, (std::vector<std::string>{"{1}"}));
  EXPECT_EQ(d.patches[1].patchFile, "/p10.pad");
  EXPECT_EQ(d.patches[1].patchSize, 300);
  ASSERT_EQ(d.dataEntries.size(), 2u);
  EXPECT_TRUE(d.dataEntries[0].inInstallFolder);
  EXPECT_EQ(d.dataEntries[0].name, "textures\\wood.tex");
  EXPECT_EQ(d.dataEntries[0].archivePath, "/data/wood.zip");
  EXPECT_EQ(d.dataEntries[0].size, 5000);
  EXPECT_FALSE(d.dataEntries[1].inInstallFolder);
  EXPECT_EQ(d.dataEntries[1].name, "{rooms}");
  EXPECT_EQ(d.dataEntries[1].archivePath, "/data/rooms.zip");
  EXPECT_EQ(d.dataEntries[1].size, 7000);
  ASSERT_EQ(d.deleteEntries.size(), 2u);
  EXPECT_EQ(d.deleteEntries[1].name, "older.dll");
  EXPECT_EQ(d.deleteEntries[1].digest, "{X}");
}

TEST(DescriptionParser, OkShortCutIgnoresTheRest) {
  for (const char* text : {"OK", "ok\r\nSYSTEM = garbage", "Ok ="}) {
    const Parsed p = Parse(text);
    EXPECT_TRUE(p.result.ok) << text;
    EXPECT_TRUE(p.result.description.ignore) << text;
    EXPECT_EQ(p.result.description.newLevel, 0) << text;
  }
  // Only as the first word, and only the whole word.
  EXPECT_FALSE(Parse("START a OK").result.ok);
  EXPECT_FALSE(Parse("OKAY").result.ok);
}

TEST(DescriptionParser, FreshSeparatorsAllReadTheSame) {
  for (const char* text : {"SYSTEM 2 FRESH /f.zip 99 ENDSYSTEM", "SYSTEM 2 FRESH /f.zip,99 ENDSYSTEM",
                           "SYSTEM 2 FRESH /f.zip , 99 ENDSYSTEM", "system 2\r\nfresh /f.zip\t,\r\n99\r\nendsystem"}) {
    const Parsed p = Parse(text);
    ASSERT_TRUE(p.result.ok) << text;
    EXPECT_EQ(p.result.description.freshFile, "/f.zip") << text;
    EXPECT_EQ(p.result.description.freshSize, 99) << text;
  }
}

struct ValueCase {
  const char* name;
  const char* text;
  std::string startCommand;
  int newLevel;
};

TEST(DescriptionParser, LaterValuesReplaceEarlierOnes) {
  const ValueCase cases[] = {
      {"start replaced", "START a.exe START b.exe", "b.exe", 0},
      {"level replaced", "SYSTEM 3 ENDSYSTEM SYSTEM 5 ENDSYSTEM", "", 5},
      {"bare LF keeps next keyword in the word", "START x.exe\nDATA", "x.exe\nDATA", 0},
      {"quoted start keeps quotes", "START \"my prog.exe\"", "\"my prog.exe\"", 0},
      {"negative level", "SYSTEM -7 ENDSYSTEM", "", -7},
      {"level by atoi", "SYSTEM 12abc ENDSYSTEM", "", 12},
      {"level without digits", "SYSTEM abc ENDSYSTEM", "", 0},
      {"level saturates", "SYSTEM 99999999999 ENDSYSTEM", "", 2147483647},
      {"start as the last token", "START", "", 0},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.text);
    ASSERT_TRUE(p.result.ok) << c.name;
    EXPECT_EQ(p.result.description.startCommand, c.startCommand) << c.name;
    EXPECT_EQ(p.result.description.newLevel, c.newLevel) << c.name;
  }
}

TEST(DescriptionParser, EntriesTakeTokensAsTheyCome) {
  // Keywords, numbers and punctuation are accepted as names inside PATCH and DATA.
  const Parsed p = Parse("SYSTEM 1 PATCH START = ENDPATCH /p 1 ENDSYSTEM DATA SYSTEM 5, 6 ENDDATA DELETE last.dll");
  ASSERT_TRUE(p.result.ok);
  const UpdateDescription& d = p.result.description;
  ASSERT_EQ(d.patches.size(), 1u);
  EXPECT_EQ(d.patches[0].fileNames, (std::vector<std::string>{"START"}));
  EXPECT_EQ(d.patches[0].digests, (std::vector<std::string>{"="}));
  ASSERT_EQ(d.dataEntries.size(), 1u);
  EXPECT_EQ(d.dataEntries[0].name, "SYSTEM");
  EXPECT_EQ(d.dataEntries[0].archivePath, "5");
  EXPECT_EQ(d.dataEntries[0].size, 6);
  ASSERT_EQ(d.deleteEntries.size(), 1u);
  EXPECT_EQ(d.deleteEntries[0].name, "last.dll");
  EXPECT_EQ(d.deleteEntries[0].digest, "");
}

struct FailureCase {
  const char* name;
  const char* text;
  std::vector<std::string> log;
};

TEST(DescriptionParser, FailuresAreReportedWithTheirLine) {
  const FailureCase cases[] = {
      {"punct after level", "\r\nSYSTEM 3 = FRESH /a 1 ENDSYSTEM",
       {"Syntax Error at line 2:\nUnexpected in SYSTEM '= FRESH /a 1 ENDSYSTEM'\n"}},
      {"unknown word in system", "SYSTEM 3\r\nBOGUS\r\n", {"Syntax Error at line 2:\nUnexpected in SYSTEM 'BOGUS'\n"}},
      {"level runs on over bare LF", "SYSTEM 3\nBOGUS\n", {"Syntax Error at line 1:\nUnexpected in SYSTEM\n"}},
      {"text ends in system", "SYSTEM 3 FRESH /a 1", {"Syntax Error at line 1:\nUnexpected in SYSTEM\n"}},
      {"text ends in patch list", "SYSTEM 3 PATCH a {d}\r\n", {"Syntax Error at line 2:\nUnexpected in SYSTEM\n"}},
      {"text ends in data", "DATA a /a.zip 10\r\nb /b.zip", {"Syntax Error at line 2:\nUnexpected token\n"}},
      {"unknown keyword", "START a.exe\r\nFROB x", {"Syntax Error at line 2:\nUnexpected token\n"}},
      {"punct at statement level", "= START a.exe", {"Syntax Error at line 1:\nUnexpected token\n"}},
      {"minus letter", "-x", {"Syntax Error at line 1:\nUnexpected token\n"}},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.text);
    EXPECT_FALSE(p.result.ok) << c.name;
    EXPECT_EQ(p.log, c.log) << c.name;
  }
}

TEST(DescriptionParser, EmptyTextsSucceedWithNothingSet) {
  for (const char* text : {"", "  \r\n\t", "; just a comment", ";a\r\n;b\r\n"}) {
    const Parsed p = Parse(text);
    EXPECT_TRUE(p.result.ok) << text;
    EXPECT_FALSE(p.result.description.ignore);
    EXPECT_TRUE(p.log.empty());
  }
}

TEST(DescriptionParser, UnterminatedQuoteIsReportedButParses) {
  const Parsed p = Parse("START \"a b\r\n");
  EXPECT_TRUE(p.result.ok);
  EXPECT_EQ(p.result.description.startCommand, "\"a b\r\n");
  EXPECT_EQ(p.log, (std::vector<std::string>{"Syntax Error at line 1:\nMissing '\"'\n"}));
}

class DescriptionFile : public testing::Test {
 protected:
  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("steward-desc-" + std::to_string(getpid()) + "-" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".udf");
  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  Parsed ParseFile() {
    Parsed p;
    p.result = ParseDescriptionFile(path_.string(), [&](const std::string& line) { p.log.push_back(line); });
    return p;
  }
  void TearDown() override { std::filesystem::remove(path_); }
};

TEST_F(DescriptionFile, SizeLimitIsOneByteBelowTheBuffer) {
  std::string text = "START a.exe\r\n";
  text.resize(kDescriptionBufferBytes - 1, ' ');
  Write(text);
  Parsed p = ParseFile();
  EXPECT_TRUE(p.result.ok);
  EXPECT_EQ(p.result.description.startCommand, "a.exe");
  EXPECT_TRUE(p.log.empty());

  text.push_back(' ');
  Write(text);
  p = ParseFile();
  EXPECT_TRUE(p.result.ok);
  EXPECT_EQ(p.result.description.startCommand, "");
  EXPECT_EQ(p.log, (std::vector<std::string>{"Update file too large 64000\n"}));
}

TEST_F(DescriptionFile, MissingFileParsesAsEmpty) {
  const Parsed p = ParseFile();
  EXPECT_TRUE(p.result.ok);
  EXPECT_FALSE(p.result.description.ignore);
  EXPECT_TRUE(p.log.empty());
}

TEST_F(DescriptionFile, ReadsTheSameAsText) {
  Write(kFull);
  const Parsed p = ParseFile();
  ASSERT_TRUE(p.result.ok);
  EXPECT_EQ(p.result.description.patches.size(), 2u);
  EXPECT_EQ(p.result.description.deleteEntries.size(), 2u);
}

}  // namespace
}  // namespace steward
