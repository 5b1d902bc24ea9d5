#include "RsaSigning.h"

#include <algorithm>
#include <vector>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "FileBytes.h"

namespace lhsign {
namespace {

struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct BnFree {
  void operator()(BIGNUM* bn) const { BN_free(bn); }
};
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct ParamBldFree {
  void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); }
};
struct ParamFree {
  void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};
using Bio = std::unique_ptr<BIO, BioFree>;
using Bignum = std::unique_ptr<BIGNUM, BnFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using ParamBld = std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree>;
using Params = std::unique_ptr<OSSL_PARAM, ParamFree>;
using PublicKey = std::unique_ptr<EVP_PKEY, KeyFree>;

// Drains OpenSSL's error queue into the message, so a later call does not report a stale reason.
[[noreturn]] void Fail(const std::string& what) {
  std::string message = what;
  const char* separator = ": ";
  while (const unsigned long code = ERR_get_error()) {
    char reason[256];
    ERR_error_string_n(code, reason, sizeof reason);
    message += separator;
    message += reason;
    separator = "; ";
  }
  throw SigningError(message);
}

void Require(bool ok, const char* what) {
  if (!ok) Fail(what);
}

// OpenSSL wants a non-null pointer even for zero bytes of data.
const unsigned char* DataPointer(std::span<const std::uint8_t> data) {
  static const unsigned char kNothing = 0;
  return data.empty() ? &kNothing : data.data();
}

Bignum GetBnParam(const EVP_PKEY& key, const char* name) {
  BIGNUM* value = nullptr;
  Require(EVP_PKEY_get_bn_param(&key, name, &value) == 1, "reading the RSA key");
  return Bignum(value);
}

// Refuse a key from a PEM that the client link could not hold: it only knows 512-bit keys with the
// usual exponent, and a key of another shape would yield signatures no deliverable accepts.
void CheckKeyShape(const EVP_PKEY& key) {
  if (EVP_PKEY_is_a(&key, "RSA") != 1) throw SigningError("the private key is not an RSA key");
  if (EVP_PKEY_get_bits(&key) != static_cast<int>(kKeyBits)) {
    throw SigningError("the private key has " + std::to_string(EVP_PKEY_get_bits(&key)) +
                       " bits; the client link needs a " + std::to_string(kKeyBits) + "-bit key");
  }
  const Bignum e = GetBnParam(key, OSSL_PKEY_PARAM_RSA_E);
  if (!BN_is_word(e.get(), kPublicExponent)) {
    throw SigningError("the private key's public exponent is not " + std::to_string(kPublicExponent));
  }
}

// MD5 with PKCS #1 v1.5 padding is what CryptSignHash/CryptVerifySignature use with CALG_MD5 and
// an RSA signature key: DigestInfo carrying the MD5 algorithm identifier, then the 16-byte digest.
void UseMd5Pkcs1(EVP_PKEY_CTX* keyCtx) {
  Require(EVP_PKEY_CTX_set_rsa_padding(keyCtx, RSA_PKCS1_PADDING) == 1, "choosing PKCS #1 v1.5 padding");
}

PublicKey KeyFromBlob(const clientlink::PublicKeyBlob& blob) {
  // The blob holds the modulus least significant byte first, which BN_lebin2bn reads directly.
  const Bignum n(BN_lebin2bn(blob.modulus, static_cast<int>(sizeof blob.modulus), nullptr));
  const Bignum e(BN_new());
  Require(n && e && BN_set_word(e.get(), blob.publicExponent) == 1, "reading the public key blob");

  const ParamBld bld(OSSL_PARAM_BLD_new());
  Require(bld && OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) == 1 &&
              OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) == 1,
          "building the public key");
  const Params params(OSSL_PARAM_BLD_to_param(bld.get()));
  const PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  Require(params && ctx && EVP_PKEY_fromdata_init(ctx.get()) == 1, "building the public key");
  EVP_PKEY* key = nullptr;
  Require(EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) == 1, "building the public key");
  return PublicKey(key);
}

}  // namespace

PrivateKey GenerateSigningKey() {
  const PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  const Bignum e(BN_new());
  Require(ctx && e && BN_set_word(e.get(), kPublicExponent) == 1, "preparing key generation");
  Require(EVP_PKEY_keygen_init(ctx.get()) == 1 &&
              EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), static_cast<int>(kKeyBits)) == 1 &&
              EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx.get(), e.get()) == 1,
          "preparing key generation");
  EVP_PKEY* key = nullptr;
  Require(EVP_PKEY_generate(ctx.get(), &key) == 1, "generating the RSA key");
  return PrivateKey(key);
}

std::string PrivateKeyToPem(const EVP_PKEY& key) {
  const Bio bio(BIO_new(BIO_s_mem()));
  Require(bio && PEM_write_bio_PrivateKey(bio.get(), &key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "writing the private key");
  char* text = nullptr;
  const long length = BIO_get_mem_data(bio.get(), &text);
  return std::string(text, static_cast<std::size_t>(length));
}

PrivateKey PrivateKeyFromPem(std::string_view pem) {
  const Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Require(bio != nullptr, "reading the private key");
  // A passphrase callback that gives none: an encrypted key is an error, never a terminal prompt.
  pem_password_cb* noPassphrase = [](char*, int, int, void*) { return 0; };
  PrivateKey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassphrase, nullptr));
  // OpenSSL's reasons here ("unsupported" decoder) say less than this does.
  ERR_clear_error();
  if (!key) throw SigningError("the file does not hold an unencrypted PEM private key");
  CheckKeyShape(*key);
  return key;
}

// Key errors name the file, since PrivateKeyFromPem cannot know where the PEM came from.
PrivateKey LoadPrivateKeyFile(const std::string& path) {
  const std::vector<std::uint8_t> pem = ReadFileBytes(path);
  try {
    return PrivateKeyFromPem(std::string_view(reinterpret_cast<const char*>(pem.data()), pem.size()));
  } catch (const SigningError& e) {
    throw SigningError(path + ": " + e.what());
  }
}

clientlink::PublicKeyBytes PublicBlobOf(const EVP_PKEY& key) {
  CheckKeyShape(key);
  const Bignum n = GetBnParam(key, OSSL_PKEY_PARAM_RSA_N);
  std::array<std::uint8_t, clientlink::kModulusBytes> modulus{};
  Require(BN_bn2binpad(n.get(), modulus.data(), static_cast<int>(modulus.size())) ==
              static_cast<int>(modulus.size()),
          "reading the RSA modulus");
  return clientlink::MakePublicKeyBlob(modulus, kPublicExponent);
}

Signature SignData(const EVP_PKEY& key, std::span<const std::uint8_t> data) {
  const MdCtx md(EVP_MD_CTX_new());
  EVP_PKEY_CTX* keyCtx = nullptr;
  // EVP_DigestSignInit only takes its own reference on the key; it does not change it.
  Require(md && EVP_DigestSignInit(md.get(), &keyCtx, EVP_md5(), nullptr, const_cast<EVP_PKEY*>(&key)) == 1,
          "preparing to sign");
  UseMd5Pkcs1(keyCtx);
  Signature signature{};
  std::size_t length = signature.size();
  Require(EVP_DigestSign(md.get(), signature.data(), &length, DataPointer(data), data.size()) == 1, "signing");
  if (length != signature.size()) throw SigningError("the signature is not " + std::to_string(kSignatureBytes) + " bytes");
  // OpenSSL gives the big-endian integer; CryptoAPI stores it least significant byte first.
  std::reverse(signature.begin(), signature.end());
  return signature;
}

bool VerifyData(std::span<const std::uint8_t> publicBlob, std::span<const std::uint8_t> data,
                std::span<const std::uint8_t> signature) {
  const auto blob = clientlink::ParsePublicKeyBlob(publicBlob);
  if (!blob) throw SigningError("the public key is not an 84-byte blob of a 512-bit RSA signature key");
  if (signature.size() != kSignatureBytes) return false;

  const PublicKey key = KeyFromBlob(*blob);
  const MdCtx md(EVP_MD_CTX_new());
  EVP_PKEY_CTX* keyCtx = nullptr;
  Require(md && EVP_DigestVerifyInit(md.get(), &keyCtx, EVP_md5(), nullptr, key.get()) == 1,
          "preparing to verify");
  UseMd5Pkcs1(keyCtx);
  Signature bigEndian{};
  std::reverse_copy(signature.begin(), signature.end(), bigEndian.begin());
  const int result = EVP_DigestVerify(md.get(), bigEndian.data(), bigEndian.size(), DataPointer(data), data.size());
  // A mismatch leaves reasons on the error queue; they describe the signature, not a failure of ours.
  ERR_clear_error();
  return result == 1;
}

}  // namespace lhsign
