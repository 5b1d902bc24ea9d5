#pragma once
// "L2Install.Log" in the installation folder: shared by every run of the installer, only appended to.
#include <cstdint>

namespace caravel {

// Appends one time-stamped line. The message carries its own "\r\n"; "%p" prints a run identifier as
// 8 upper-case hexadecimal digits. Lines are dropped while "Directories"/"PathName" is empty or the log's
// path would be longer than 260 characters, and when the log stays locked by other runs for 3 seconds.
// Never throws.
void WriteLog(const char* format, ...);

// Forgets the remembered log folder, so the next line reads "PathName" again.
void ForgetLogPath();

}  // namespace caravel
