#pragma once
// Detached RSA signatures made by the maker: an MD5 hash of the signed bytes checked with CryptoAPI
// against a public-key blob that the deliverable carries as a resource.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace clientlink {

// Where a deliverable keeps its public key: a custom resource of one of its modules.
struct KeyResource {
  HMODULE module;
  const char* type;  // e.g. "ANA" or "KEY"
  WORD id;
};

// The key resource's bytes (they live as long as the module); empty when it cannot be found or loaded.
std::span<const std::uint8_t> LoadKeyResource(const KeyResource& resource);

inline constexpr DWORD kMaxSignatureFileBytes = 6144;
inline constexpr DWORD kMaxSignedFileBytes = 5000000;

// Receives the update log's failure lines ("F CVS x80090006\n" and the like).
using SignatureLog = std::function<void(const char* line)>;

// 1 when the signature file verifies the data file with the key, else 0.
int VerifyDetachedSignature(const char* signaturePath, const char* dataPath, const KeyResource& key,
                            const SignatureLog& log);

inline constexpr std::size_t kMaxSignatureTextChars = 64000;
// Command and signature text each pass through a 2048-byte ANSI conversion buffer.
inline constexpr std::size_t kConversionBufferBytes = 2048;

// Converts the command to the ANSI code page and copies it into `out`; returns `out` when the signature
// text verifies exactly those bytes with `publicKey`, else nullptr with `out` emptied. A command or
// signature text that does not fit the conversion buffer, or a command that does not fit `out`, fails
// rather than being cut, so what was checked is always what is forwarded.
char* VerifySignedText(const wchar_t* command, const wchar_t* signatureText, char* out, std::size_t outSize,
                       std::span<const std::uint8_t> publicKey);

}  // namespace clientlink
