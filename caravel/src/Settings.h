#pragma once
// The installer's own settings under HKEY_CURRENT_USER "Software\vexel\Lumenhall\1.0\<sub-key>". Every
// access opens the sub-key with RegCreateKeyEx (class "Lumenhall", full access), creating it when missing.
#include <cstdint>
#include <span>
#include <string>

namespace caravel {

inline constexpr char kSettingsRoot[] = "Software\\vexel\\Lumenhall\\1.0\\";
inline constexpr char kSettingsClass[] = "Lumenhall";

inline constexpr char kDirectoriesKey[] = "Directories";
inline constexpr char kSettingsKey[] = "Settings";
inline constexpr char kTrustedAuthorsKey[] = "TrustedAuthors";

// The value as text; `fallback` when the key cannot be had or the value cannot be read.
std::string ReadSettingText(const char* subKey, const char* name, const char* fallback = "");
bool WriteSettingText(const char* subKey, const char* name, const std::string& text);

// Succeeds only when the value holds exactly out.size() bytes.
bool ReadSettingBinary(const char* subKey, const char* name, std::span<std::uint8_t> out);
bool WriteSettingBinary(const char* subKey, const char* name, std::span<const std::uint8_t> bytes);

}  // namespace caravel
