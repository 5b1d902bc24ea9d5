#include "clientlink/Signature.h"

#include "SignatureCheck.h"
#include "SignatureText.h"

#include <cstring>
#include <cwchar>
#include <string_view>

namespace clientlink {
namespace {

// ANSI text of `wide` in `buffer` (terminated); its length, or -1 when it does not fit the buffer.
int ToAnsi(const wchar_t* wide, char (&buffer)[kConversionBufferBytes]) {
  const int written = WideCharToMultiByte(CP_ACP, 0, wide, -1, buffer, sizeof buffer, nullptr, nullptr);
  return written > 0 ? written - 1 : -1;
}

bool SignatureVerifies(std::string_view signedBytes, std::string_view signatureText,
                       std::span<const std::uint8_t> publicKey) {
  const auto signature = DecodeSignatureText(signatureText);
  if (!signature) return false;
  SignatureCheck check;
  return check.AcquireContext() && check.CreateHash() &&
         check.HashData({reinterpret_cast<const std::uint8_t*>(signedBytes.data()), signedBytes.size()}) &&
         check.ImportKey(publicKey) && check.Verify(*signature);
}

}  // namespace

char* VerifySignedText(const wchar_t* command, const wchar_t* signatureText, char* out, std::size_t outSize,
                       std::span<const std::uint8_t> publicKey) {
  if (out == nullptr || outSize == 0) return nullptr;
  out[0] = '\0';
  if (command == nullptr || signatureText == nullptr) return nullptr;
  if (std::wcslen(signatureText) > kMaxSignatureTextChars) return nullptr;

  char converted[kConversionBufferBytes];
  const int commandLength = ToAnsi(command, converted);
  if (commandLength < 0 || static_cast<std::size_t>(commandLength) >= outSize) return nullptr;
  std::memcpy(out, converted, static_cast<std::size_t>(commandLength) + 1);

  const int textLength = ToAnsi(signatureText, converted);
  if (textLength < 0 || !SignatureVerifies({out, static_cast<std::size_t>(commandLength)},
                                           {converted, static_cast<std::size_t>(textLength)}, publicKey)) {
    out[0] = '\0';
    return nullptr;
  }
  return out;
}

}  // namespace clientlink
