#pragma once
// The maker's side of the detached signatures the client link checks with CryptoAPI: 512-bit RSA,
// MD5, PKCS #1 v1.5, and the signature stored least significant byte first, the order
// CryptSignHash produces and CryptVerifySignature expects.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <openssl/evp.h>

#include "PublicKeyBlob.h"

namespace lhsign {

inline constexpr unsigned kKeyBits = 512;
inline constexpr std::uint32_t kPublicExponent = 65537;
inline constexpr std::size_t kSignatureBytes = clientlink::kModulusBytes;

using Signature = std::array<std::uint8_t, kSignatureBytes>;

// A key or crypto-library failure; the message says what was being done and why it failed.
class SigningError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using PrivateKey = std::unique_ptr<EVP_PKEY, KeyFree>;

// A fresh 512-bit key with exponent 65537, the only shape the client link's blob can describe.
PrivateKey GenerateSigningKey();

// Unencrypted PKCS #8 PEM ("BEGIN PRIVATE KEY").
std::string PrivateKeyToPem(const EVP_PKEY& key);

// Throws SigningError unless `pem` holds a 512-bit RSA private key with exponent 65537.
PrivateKey PrivateKeyFromPem(std::string_view pem);

// The key in the PEM file at `path`; a SigningError names the file, a FileError comes from reading it.
PrivateKey LoadPrivateKeyFile(const std::string& path);

// The 84-byte public key blob the deliverables embed for this key.
clientlink::PublicKeyBytes PublicBlobOf(const EVP_PKEY& key);

// MD5 + PKCS #1 v1.5 signature of `data`, least significant byte first.
Signature SignData(const EVP_PKEY& key, std::span<const std::uint8_t> data);

// Whether `signature` (least significant byte first) is a valid signature of `data` under the key in
// `publicBlob`. A signature of the wrong length simply does not verify; a blob that is not a 512-bit
// RSA signature key throws SigningError, since no signature could ever be checked against it.
bool VerifyData(std::span<const std::uint8_t> publicBlob, std::span<const std::uint8_t> data,
                std::span<const std::uint8_t> signature);

}  // namespace lhsign
