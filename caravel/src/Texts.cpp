#include "Texts.h"

#include <vector>

#include "resource.h"

#ifndef CARAVEL_KEY_SERVER
#define CARAVEL_KEY_SERVER "http://keys.vexel.com"
#endif

namespace caravel {
namespace {

std::string Environment(const char* name) {
  const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size == 0) return {};
  std::vector<char> buffer(size);
  return GetEnvironmentVariableA(name, buffer.data(), size) ? std::string(buffer.data()) : std::string();
}

}  // namespace

std::string LoadText(UINT id) {
  const wchar_t* text = nullptr;
  const int length = LoadStringW(GetModuleHandleA(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || !text) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

std::string KeyDownloadAddress(const std::string& author) {
  std::string base = Environment("LUMENHALL_KEY_SERVER");
  if (base.empty()) base = CARAVEL_KEY_SERVER;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/PublicKeys/" + author;
}

std::string WarningPageAddress(bool german) {
  const std::string page = Environment("LUMENHALL_WARN_PAGE");
  return page.empty() ? LoadText(german ? IDS_WARN_PAGE_DE : IDS_WARN_PAGE_EN) : page;
}

}  // namespace caravel
