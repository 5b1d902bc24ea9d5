// Header record checks at their limits, the fields read from a header block, element streams and the
// small text rules of the installer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ElementStream.h"
#include "InstallLogLine.h"
#include "KeyBlob.h"
#include "LanguageChoice.h"
#include "PackHeader.h"

using namespace caravel;

namespace {

PackHeader Good() {
  PackHeader h{};
  std::memcpy(h.magic, kPackMagic, sizeof h.magic);
  h.headerLength = 200;
  h.signatureOffset = 40;
  h.signatureLength = 64;
  h.authorOffset = 104;
  h.authorLength = 5;
  h.authorInfoOffset = 109;
  h.authorInfoLength = 20;
  return h;
}

std::vector<std::uint8_t> Block(const PackHeader& h, const std::string& author, const std::string& info) {
  std::vector<std::uint8_t> block(h.headerLength, 0);
  const auto record = EncodePackHeader(h);
  std::copy(record.begin(), record.end(), block.begin());
  std::memcpy(block.data() + h.authorOffset, author.data(), std::min<std::size_t>(author.size(), h.authorLength));
  std::memcpy(block.data() + h.authorInfoOffset, info.data(), std::min<std::size_t>(info.size(), h.authorInfoLength));
  return block;
}

}  // namespace

TEST(PackHeaderTest, LimitsAtTheirBoundaries) {
  const struct {
    const char* what;
    void (*change)(PackHeader&);
    bool sound;
  } kCases[] = {
      {"as made", [](PackHeader&) {}, true},
      {"header 16000", [](PackHeader& h) { h.headerLength = 16000; }, true},
      {"header 16001", [](PackHeader& h) { h.headerLength = 16001; }, false},
      {"header 40 with nothing in it",
       [](PackHeader& h) { h.headerLength = 40; h.signatureLength = h.authorLength = h.authorInfoLength = 0;
                           h.signatureOffset = h.authorOffset = h.authorInfoOffset = 40; }, true},
      {"header 39", [](PackHeader& h) { h.headerLength = 39; h.signatureLength = h.authorLength = h.authorInfoLength = 0;
                                        h.signatureOffset = h.authorOffset = h.authorInfoOffset = 0; }, false},
      {"author 64", [](PackHeader& h) { h.authorLength = 64; }, true},
      {"author 65", [](PackHeader& h) { h.authorLength = 65; }, false},
      {"info 1024", [](PackHeader& h) { h.headerLength = 2000; h.authorInfoLength = 1024; }, true},
      {"info 1025", [](PackHeader& h) { h.headerLength = 2000; h.authorInfoLength = 1025; }, false},
      {"magic in lower case", [](PackHeader& h) { std::memcpy(h.magic, "vexel_pack01", 12); }, false},
      {"signature ends at the block end", [](PackHeader& h) { h.signatureOffset = 136; }, true},
      {"signature one past the block", [](PackHeader& h) { h.signatureOffset = 137; }, false},
      {"offset wrapping around", [](PackHeader& h) { h.authorOffset = 0xFFFFFFFF; h.authorLength = 2; }, false},
      {"info length past the block", [](PackHeader& h) { h.authorInfoOffset = 199; h.authorInfoLength = 2; }, false},
  };
  for (const auto& c : kCases) {
    PackHeader h = Good();
    c.change(h);
    EXPECT_EQ(IsPackHeaderSound(h), c.sound) << c.what;
    // The stored form round-trips.
    const auto bytes = EncodePackHeader(h);
    const PackHeader back = DecodePackHeader(bytes);
    EXPECT_EQ(back.headerLength, h.headerLength) << c.what;
    EXPECT_EQ(back.authorInfoLength, h.authorInfoLength) << c.what;
  }
}

TEST(PackHeaderTest, StoredLittleEndian) {
  const auto bytes = EncodePackHeader(Good());
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), "VEXEL_PACK01");
  const std::vector<std::uint8_t> length(bytes.begin() + 12, bytes.begin() + 16);
  EXPECT_EQ(length, (std::vector<std::uint8_t>{200, 0, 0, 0}));
}

TEST(PackHeaderTest, FieldsOfAHeaderBlock) {
  const PackHeader h = Good();
  const auto block = Block(h, "vexel", "http://example.test/a");
  const auto fields = ReadHeaderFields(block);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->author, "vexel");
  EXPECT_EQ(fields->authorInfo, "http://example.test/");
  EXPECT_EQ(fields->signature.data(), block.data() + 40);
  EXPECT_EQ(fields->signature.size(), 64u);
  // A file ending inside the block.
  EXPECT_FALSE(ReadHeaderFields(std::span(block).first(199)));
}

TEST(PackHeaderTest, AuthorNamesThatCouldLeaveTheirPlace) {
  const struct {
    std::string name;
    bool safe;
  } kCases[] = {
      {"vexel", true}, {"", true}, {"Anna B. Smith", true}, {"x.y", true},
      {"..", false}, {"a..b", false}, {".", false}, {"a\\b", false}, {"a/b", false}, {"C:x", false},
      {std::string("a\0b", 3), false}, {"tab\there", false}, {"a\x7f", false}, {"a*", false}, {"a?b", false},
      {"a|b", false}, {"<a>", false}, {"\"a\"", false},
      {"Anne.", false}, {"Anne ", false}, {"NUL", false}, {"con", false}, {"Aux.txt", false}, {"COM1", false},
      {"lpt9", false}, {"COM0", true}, {"CONrad", true}, {"Con Smith", true}, {"vexel", true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsSafeAuthorName(c.name), c.safe) << c.name;
    PackHeader h = Good();
    h.authorLength = static_cast<std::uint32_t>(c.name.size());
    EXPECT_EQ(ReadHeaderFields(Block(h, c.name, "")).has_value(), c.safe) << c.name;
  }
}

TEST(ElementStreamTest, NameLengthPrefix) {
  const std::vector<std::uint8_t> content{'d', 'a', 't', 'a'};
  for (const std::size_t length : {0u, 1u, 259u}) {
    const std::string name(length, 'n');
    const std::string stream = EncodeElementStream(name, content);
    const auto header = ReadElementHeader(std::span(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()));
    ASSERT_TRUE(header) << length;
    EXPECT_EQ(header->name, name);
    EXPECT_EQ(stream.substr(header->contentOffset), "data");
  }
  const std::string tooLong = EncodeElementStream(std::string(260, 'n'), content);
  EXPECT_FALSE(ReadElementHeader(std::span(reinterpret_cast<const std::uint8_t*>(tooLong.data()), tooLong.size())));
  const std::string cut = EncodeElementStream("name", {}).substr(0, 7);
  EXPECT_FALSE(ReadElementHeader(std::span(reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size())));
  const std::uint8_t shortPrefix[3] = {1, 0, 0};
  EXPECT_FALSE(ReadElementHeader(shortPrefix));
}

TEST(ElementStreamTest, FirstLineOfATextStream) {
  const struct {
    std::string stream;
    std::size_t buffer;
    std::string line;
  } kCases[] = {
      {"room one\r\nsecond", 16000, "room one\r"},
      {"no line feed", 16000, "no line feed"},
      {"", 64, ""},
      {std::string(100, 'g'), 64, std::string(63, 'g')},
      {"\nrest", 64, ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FirstLine(std::span(reinterpret_cast<const std::uint8_t*>(c.stream.data()), c.stream.size()), c.buffer),
              c.line);
  }
}

TEST(KeyBlobTest, PublicKeyBlobShapes) {
  auto blob = [](std::uint32_t bits, std::uint32_t algorithm, std::size_t modulusBytes) {
    std::vector<std::uint8_t> b{6, 2, 0, 0};
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(algorithm >> (8 * i)));
    b.insert(b.end(), {'R', 'S', 'A', '1'});
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    b.insert(b.end(), {1, 0, 1, 0});
    b.resize(b.size() + modulusBytes, 0xAB);
    return b;
  };
  EXPECT_TRUE(IsRsaPublicKeyBlob(blob(512, 0x2400, 64)));
  EXPECT_TRUE(IsRsaPublicKeyBlob(blob(2048, 0xA400, 256)));
  EXPECT_FALSE(IsRsaPublicKeyBlob(blob(512, 0x2400, 63)));
  EXPECT_FALSE(IsRsaPublicKeyBlob(blob(512, 0x6610, 64)));
  auto privateBlob = blob(512, 0x2400, 64);
  privateBlob[0] = 7;
  EXPECT_FALSE(IsRsaPublicKeyBlob(privateBlob));
  const std::string page = "<html><body>404 Not Found</body></html>";
  EXPECT_FALSE(IsRsaPublicKeyBlob(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size())));
  // Key files of 16000 bytes or more are never taken.
  EXPECT_TRUE(IsRsaPublicKeyBlob(blob(127832, 0x2400, 15979)));
  EXPECT_FALSE(IsRsaPublicKeyBlob(blob(127840, 0x2400, 15980)));
}

TEST(InstallLogLineTest, StampAndCut) {
  const LogTime t{2026, 3, 7, 9, 5, 1};
  EXPECT_EQ(FormatLogLine(t, "[0012FF7C] Sig OK\r\n"), "2026-03-07 09:05:01 [0012FF7C] Sig OK\r\n");
  const std::string line = FormatLogLine(t, std::string(600, 'm'));
  EXPECT_EQ(line.size(), 20u + 511u);
}

TEST(InstallLogLineTest, RunIdentifierShowsAsEightHexDigits) {
  const struct {
    const char* format;
    const char* rewritten;
  } kCases[] = {
      {"[%p] Author = '%s'\r\n", "[%08X] Author = '%s'\r\n"},
      {"---------------[%p]--------------\r\n", "---------------[%08X]--------------\r\n"},
      {"100%% %p", "100%% %08X"},
      {"%%p stays", "%%p stays"},
      {"%d%p%s", "%d%08X%s"},
      {"ends with %", "ends with %"},
  };
  for (const auto& c : kCases) EXPECT_EQ(WithRunIdDigits(c.format), c.rewritten) << c.format;
  char line[64];
  std::snprintf(line, sizeof line, WithRunIdDigits("[%p] x").c_str(), 0x12FF7Cu);
  EXPECT_STREQ(line, "[0012FF7C] x");
}

TEST(LanguageChoiceTest, SettingFirstThenCountry) {
  const struct {
    const char* setting;
    int country;
    bool german;
  } kCases[] = {
      {"", 49, true},         {"", 1, false},          {"LangDE.dll", 1, true}, {"langde.DLL", 1, true},
      {"LangEN.dll", 49, false}, {"LangDE.dll ", 49, false},
  };
  for (const auto& c : kCases) EXPECT_EQ(ChoosesGerman(c.setting, c.country), c.german) << c.setting << c.country;
}

TEST(CommandLineTest, QuotesAroundTheAddressGo) {
  const struct {
    const char* line;
    const char* address;
  } kCases[] = {
      {"\"C:\\My Packs\\room.vpz\"", "C:\\My Packs\\room.vpz"},
      {"http://host/a.vpz", "http://host/a.vpz"},
      {"\"\"x\"\"", "x"},
      {"\"\"", ""},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(PackAddressFromCommandLine(c.line), c.address) << c.line;
}
