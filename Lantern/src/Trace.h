// Trace lines to the client's Trace callback. Written only while a renderer is current; a line is
// formatted into 512 bytes, truncated to fit and always terminated.
#pragma once

#include <windows.h>

namespace lantern {

constexpr int kTraceBufferSize = 512;

void TraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "F DX8 0x%x %d\n" with the code and severity 1.
void TraceFailure(HRESULT code);

}  // namespace lantern
