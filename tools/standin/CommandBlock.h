#pragma once
// The client's side of a shared-memory command: the caller passes its process identifier and a handle
// to an unnamed mapping that is valid in the caller's process; the client duplicates the handle, maps
// the block, reads the zero-terminated command at offset 0 and writes its reply there before returning.
#include <windows.h>

#include <string>

#include "StandinOptions.h"

namespace standin {

inline constexpr DWORD kCommandViewBytes = 4099;

// Answers one command as the options say; returns the command text read ("" when not read at all).
std::string AnswerCommand(DWORD callerProcessId, HANDLE callerMapping, const Options& options);

}  // namespace standin
