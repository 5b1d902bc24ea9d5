#pragma once
// The CryptoAPI steps shared by the file and text forms of signature verification. Each step returns
// false on failure and leaves the system's error code in lastError(); the destructor releases the key,
// the hash and the context on every path.
#include <windows.h>
#include <wincrypt.h>

#include <cstdint>
#include <span>

namespace clientlink {

class SignatureCheck {
 public:
  SignatureCheck() = default;
  SignatureCheck(const SignatureCheck&) = delete;
  SignatureCheck& operator=(const SignatureCheck&) = delete;
  ~SignatureCheck();

  bool AcquireContext();
  bool CreateHash();
  bool HashData(std::span<const std::uint8_t> bytes);
  bool ImportKey(std::span<const std::uint8_t> publicKeyBlob);
  bool Verify(std::span<const std::uint8_t> signature);

  DWORD lastError() const { return lastError_; }

 private:
  bool Fail();

  HCRYPTPROV provider_ = 0;
  HCRYPTHASH hash_ = 0;
  HCRYPTKEY key_ = 0;
  DWORD lastError_ = 0;
};

}  // namespace clientlink
