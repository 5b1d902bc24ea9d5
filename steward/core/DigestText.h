#pragma once
// A file's digest as text: its MD5 digest written like a Windows GUID, so the first three groups show
// their bytes in reverse order: MD5("abc") 900150983cd24fb0... is {98500190-D23C-B04F-D696-3F7D28E17F72}.
#include <string>
#include <string_view>

#include "Md5.h"

namespace steward {

std::string DigestText(const Md5Digest& digest);

// Digest texts compare without regard to case.
bool SameDigestText(std::string_view a, std::string_view b);

}  // namespace steward
