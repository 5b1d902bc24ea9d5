#include "DownloadProgress.h"

#include <mmsystem.h>

#include "ProgressText.h"
#include "clientlink/WinHandles.h"

namespace steward {

char ReadThousandsSeparator() {
  clientlink::RegistryKey key;
  if (!key.Create(HKEY_CURRENT_USER, "Control Panel\\International", nullptr, KEY_READ)) return ',';
  char value[16] = {};
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  const LONG r = RegQueryValueExA(key.get(), "sThousand", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  if (r != ERROR_SUCCESS || type != REG_SZ) return ',';
  return value[0];
}

void DownloadProgress::Start(std::int32_t expected) {
  expected_ = expected;
  present_ = 0;
  startMs_ = timeGetTime();
}

int DownloadProgress::OnChunk(std::int32_t received) {
  const ProgressDisplay d =
      DescribeProgress(present_, received, expected_, static_cast<std::int64_t>(timeGetTime() - startMs_), separator_);
  if (view_) {
    view_->SetProgressLine(0, d.bytesLine);
    view_->SetProgressLine(1, d.remainingLine);
    view_->SetProgressValue(d.percent);
  }
  MSG msg;
  if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    const HWND dialog = view_ ? view_->DialogWindow() : nullptr;
    if (!dialog || !IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return 1;
}

}  // namespace steward
