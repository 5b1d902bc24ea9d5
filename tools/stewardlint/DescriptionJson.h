#pragma once
// An UpdateDescription written as JSON for publishers' tools.
#include <string>

#include "UpdateDescription.h"

namespace stewardlint {

// Description texts are 8-bit; bytes 0x80 and above are written as the Latin-1 code points they are.
std::string ToJson(const steward::UpdateDescription& d);

}  // namespace stewardlint
