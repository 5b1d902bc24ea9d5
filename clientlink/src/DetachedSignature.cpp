#include "clientlink/Signature.h"
#include "clientlink/WinHandles.h"

#include "SignatureCheck.h"

#include <array>
#include <cstdio>
#include <exception>
#include <vector>

namespace clientlink {
namespace {

void LogError(const SignatureLog& log, const char* format, DWORD error) {
  if (!log) return;
  char line[64];
  std::snprintf(line, sizeof line, format, static_cast<unsigned>(error));
  log(line);
}

void LogLine(const SignatureLog& log, const char* line) {
  if (log) log(line);
}

// Hashes the whole data file; false (and nothing logged) when its size is out of bounds or it cannot
// be read, false with the line logged when hashing fails.
bool HashDataFile(SignatureCheck& check, const char* dataPath, const SignatureLog& log) {
  const FileHandle data = FileHandle::OpenForReading(dataPath);
  const long long size = data.Size();
  if (size < 1 || size > kMaxSignedFileBytes) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (data.Read(bytes.data(), static_cast<DWORD>(size)) != size) return false;
  if (!check.HashData(bytes)) {
    LogError(log, "F CHD x%x\n", check.lastError());
    return false;
  }
  return true;
}

}  // namespace

int VerifyDetachedSignature(const char* signaturePath, const char* dataPath, const KeyResource& key,
                            const SignatureLog& log) {
  if (signaturePath == nullptr || dataPath == nullptr) return 0;

  std::array<std::uint8_t, kMaxSignatureFileBytes> signature;
  long signatureSize = 0;
  {
    const FileHandle file = FileHandle::OpenForReading(signaturePath);
    if (file.Size() <= 0) return 0;
    signatureSize = file.Read(signature.data(), kMaxSignatureFileBytes);
    if (signatureSize <= 0) return 0;
  }

  SignatureCheck check;
  if (!check.AcquireContext()) {
    LogError(log, "F CAcC x%x\n", check.lastError());
    return 0;
  }
  if (!check.CreateHash()) {
    LogError(log, "F CCH x%x\n", check.lastError());
    return 0;
  }

  try {
    if (!HashDataFile(check, dataPath, log)) return 0;
  } catch (const std::exception&) {
    LogLine(log, "C CSGF\n");
    return 0;
  }

  if (!check.ImportKey(LoadKeyResource(key))) {
    LogLine(log, "F GPK\n");
    return 0;
  }
  if (!check.Verify({signature.data(), static_cast<std::size_t>(signatureSize)})) {
    LogError(log, "F CVS x%x\n", check.lastError());
    return 0;
  }
  return 1;
}

}  // namespace clientlink
