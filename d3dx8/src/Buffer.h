#pragma once

#include <cstddef>

#include "d3dx8/d3dx8.h"

namespace d3dx {

// A new buffer holding a copy of the bytes, or null when memory runs out.
ID3DXBuffer* NewBuffer(const void* data, std::size_t size);

}  // namespace d3dx
