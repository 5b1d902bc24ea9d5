#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DigestText.h"
#include "FileDigest.h"
#include "Md5.h"

namespace steward {
namespace {

Md5Digest Md5OfText(std::string_view s) {
  return Md5Of({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

std::string Hex(const Md5Digest& d) {
  std::string out;
  for (auto b : d) {
    out += "0123456789abcdef"[b >> 4];
    out += "0123456789abcdef"[b & 15];
  }
  return out;
}

TEST(Md5, MatchesTheReferenceVectors) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
  };
  for (const auto& [text, hex] : cases) EXPECT_EQ(Hex(Md5OfText(text)), hex) << text.size();
}

TEST(Md5, PiecesGiveTheSameDigestAsOneBlock) {
  std::string data;
  for (int i = 0; i < 3000; ++i) data += static_cast<char>(i * 7);
  Md5 md5;
  for (std::size_t at = 0, step = 1; at < data.size(); at += step, step = step * 3 % 97 + 1)
    md5.Update({reinterpret_cast<const std::uint8_t*>(data.data()) + at, std::min(step, data.size() - at)});
  EXPECT_EQ(md5.Finish(), Md5OfText(data));
}

TEST(Md5, EmptyPiecesChangeNothing) {
  const std::vector<std::uint8_t> none;  // no buffer behind it
  const std::uint8_t ab[] = {'a', 'b'}, c[] = {'c'};
  Md5 empty;
  empty.Update(none);
  EXPECT_EQ(empty.Finish(), Md5OfText(""));
  Md5 split;
  split.Update(none);
  split.Update(ab);
  split.Update(none);
  split.Update(c);
  EXPECT_EQ(split.Finish(), Md5OfText("abc"));
}

TEST(DigestText, WritesTheDigestAsAGuid) {
  EXPECT_EQ(DigestText(Md5OfText("abc")), "{98500190-D23C-B04F-D696-3F7D28E17F72}");
  EXPECT_EQ(DigestText(Md5OfText("")), "{D98C1DD4-008F-04B2-E980-0998ECF8427E}");
}

TEST(DigestText, ComparesWithoutCase) {
  EXPECT_TRUE(SameDigestText("{98500190-d23c-b04f-d696-3f7d28e17f72}", "{98500190-D23C-B04F-D696-3F7D28E17F72}"));
  EXPECT_FALSE(SameDigestText("{98500190-D23C-B04F-D696-3F7D28E17F73}", "{98500190-D23C-B04F-D696-3F7D28E17F72}"));
  EXPECT_FALSE(SameDigestText("{98500190-D23C-B04F-D696-3F7D28E17F72", "{98500190-D23C-B04F-D696-3F7D28E17F72}"));
}

TEST(FileDigest, HashesTheWholeFile) {
  const auto path = std::filesystem::temp_directory_path() / ("steward-file-digest-" + std::to_string(getpid()) + ".bin");
  std::string data(5000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + 7);
  std::ofstream(path, std::ios::binary) << data;
  EXPECT_EQ(DigestTextOfFile(path.string()), DigestText(Md5OfText(data)));
  std::filesystem::remove(path);
  EXPECT_EQ(DigestTextOfFile(path.string()), std::nullopt);
}

}  // namespace
}  // namespace steward
