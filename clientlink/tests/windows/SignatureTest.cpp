// Detached signatures made by the signing tool, verified through CryptoAPI with the key resource.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Standin.h"
#include "clientlink/Signature.h"

using namespace clientlink;

namespace {

std::string Fixture(const char* name) {
  const char* folder = std::getenv("LUMENHALL_FIXTURES");
  return std::string("Z:") + (folder ? folder : "") + "/" + name;
}

const KeyResource kUpdateKey{GetModuleHandleA(nullptr), "ANA", 498};
const KeyResource kCommandKey{GetModuleHandleA(nullptr), "KEY", 201};

// A copy of a fixture with one byte changed.
std::string ChangedCopy(const char* name, std::size_t offset) {
  std::string bytes = standin::ReadWholeFile(Fixture(name));
  bytes.at(offset) ^= 0x01;
  const std::string path = standin::UniqueTempPath(name);
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

struct DetachedResult {
  int result;
  std::vector<std::string> lines;
};

DetachedResult Verify(const std::string& signature, const std::string& data, const KeyResource& key = kUpdateKey) {
  DetachedResult r;
  r.result = VerifyDetachedSignature(signature.c_str(), data.c_str(), key,
                                     [&](const char* line) { r.lines.emplace_back(line); });
  return r;
}

TEST(DetachedSignatureTest, SignatureFromTheSigningToolVerifies) {
  const DetachedResult r = Verify(Fixture("description.sig"), Fixture("description.htm"));
  EXPECT_EQ(r.result, 1);
  EXPECT_TRUE(r.lines.empty());
}

TEST(DetachedSignatureTest, OneChangedByteFailsWithTheVerifyLine) {
  const std::string badSignature = ChangedCopy("description.sig", 10);
  const std::string badData = ChangedCopy("description.htm", 3);
  for (const auto& [signature, data] : {std::pair{badSignature, Fixture("description.htm")},
                                        std::pair{Fixture("description.sig"), badData}}) {
    const DetachedResult r = Verify(signature, data);
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].rfind("F CVS x", 0), 0u) << r.lines[0];
    EXPECT_EQ(r.lines[0].back(), '\n');
  }
  DeleteFileA(badSignature.c_str());
  DeleteFileA(badData.c_str());
}

TEST(DetachedSignatureTest, DataFileSizeLimit) {
  EXPECT_EQ(Verify(Fixture("largest.sig"), Fixture("largest.bin")).result, 1);
  // One byte more is refused before hashing, without a line, although its signature is good.
  const DetachedResult oversized = Verify(Fixture("oversized.sig"), Fixture("oversized.bin"));
  EXPECT_EQ(oversized.result, 0);
  EXPECT_TRUE(oversized.lines.empty());
}

TEST(DetachedSignatureTest, OnlyTheFirst6144SignatureBytesAreTaken) {
  const DetachedResult r = Verify(Fixture("long.sig"), Fixture("description.htm"));
  EXPECT_EQ(r.result, 0);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0].rfind("F CVS x", 0), 0u);
}

TEST(DetachedSignatureTest, MissingOrEmptyFilesFailWithoutALine) {
  const std::string empty = standin::UniqueTempPath("empty");
  FILE* file = std::fopen(empty.c_str(), "wb");
  std::fclose(file);
  const std::string missing = standin::UniqueTempPath("missing");
  const struct {
    std::string signature, data;
  } cases[] = {{missing, Fixture("description.htm")},
               {empty, Fixture("description.htm")},
               {Fixture("description.sig"), missing},
               {Fixture("description.sig"), empty}};
  for (const auto& c : cases) {
    const DetachedResult r = Verify(c.signature, c.data);
    EXPECT_EQ(r.result, 0) << c.signature << " " << c.data;
    EXPECT_TRUE(r.lines.empty());
  }
  EXPECT_EQ(VerifyDetachedSignature(nullptr, Fixture("description.htm").c_str(), kUpdateKey, nullptr), 0);
  DeleteFileA(empty.c_str());
}

TEST(DetachedSignatureTest, MissingKeyResourceIsReported) {
  const DetachedResult r = Verify(Fixture("description.sig"), Fixture("description.htm"),
                                  KeyResource{GetModuleHandleA(nullptr), "ANA", 499});
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.lines, std::vector<std::string>{"F GPK\n"});
}

class SignedTextTest : public ::testing::Test {
 protected:
  std::span<const std::uint8_t> key_ = LoadKeyResource(kCommandKey);
  char out_[4000] = {};

  const char* Check(const std::string& command, const std::string& signatureText) {
    return VerifySignedText(Widen(command).c_str(), Widen(signatureText).c_str(), out_, sizeof out_, key_);
  }
};

TEST_F(SignedTextTest, VerifiedCommandIsCopiedOut) {
  ASSERT_EQ(key_.size(), 84u);
  const std::string command = standin::ReadWholeFile(Fixture("command.txt"));
  const char* result = Check(command, standin::ReadWholeFile(Fixture("command.sigtext")));
  ASSERT_EQ(result, out_);
  EXPECT_EQ(std::string(out_), command);
}

TEST_F(SignedTextTest, OtherCommandOrDamagedTextIsRefusedAndNothingCopied) {
  const std::string command = standin::ReadWholeFile(Fixture("command.txt"));
  const std::string text = standin::ReadWholeFile(Fixture("command.sigtext"));
  std::string otherChar = text;
  otherChar[10] = otherChar[10] == 'A' ? 'B' : 'A';
  const struct {
    const char* name;
    std::string command, text;
  } cases[] = {
      {"other command", command + " ", text},
      {"changed signature character", command, otherChar},
      {"groups cut short", command, text.substr(0, text.size() - 4)},
      {"header claims more than the text holds", command, "??" + text.substr(2)},
      {"no header", command, "01"},
  };
  for (const auto& c : cases) {
    std::strcpy(out_, "stale");
    EXPECT_EQ(Check(c.command, c.text), nullptr) << c.name;
    EXPECT_STREQ(out_, "") << c.name;
  }
  EXPECT_EQ(VerifySignedText(nullptr, L"0400", out_, sizeof out_, key_), nullptr);
  EXPECT_EQ(VerifySignedText(L"x", nullptr, out_, sizeof out_, key_), nullptr);
}

TEST_F(SignedTextTest, ConversionBufferLimitsCommandsTo2047Bytes) {
  const std::string fits = standin::ReadWholeFile(Fixture("command2047.txt"));
  ASSERT_EQ(fits.size(), 2047u);
  EXPECT_EQ(Check(fits, standin::ReadWholeFile(Fixture("command2047.sigtext"))), out_);
  // Correctly signed, but one byte longer than the conversion buffer: refused rather than cut.
  const std::string tooLong = standin::ReadWholeFile(Fixture("command2048.txt"));
  ASSERT_EQ(tooLong.size(), 2048u);
  EXPECT_EQ(Check(tooLong, standin::ReadWholeFile(Fixture("command2048.sigtext"))), nullptr);
}

TEST_F(SignedTextTest, OverlongSignatureTextIsRefused) {
  const std::string text = standin::ReadWholeFile(Fixture("command.sigtext"));
  // Valid text followed by padding: beyond the conversion buffer, and beyond 64000 characters.
  for (std::size_t length : {std::size_t{2048}, std::size_t{64001}}) {
    const std::string padded = text + std::string(length - text.size(), '`');
    EXPECT_EQ(Check(standin::ReadWholeFile(Fixture("command.txt")), padded), nullptr) << length;
  }
  // Trailing groups past the header's count are not read.
  EXPECT_EQ(Check(standin::ReadWholeFile(Fixture("command.txt")), text + "````"), out_);
}

}  // namespace
