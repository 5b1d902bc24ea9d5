#pragma once
// The header check of a pack file and the trust decisions that follow it.
#include <windows.h>

#include "PackRun.h"

namespace caravel {

// Reads and checks the header, asks about unsigned packs, checks the author's signature and trust.
// True: go on, and `bodyOffset` is where the compressed body starts. False: stop; when the installer
// must end, the quit message has been posted (not a pack, or the user quit at a warning).
bool OpenPack(PackRun& run, const char* packPath, DWORD& bodyOffset);

}  // namespace caravel
