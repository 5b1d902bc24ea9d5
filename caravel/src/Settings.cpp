#include "Settings.h"

#include <windows.h>

#include <vector>

#include "clientlink/WinHandles.h"

namespace caravel {
namespace {

// The sub-key, opened (or created) for one access and closed again on every path.
class SettingsKey : public clientlink::RegistryKey {
 public:
  explicit SettingsKey(const char* subKey) {
    const std::string path = std::string(kSettingsRoot) + subKey;
    Create(HKEY_CURRENT_USER, path.c_str(), kSettingsClass, KEY_ALL_ACCESS);
  }
};

}  // namespace

std::string ReadSettingText(const char* subKey, const char* name, const char* fallback) {
  const SettingsKey key(subKey);
  if (!key.get()) return fallback;
  DWORD size = 0;
  DWORD type = 0;
  if (RegQueryValueExA(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return fallback;
  std::vector<char> buffer(size + 1, '\0');
  if (RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
      ERROR_SUCCESS) {
    return fallback;
  }
  return std::string(buffer.data());  // up to the first terminator
}

bool WriteSettingText(const char* subKey, const char* name, const std::string& text) {
  const SettingsKey key(subKey);
  return key.get() && RegSetValueExA(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                     static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

bool ReadSettingBinary(const char* subKey, const char* name, std::span<std::uint8_t> out) {
  const SettingsKey key(subKey);
  if (!key.get()) return false;
  DWORD size = 0;
  if (RegQueryValueExA(key.get(), name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size != out.size()) {
    return false;
  }
  return RegQueryValueExA(key.get(), name, nullptr, nullptr, out.data(), &size) == ERROR_SUCCESS &&
         size == out.size();
}

bool WriteSettingBinary(const char* subKey, const char* name, std::span<const std::uint8_t> bytes) {
  const SettingsKey key(subKey);
  return key.get() && RegSetValueExA(key.get(), name, 0, REG_BINARY, bytes.data(),
                                     static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

}  // namespace caravel
