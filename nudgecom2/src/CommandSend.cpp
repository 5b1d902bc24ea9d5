#include "CommandSend.h"

#include <cstring>

#include "CommandBlockText.h"

namespace nudgecom2 {
namespace {

class MappingHandle {
 public:
  explicit MappingHandle(HANDLE handle) : handle_(handle) {}
  MappingHandle(const MappingHandle&) = delete;
  MappingHandle& operator=(const MappingHandle&) = delete;
  ~MappingHandle() {
    if (handle_) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

class MappedView {
 public:
  explicit MappedView(void* view) : view_(static_cast<char*>(view)) {}
  MappedView(const MappedView&) = delete;
  MappedView& operator=(const MappedView&) = delete;
  ~MappedView() {
    if (view_) UnmapViewOfFile(view_);
  }
  char* get() const { return view_; }

 private:
  char* view_;
};

// The reply in ANSI text as a new BSTR; nullptr only when memory runs out.
BSTR ReplyString(const char* text, int length) {
  const int wideLength = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
  BSTR reply = SysAllocStringLen(nullptr, static_cast<UINT>(wideLength));
  if (reply && wideLength > 0) MultiByteToWideChar(CP_ACP, 0, text, length, reply, wideLength);
  return reply;
}

}  // namespace

UINT SendTimeout(LONG requestedMs) { return requestedMs == 0 ? 1 : static_cast<UINT>(requestedMs); }

HRESULT SendCommand(HWND window, const std::string& command, UINT timeoutMs, BSTR* reply) {
  if (command.size() >= kCommandViewBytes) return E_INVALIDARG;
  MappingHandle mapping(
      CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kCommandBlockBytes, nullptr));
  if (!mapping.get()) return E_OUTOFMEMORY;
  MappedView view(MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, kCommandViewBytes));
  if (!view.get()) return E_OUTOFMEMORY;

  std::memcpy(view.get(), command.c_str(), command.size() + 1);
  DWORD_PTR answer = 0;
  const bool sent = SendMessageTimeoutA(window, kCommandMessage, GetCurrentProcessId(),
                                        reinterpret_cast<LPARAM>(mapping.get()), kSendFlags, timeoutMs, &answer) != 0;

  // Read even after a failed send: a slow client may already have answered. Never past the view, whatever
  // the client left there.
  const std::size_t length = ReplyLength(view.get(), kCommandViewBytes);
  if (length > 0) {
    *reply = ReplyString(view.get(), static_cast<int>(length));
    if (!*reply) return E_OUTOFMEMORY;
  }
  return sent ? S_OK : E_ACCESSDENIED;
}

}  // namespace nudgecom2
