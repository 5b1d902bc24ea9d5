#pragma once
// The pack body (one zlib stream after the header block) inflated into a temporary compound file.
#include <windows.h>

#include <string>

#include "PackRun.h"

namespace caravel {

// Inflates the body of `packPath` from `bodyOffset` into `tempPath` (created or truncated). True when
// the stream ended cleanly, or the whole input was used up with no error, and every write succeeded.
bool InflatePack(const char* packPath, DWORD bodyOffset, const char* tempPath);

// Makes a temporary file ("SD" prefix) in the system temporary folder, logs it and inflates into it.
// Returns its path; empty when inflation failed ("[%p] Err: decomp" logged), in which case the
// temporary file is gone.
std::string InflateToTempFile(const PackRun& run, const char* packPath, DWORD bodyOffset);

}  // namespace caravel
