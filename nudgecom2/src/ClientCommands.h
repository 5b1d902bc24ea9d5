#pragma once
// What the scriptable methods do, apart from the COM plumbing: find and confirm the client's windows
// again on every call, send commands and the communicator's availability.
#include <windows.h>
#include <oleauto.h>

#include "clientlink/ClientLink.h"

namespace nudgecom2 {

enum class Target { Basic, Advanced, Either };

// Sends "<id>(<param>)" (or "<id>()" for a null param) to the target client, starting it when needed;
// with Either and both windows up, the user chooses through the TARGET menu.
HRESULT ExecuteCommand(Target target, LONG id, BSTR param, LONG timeoutMs, BSTR* reply);

// 1 behind `on` when the kind's registered window confirms, else 0. Never starts anything.
HRESULT IsWindowOn(clientlink::ClientKind kind, LONG* on);

HRESULT SetAvailability(LONG availability, LONG timeoutMs);

}  // namespace nudgecom2
