#pragma once
// The installer's user-visible texts, from its own string table in the language of the run.
#include <windows.h>

#include <string>

namespace caravel {

// String `id` of this program's table; empty when it is missing.
std::string LoadText(UINT id);

// The English or the German one of a pair.
inline UINT Pick(bool german, UINT english, UINT germanId) { return german ? germanId : english; }

// Caption of the installer's message boxes.
inline constexpr char kMessageCaption[] = "vexel Downloader / Installer";

// The key server's base address (its path "/PublicKeys/" is added here) and the warning page that
// button 1008 opens. Both come from the build; the environment variables LUMENHALL_KEY_SERVER and
// LUMENHALL_WARN_PAGE replace them (test servers, staging).
std::string KeyDownloadAddress(const std::string& author);
std::string WarningPageAddress(bool german);

}  // namespace caravel
