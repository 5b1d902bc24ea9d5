#include "KeyCache.h"

#include <windows.h>
#include <shlobj.h>
#include <wincrypt.h>
#include <wininet.h>

#include <vector>

#include "Folders.h"
#include "KeyBlob.h"
#include "WinHandles.h"

namespace caravel {
namespace {

constexpr DWORD kPieceBytes = 512;

std::string SystemMessage(DWORD code) {
  char text[512] = {};
  HMODULE wininet = GetModuleHandleA("wininet.dll");
  if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                      wininet, code, 0, text, sizeof text, nullptr)) {
    return "error " + std::to_string(code);
  }
  return text;
}

// Whether CryptoAPI takes the bytes as a public key: a well-shaped blob may still carry a key size the
// provider refuses, and a stored key is never fetched again.
bool ImportsAsPublicKey(const std::vector<std::uint8_t>& blob) {
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextA(&provider, nullptr, MS_DEF_PROV_A, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return false;
  HCRYPTKEY key = 0;
  const bool imported = CryptImportKey(provider, blob.data(), static_cast<DWORD>(blob.size()), 0, 0, &key);
  if (imported) CryptDestroyKey(key);
  CryptReleaseContext(provider, 0);
  return imported;
}

}  // namespace

std::string KeyDirectory(bool german) {
  char shared[MAX_PATH] = {};
  std::string folder;
  if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_COMMON_DOCUMENTS | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                                 shared)) &&
      IsFolder(shared)) {
    folder = shared;
  } else {
    folder = german ? "C:\\Programme" : "C:\\Program Files";
  }
  if (folder.back() != '\\') folder += '\\';
  folder += "vexel\\PublicKeys\\";
  CreateFolderPath(folder);
  return folder;
}

std::string DownloadKey(const std::string& address, const std::string& keyPath) {
  InternetHandle internet(InternetOpenA("vexel Package Downloader", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!internet.get()) return SystemMessage(GetLastError());
  InternetHandle request(InternetOpenUrlA(internet.get(), address.c_str(), nullptr, 0,
                                          INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                              INTERNET_FLAG_TRANSFER_BINARY,
                                          0));
  if (!request.get()) return SystemMessage(GetLastError());
  // An error page arrives as a successful open; only a success status carries a key.
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
    return SystemMessage(GetLastError());
  }
  if (status != HTTP_STATUS_OK) return "HTTP status " + std::to_string(status);

  // The body goes to a new file beside the key file, which it replaces only once it is complete and
  // shaped like a key.
  const std::string folder = keyPath.substr(0, keyPath.find_last_of('\\') + 1);
  char staged[MAX_PATH];
  if (!GetTempFileNameA(folder.c_str(), "SD", 0, staged)) return SystemMessage(GetLastError());
  PendingFile pending(staged);
  std::vector<std::uint8_t> key;
  {
    FileHandle out(CreateFileA(staged, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.valid()) return SystemMessage(GetLastError());
    std::uint8_t piece[kPieceBytes];
    for (;;) {
      DWORD got = 0;
      if (!InternetReadFile(request.get(), piece, kPieceBytes, &got)) return SystemMessage(GetLastError());
      if (got == 0) break;
      if (!out.WriteAll(piece, got)) return SystemMessage(GetLastError());
      key.insert(key.end(), piece, piece + got);
      if (key.size() >= kKeyFileLimit) return "the answer is too large for a key";
    }
  }
  if (!IsRsaPublicKeyBlob(key) || !ImportsAsPublicKey(key)) return "the answer is not a public key";
  if (!MoveFileExA(staged, keyPath.c_str(), MOVEFILE_REPLACE_EXISTING)) return SystemMessage(GetLastError());
  pending.Keep();
  return "OK";
}

}  // namespace caravel
