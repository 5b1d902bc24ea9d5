// Packs built from real folder trees and read back: header, signature, body and the storage tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PackReader.h"
#include "PackWriter.h"
#include "RsaSigning.h"

namespace fs = std::filesystem;
using namespace packtool;

namespace {

class PackToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("packtool-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& relative, const std::string& content) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  fs::path root_;
};

}  // namespace

TEST_F(PackToolTest, SignedPackReadsBack) {
  Write("GUID", "{1234}\r\nignored");
  Write("RoomName", "Blue room");
  Write("RoomBackup", "backup bytes");
  Write("Textures/__Wall.bmp", "BM wall");
  Write("Textures/Floor.bmp", "BM floor");
  Write("ActorFiles/sub/actor.act", "actor");
  Write("FurnData/one", "1|lamp|Lampe|Lamp|3|4|5");
  Write("HTML/" + std::string(40, 'p') + ".htm", "long name");
  const lhsign::PrivateKey key = lhsign::GenerateSigningKey();
  const lhsign::PrivateKey otherKey = lhsign::GenerateSigningKey();

  const auto file = MakePack(BuildCompoundFile(root_.string()), {"vexel", "http://info.test/a", key.get(), {}});
  const PackContents pack = ReadPack(file);
  EXPECT_EQ(pack.author, "vexel");
  EXPECT_EQ(pack.authorInfo, "http://info.test/a");
  EXPECT_EQ(pack.header.headerLength, 40u + 64u + 5u + 18u);
  ASSERT_EQ(pack.signature.size(), 64u);
  EXPECT_TRUE(lhsign::VerifyData(lhsign::PublicBlobOf(*key), pack.body, pack.signature));
  EXPECT_FALSE(lhsign::VerifyData(lhsign::PublicBlobOf(*otherKey), pack.body, pack.signature));
  EXPECT_EQ(pack.body[0], 0x78) << "zlib format header";

  std::vector<std::string> listing;
  for (const TreeEntry& e : ListTree(Inflate(pack.body))) {
    listing.push_back(std::string(2 * e.depth, ' ') + e.name + (e.storage ? "/" : "") +
                      (e.elementName ? " -> " + *e.elementName : ""));
  }
  // Shorter names first, then by upper-case name, at every level.
  const std::vector<std::string> expected = {
      "GUID",
      "HTML/",
      "  E00000 -> " + std::string(40, 'p') + ".htm",
      "FurnData/",
      "  one",
      "RoomName",
      "Textures/",
      "  Floor.bmp -> Floor.bmp",
      "  __Wall.bmp -> __Wall.bmp",
      "ActorFiles/",
      "  sub_actor.act -> sub\\actor.act",
      "RoomBackup -> RoomBackup",
  };
  EXPECT_EQ(listing, expected);
}

TEST_F(PackToolTest, LongAndClashingNamesEachKeepTheirOwnStream) {
  Write(std::string(40, 'x'), "x");
  Write(std::string(40, 'y'), "y");
  Write("Textures/E00000", "e");
  Write("Textures/" + std::string(40, 'z') + ".bmp", "z");
  std::vector<std::string> listing;
  for (const TreeEntry& e : ListTree(Inflate(ReadPack(MakePack(BuildCompoundFile(root_.string()),
                                                               {"a", "", nullptr, {}})).body))) {
    listing.push_back(std::string(2 * e.depth, ' ') + e.name + (e.elementName ? " -> " + *e.elementName : ""));
  }
  const std::vector<std::string> expected = {
      "E00000 -> " + std::string(40, 'x'),
      "E00001 -> " + std::string(40, 'y'),
      "Textures",
      "  E00000 -> E00000",
      "  E00001 -> " + std::string(40, 'z') + ".bmp",
  };
  EXPECT_EQ(listing, expected);
}

TEST_F(PackToolTest, UnsignedPackWithPaddedHeader) {
  const auto file = MakePack(BuildCompoundFile(root_.string()), {"", "", nullptr, 16000});
  const PackContents pack = ReadPack(file);
  EXPECT_EQ(pack.header.headerLength, 16000u);
  EXPECT_EQ(pack.header.signatureLength, 0u);
  EXPECT_TRUE(ListTree(Inflate(pack.body)).empty());
}

TEST_F(PackToolTest, RefusesWhatTheInstallerWouldReject) {
  const auto compound = BuildCompoundFile(root_.string());
  const struct {
    PackOptions options;
  } kCases[] = {
      {{std::string(65, 'a'), "", nullptr, {}}},
      {{"a/b", "", nullptr, {}}},
      {{"..", "", nullptr, {}}},
      {{"a", std::string(1025, 'i'), nullptr, {}}},
      {{"a", "", nullptr, 16001}},
      {{"abc", "", nullptr, 42}},
  };
  for (const auto& c : kCases) EXPECT_THROW(MakePack(compound, c.options), PackError) << c.options.author;
  EXPECT_NO_THROW(MakePack(compound, {std::string(64, 'a'), std::string(1024, 'i'), nullptr, {}}));
}

TEST_F(PackToolTest, DamagedPacksAreReported) {
  auto file = MakePack(BuildCompoundFile(root_.string()), {"a", "", nullptr, {}});
  auto truncated = ReadPack(file).body;
  truncated.resize(truncated.size() - 3);
  EXPECT_THROW(Inflate(truncated), PackError);
  file[0] = 'v';
  EXPECT_THROW(ReadPack(file), PackError);
  EXPECT_THROW(BuildCompoundFile((root_ / "missing").string()), PackError);
}
