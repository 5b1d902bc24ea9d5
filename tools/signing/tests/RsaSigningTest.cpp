#include "RsaSigning.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "FileBytes.h"

namespace {

namespace fs = std::filesystem;
using lhsign::PrivateKey;
using lhsign::Signature;
using lhsign::SigningError;

struct BnFree {
  void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using Bignum = std::unique_ptr<BIGNUM, BnFree>;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Generated once: every test wants a key, and none of them changes it.
const EVP_PKEY& TestKey() {
  static const PrivateKey key = lhsign::GenerateSigningKey();
  return *key;
}

TEST(RsaSigning, GeneratedKeyGivesBlobOfThatKey) {
  const clientlink::PublicKeyBytes blob = lhsign::PublicBlobOf(TestKey());
  const auto parsed = clientlink::ParsePublicKeyBlob(blob);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->bitLength, 512u);
  EXPECT_EQ(parsed->publicExponent, 65537u);

  BIGNUM* raw = nullptr;
  ASSERT_EQ(EVP_PKEY_get_bn_param(&TestKey(), OSSL_PKEY_PARAM_RSA_N, &raw), 1);
  const Bignum n(raw);
  const Bignum fromBlob(BN_lebin2bn(parsed->modulus, sizeof parsed->modulus, nullptr));
  EXPECT_EQ(BN_cmp(n.get(), fromBlob.get()), 0);
  EXPECT_EQ(BN_num_bits(n.get()), 512);
}

TEST(RsaSigning, SignatureVerifiesAgainstBlob) {
  const clientlink::PublicKeyBytes blob = lhsign::PublicBlobOf(TestKey());
  for (const std::vector<std::uint8_t>& data :
       {Bytes(""), Bytes("x"), Bytes("open https://example.invalid/page?id=7"), std::vector<std::uint8_t>(100000, 0xA5)}) {
    const Signature signature = lhsign::SignData(TestKey(), data);
    EXPECT_TRUE(lhsign::VerifyData(blob, data, signature)) << "data of " << data.size() << " bytes";
  }
}

TEST(RsaSigning, AnyChangeBreaksVerification) {
  const clientlink::PublicKeyBytes blob = lhsign::PublicBlobOf(TestKey());
  const std::vector<std::uint8_t> data = Bytes("navigate 12345 to the start page");
  const Signature signature = lhsign::SignData(TestKey(), data);
  const std::vector<std::uint8_t> good(signature.begin(), signature.end());

  auto changed = [](std::vector<std::uint8_t> bytes, std::size_t at) {
    bytes[at] ^= 0x01;
    return bytes;
  };
  std::vector<std::uint8_t> reversed = good;
  std::reverse(reversed.begin(), reversed.end());
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);

  const clientlink::PublicKeyBytes otherBlob = lhsign::PublicBlobOf(*lhsign::GenerateSigningKey());

  struct Case {
    const char* what;
    std::span<const std::uint8_t> blob;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> signature;
  };
  const Case cases[] = {
      {"first data byte changed", blob, changed(data, 0), good},
      {"last data byte changed", blob, changed(data, data.size() - 1), good},
      {"data one byte shorter", blob, {data.begin(), data.end() - 1}, good},
      {"least significant signature byte changed", blob, data, changed(good, 0)},
      {"most significant signature byte changed", blob, data, changed(good, 63)},
      {"signature in big-endian order", blob, data, reversed},
      {"signature one byte short", blob, data, {good.begin(), good.end() - 1}},
      {"signature one byte long", blob, data, longer},
      {"empty signature", blob, data, {}},
      {"another key's blob", otherBlob, data, good},
  };
  for (const Case& c : cases) EXPECT_FALSE(lhsign::VerifyData(c.blob, c.data, c.signature)) << c.what;
}

// Checked with bare modular arithmetic rather than OpenSSL's verifier, so a byte-order or padding
// mistake shared by our signer and verifier cannot hide: the result must be what CryptSignHash makes.
TEST(RsaSigning, SignatureIsMd5Pkcs1LeastSignificantByteFirst) {
  const std::vector<std::uint8_t> data = Bytes("abc");
  const Signature signature = lhsign::SignData(TestKey(), data);
  ASSERT_EQ(signature.size(), 64u);

  const auto blob = clientlink::ParsePublicKeyBlob(lhsign::PublicBlobOf(TestKey()));
  ASSERT_TRUE(blob);
  const Bignum n(BN_lebin2bn(blob->modulus, sizeof blob->modulus, nullptr));
  const Bignum e(BN_new());
  ASSERT_EQ(BN_set_word(e.get(), blob->publicExponent), 1);
  const Bignum s(BN_lebin2bn(signature.data(), static_cast<int>(signature.size()), nullptr));
  const Bignum m(BN_new());
  std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
  ASSERT_EQ(BN_mod_exp(m.get(), s.get(), e.get(), n.get(), ctx.get()), 1);
  std::array<std::uint8_t, 64> block{};
  ASSERT_EQ(BN_bn2binpad(m.get(), block.data(), static_cast<int>(block.size())), 64);

  std::array<std::uint8_t, 64> expected{};
  expected.fill(0xFF);
  expected[0] = 0x00;
  expected[1] = 0x01;
  // 0x00, DigestInfo { md5, NULL }, then MD5("abc") = 900150983cd24fb0d6963f7d28e17f72.
  const std::uint8_t tail[] = {0x00, 0x30, 0x20, 0x30, 0x0c, 0x06, 0x08, 0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d,
                               0x02, 0x05, 0x05, 0x00, 0x04, 0x10, 0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f,
                               0xb0, 0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  std::copy(std::begin(tail), std::end(tail), expected.end() - sizeof tail);
  EXPECT_EQ(block, expected);
}

TEST(RsaSigning, PrivateKeySurvivesPem) {
  const std::string pem = lhsign::PrivateKeyToPem(TestKey());
  EXPECT_EQ(pem.rfind("-----BEGIN PRIVATE KEY-----\n", 0), 0u) << pem;
  const PrivateKey loaded = lhsign::PrivateKeyFromPem(pem);
  EXPECT_EQ(lhsign::PublicBlobOf(*loaded), lhsign::PublicBlobOf(TestKey()));
  // PKCS #1 v1.5 signing is deterministic, so the same key must give the same bytes.
  const std::vector<std::uint8_t> data = Bytes("same key, same signature");
  EXPECT_EQ(lhsign::SignData(*loaded, data), lhsign::SignData(TestKey(), data));
}

TEST(RsaSigning, KeyFileLoadsAndItsErrorsNameTheFile) {
  const fs::path dir = fs::path(::testing::TempDir());
  const std::string good = (dir / "lhsign-good-key.pem").string();
  const std::string bad = (dir / "lhsign-not-a-key.pem").string();
  std::ofstream(good, std::ios::binary) << lhsign::PrivateKeyToPem(TestKey());
  std::ofstream(bad, std::ios::binary) << "this is not a key\n";
  EXPECT_EQ(lhsign::PublicBlobOf(*lhsign::LoadPrivateKeyFile(good)), lhsign::PublicBlobOf(TestKey()));
  try {
    lhsign::LoadPrivateKeyFile(bad);
    ADD_FAILURE() << "a file without a key loaded";
  } catch (const SigningError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(bad + ": ", 0), 0u) << e.what();
  }
  EXPECT_THROW(lhsign::LoadPrivateKeyFile((dir / "lhsign-absent.pem").string()), lhsign::FileError);
  fs::remove(good);
  fs::remove(bad);
}

std::string PemOf(EVP_PKEY* key, const EVP_CIPHER* cipher = nullptr) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  char passphrase[] = "secret";
  EXPECT_EQ(PEM_write_bio_PrivateKey(bio.get(), key, cipher, nullptr, 0, nullptr, cipher ? passphrase : nullptr), 1);
  char* text = nullptr;
  const long length = BIO_get_mem_data(bio.get(), &text);
  return std::string(text, static_cast<std::size_t>(length));
}

TEST(RsaSigning, UnusableKeysAreRefused) {
  const PrivateKey bigger(EVP_RSA_gen(1024));
  const PrivateKey elliptic(EVP_EC_gen("P-256"));
  const std::string good = lhsign::PrivateKeyToPem(TestKey());
  struct Case {
    const char* what;
    std::string pem;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"not PEM", "this is not a key\n"},
      {"truncated PEM", good.substr(0, good.size() / 2)},
      {"1024-bit key", PemOf(bigger.get())},
      {"EC key", PemOf(elliptic.get())},
      {"encrypted key", PemOf(const_cast<EVP_PKEY*>(&TestKey()), EVP_aes_128_cbc())},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(lhsign::PrivateKeyFromPem(c.pem), SigningError) << c.what;
  }
}

TEST(RsaSigning, VerifyRefusesBlobThatIsNoKey) {
  const clientlink::PublicKeyBytes blob = lhsign::PublicBlobOf(TestKey());
  const std::vector<std::uint8_t> data = Bytes("data");
  const Signature signature = lhsign::SignData(TestKey(), data);
  EXPECT_THROW(lhsign::VerifyData(std::span(blob).first(83), data, signature), SigningError);
  clientlink::PublicKeyBytes wrongMagic = blob;
  wrongMagic[8] = 'X';
  EXPECT_THROW(lhsign::VerifyData(wrongMagic, data, signature), SigningError);
}

}  // namespace
