#include "FileBytes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using lhsign::FileError;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class FileBytes : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "lhsign-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Everything in the directory, so a stray staging file shows up.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(FileBytes, WriteReplacesWholeFileAndLeavesNothingElse) {
  const std::string path = (dir_ / "out.sig").string();
  lhsign::WriteFileAtomically(path, Bytes("a much longer first version"));
  lhsign::WriteFileAtomically(path, Bytes("short"));
  EXPECT_EQ(lhsign::ReadFileBytes(path), Bytes("short"));
  EXPECT_EQ(Listing(), std::vector<std::string>{"out.sig"});
}

TEST_F(FileBytes, UncommittedFileLeavesOldContent) {
  const std::string path = (dir_ / "key.pem").string();
  lhsign::WriteFileAtomically(path, Bytes("old"));
  { lhsign::StagedFile staged(path, Bytes("new")); }
  EXPECT_EQ(lhsign::ReadFileBytes(path), Bytes("old"));
  EXPECT_EQ(Listing(), std::vector<std::string>{"key.pem"});
}

TEST_F(FileBytes, PrivateModeKeepsOthersOut) {
  const std::string path = (dir_ / "key.pem").string();
  lhsign::WriteFileAtomically(path, Bytes("secret"), 0600);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u);
}

TEST_F(FileBytes, FailuresThrowWithThePath) {
  const std::string missing = (dir_ / "no-such-dir" / "out.sig").string();
  try {
    lhsign::WriteFileAtomically(missing, Bytes("x"));
    FAIL() << "writing into a missing directory succeeded";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_THROW(lhsign::ReadFileBytes((dir_ / "absent").string()), FileError);
  EXPECT_THROW(lhsign::ReadFileBytes(dir_.string()), FileError);
  EXPECT_TRUE(Listing().empty());
}

}  // namespace
