#include "Trace.h"

#include <cstdarg>
#include <cstdio>

#include "LibraryState.h"
#include "lantern/Lantern.h"

namespace lantern {

void TraceLine(const char* format, ...) {
  // The callback comes from the library's copy of the record, never through the renderer: Exit and
  // CheckSupport trace after a destructor that threw, when the renderer's memory is already freed.
  if (!CurrentRenderer()) return;
  const TraceFn trace = LibraryRecord().Trace;
  if (!trace) return;
  char line[kTraceBufferSize];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (written < 0) return;
  line[sizeof line - 1] = '\0';
  trace(line);
}

void TraceFailure(HRESULT code) { TraceLine("F DX8 0x%x %d\n", static_cast<unsigned>(code), 1); }

}  // namespace lantern
