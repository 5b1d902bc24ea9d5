#include "OpenPack.h"

#include <array>
#include <span>

#include "InstallLog.h"
#include "PackSignature.h"
#include "TrustDialogs.h"
#include "TrustStore.h"
#include "WinHandles.h"
#include "resource.h"

namespace caravel {
namespace {

constexpr char kMaker[] = "vexel";

bool NotAPack(const PackRun& run) {
  WriteLog("[%p] Err: Not a pack\r\n", run.id);
  ShowNotAPack(run);
  PostQuitMessage(0);
  return false;
}

bool UserQuit(const PackRun& run) {
  WriteLog("[%p] User quit\r\n", run.id);
  PostQuitMessage(0);
  return false;
}

// After the header block: signature, then the trust the user gives the author.
bool DecideTrust(const PackRun& run, const char* packPath) {
  if (!VerifyPackSignature(run, packPath)) {
    WriteLog("[%p] Warn no key\r\n", run.id);
    return AskWarning(run, IDS_NO_KEY_EN, IDS_NO_KEY_DE) || UserQuit(run);
  }
  WriteLog("[%p] Sig OK\r\n", run.id);
  if (run.author == kMaker) return true;
  if (IsTrustedAuthor(run.author)) {
    WriteLog("[%p] Accepted trusted '%s'\r\n", run.id, run.author.c_str());
    return true;
  }
  const TrustAnswer answer = AskTrust(run);
  if (!answer.accepted) {
    WriteLog("[%p] User ref sig\r\n", run.id);
    return false;
  }
  if (answer.dontAskAgain) {
    MakeTrustedAuthor(run.author);
    WriteLog("[%p] Made trusted '%s'\r\n", run.id, run.author.c_str());
  }
  return true;
}

}  // namespace

bool OpenPack(PackRun& run, const char* packPath, DWORD& bodyOffset) {
  FileHandle file = FileHandle::OpenForReading(packPath);
  if (!file.valid()) {
    WriteLog("[%p] Err: Open failed (%d)\r\n", run.id, static_cast<int>(GetLastError()));
    return false;
  }
  std::array<std::uint8_t, kPackHeaderBytes> record{};
  if (file.Read(record.data(), kPackHeaderBytes) != static_cast<long>(kPackHeaderBytes)) {
    WriteLog("[%p] Err: HeadRead failed\r\n", run.id);
    return false;
  }
  run.header = DecodePackHeader(record);
  if (!IsPackHeaderSound(run.header)) return NotAPack(run);
  bodyOffset = run.header.headerLength;

  if (run.header.signatureLength == 0) {
    WriteLog("[%p] Warn: No sig\r\n", run.id);
    if (!AskWarning(run, IDS_UNSIGNED_EN, IDS_UNSIGNED_DE)) return UserQuit(run);
  }

  long got = -1;
  if (SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN) == 0) {
    got = file.Read(run.headerBlock.data(), run.header.headerLength);
  }
  file.Close();
  const auto fields =
      got < 0 ? std::nullopt : ReadHeaderFields(std::span(run.headerBlock.data(), static_cast<std::size_t>(got)));
  if (!fields) return NotAPack(run);
  run.author = fields->author;
  run.authorInfo = fields->authorInfo;
  WriteLog("[%p] Author = '%s'\r\n", run.id, run.author.c_str());
  return DecideTrust(run, packPath);
}

}  // namespace caravel
