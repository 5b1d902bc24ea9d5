#include "SignatureCheck.h"

#include "clientlink/Signature.h"

namespace clientlink {
namespace {
constexpr char kContainer[] = "vexelSig";
}

SignatureCheck::~SignatureCheck() {
  if (key_) CryptDestroyKey(key_);
  if (hash_) CryptDestroyHash(hash_);
  if (provider_) CryptReleaseContext(provider_, 0);
}

bool SignatureCheck::Fail() {
  lastError_ = GetLastError();
  return false;
}

bool SignatureCheck::AcquireContext() {
  if (CryptAcquireContextA(&provider_, kContainer, MS_DEF_PROV_A, PROV_RSA_FULL, 0)) return true;
  // First use on this machine: the container does not exist yet.
  if (CryptAcquireContextA(&provider_, kContainer, MS_DEF_PROV_A, PROV_RSA_FULL, CRYPT_NEWKEYSET)) return true;
  provider_ = 0;
  return Fail();
}

bool SignatureCheck::CreateHash() {
  if (CryptCreateHash(provider_, CALG_MD5, 0, 0, &hash_)) return true;
  hash_ = 0;
  return Fail();
}

bool SignatureCheck::HashData(std::span<const std::uint8_t> bytes) {
  return CryptHashData(hash_, bytes.data(), static_cast<DWORD>(bytes.size()), 0) ? true : Fail();
}

bool SignatureCheck::ImportKey(std::span<const std::uint8_t> publicKeyBlob) {
  if (publicKeyBlob.empty()) return Fail();
  if (CryptImportKey(provider_, publicKeyBlob.data(), static_cast<DWORD>(publicKeyBlob.size()), 0, 0, &key_)) {
    return true;
  }
  key_ = 0;
  return Fail();
}

bool SignatureCheck::Verify(std::span<const std::uint8_t> signature) {
  return CryptVerifySignatureA(hash_, signature.data(), static_cast<DWORD>(signature.size()), key_, nullptr, 0)
             ? true
             : Fail();
}

std::span<const std::uint8_t> LoadKeyResource(const KeyResource& resource) {
  HRSRC found = FindResourceA(resource.module, MAKEINTRESOURCEA(resource.id), resource.type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(resource.module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const std::uint8_t*>(bytes), SizeofResource(resource.module, found)};
}

}  // namespace clientlink
