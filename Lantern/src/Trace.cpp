#include "Trace.h"

#include <cstdarg>
#include <cstdio>

#include "LibraryState.h"
#include "Renderer.h"

namespace lantern {

void TraceLine(const char* format, ...) {
  const Renderer* renderer = CurrentRenderer();
  if (!renderer || !renderer->Record().Trace) return;
  char line[kTraceBufferSize];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (written < 0) return;
  line[sizeof line - 1] = '\0';
  renderer->Record().Trace(line);
}

void TraceFailure(HRESULT code) { TraceLine("F DX8 0x%x %d\n", static_cast<unsigned>(code), 1); }

}  // namespace lantern
