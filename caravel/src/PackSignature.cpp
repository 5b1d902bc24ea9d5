#include "PackSignature.h"

#include <windows.h>
#include <wincrypt.h>

#include <span>
#include <vector>

#include "InstallLog.h"
#include "KeyBlob.h"
#include "KeyCache.h"
#include "Texts.h"
#include "WinHandles.h"

namespace caravel {
namespace {

constexpr char kContainerPrefix[] = "vexelPack_";

// Provider, key and hash of one check, released on every path.
class CryptoCheck {
 public:
  CryptoCheck() = default;
  CryptoCheck(const CryptoCheck&) = delete;
  CryptoCheck& operator=(const CryptoCheck&) = delete;
  ~CryptoCheck() {
    if (key_) CryptDestroyKey(key_);
    if (hash_) CryptDestroyHash(hash_);
    if (provider_) CryptReleaseContext(provider_, 0);
  }

  // A fresh key set per run: whatever an earlier run left in the container goes first.
  bool Acquire(const std::string& container) {
    HCRYPTPROV deleted = 0;
    CryptAcquireContextA(&deleted, container.c_str(), MS_DEF_PROV_A, PROV_RSA_FULL, CRYPT_DELETEKEYSET);
    if (CryptAcquireContextA(&provider_, container.c_str(), MS_DEF_PROV_A, PROV_RSA_FULL, CRYPT_NEWKEYSET)) return true;
    provider_ = 0;
    return false;
  }
  bool ImportKey(std::span<const std::uint8_t> blob) {
    if (CryptImportKey(provider_, blob.data(), static_cast<DWORD>(blob.size()), 0, 0, &key_)) return true;
    key_ = 0;
    return false;
  }
  bool CreateHash() {
    if (CryptCreateHash(provider_, CALG_MD5, 0, 0, &hash_)) return true;
    hash_ = 0;
    return false;
  }
  bool Hash(std::span<const std::uint8_t> bytes) {
    return CryptHashData(hash_, bytes.data(), static_cast<DWORD>(bytes.size()), 0);
  }
  bool Verify(std::span<const std::uint8_t> signature) {
    return CryptVerifySignatureA(hash_, signature.data(), static_cast<DWORD>(signature.size()), key_, nullptr, 0);
  }

 private:
  HCRYPTPROV provider_ = 0;
  HCRYPTKEY key_ = 0;
  HCRYPTHASH hash_ = 0;
};

// The key file whole, when it holds 1 to 15999 bytes.
std::vector<std::uint8_t> ReadKeyFile(const std::string& path) {
  FileHandle file = FileHandle::OpenForReading(path.c_str());
  const long long size = file.Size();
  if (size <= 0 || size >= static_cast<long long>(kKeyFileLimit)) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (file.Read(bytes.data(), static_cast<DWORD>(bytes.size())) != static_cast<long>(bytes.size())) return {};
  return bytes;
}

// The body bytes after the header block; empty when the body is empty or the file too large.
std::vector<std::uint8_t> ReadBody(const char* packPath, DWORD headerLength) {
  FileHandle file = FileHandle::OpenForReading(packPath);
  const long long size = file.Size();  // -1 when unknown, which the bound below refuses
  if (size < static_cast<long long>(headerLength) + 1 || size > kMaxPackFileBytes) return {};
  std::vector<std::uint8_t> body(static_cast<std::size_t>(size - headerLength));
  if (SetFilePointer(file.get(), static_cast<LONG>(headerLength), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
      file.Read(body.data(), static_cast<DWORD>(body.size())) != static_cast<long>(body.size())) {
    return {};
  }
  return body;
}

}  // namespace

bool VerifyPackSignature(const PackRun& run, const char* packPath) {
  const std::string keyPath = KeyDirectory(run.german) + run.author;
  FileHandle probe = FileHandle::OpenForReading(keyPath.c_str());
  if (!probe.valid()) {
    const std::string address = KeyDownloadAddress(run.author);
    WriteLog("[%p] Dl Key '%s'\r\n", run.id, address.c_str());
    if (lstrcmpiA(DownloadKey(address, keyPath).c_str(), "OK") != 0) return false;
  }
  probe.Close();

  const std::vector<std::uint8_t> key = ReadKeyFile(keyPath);
  if (key.empty()) return false;
  CryptoCheck check;
  if (!check.Acquire(kContainerPrefix + run.author)) return false;
  if (!check.ImportKey(key) || !check.CreateHash()) return false;
  {
    const std::vector<std::uint8_t> body = ReadBody(packPath, run.header.headerLength);
    if (body.empty() || !check.Hash(body)) return false;
  }  // the body's memory goes right after hashing
  const std::span<const std::uint8_t> signature(run.headerBlock.data() + run.header.signatureOffset,
                                                run.header.signatureLength);
  if (!check.Verify(signature)) {
    WriteLog("[%p] CVS negative\r\n", run.id);
    return false;
  }
  return true;
}

}  // namespace caravel
