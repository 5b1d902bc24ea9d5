#pragma once
// Window handles are published in the registry as decimal text and read back with the C runtime's
// decimal conversion: leading blanks, an optional sign, then digits; anything else ends the number.
#include <cstdint>
#include <string_view>

namespace clientlink {

// The value of the leading decimal number of `text`, 0 when there is none. Wraps modulo 2^32 like the
// 32-bit runtime, so a handle written as an unsigned number comes back as the same bits.
std::int32_t LeadingDecimal(std::string_view text);

}  // namespace clientlink
