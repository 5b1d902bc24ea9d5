#pragma once
#include <windows.h>

namespace clientlink {

// Reads a string value into `buffer` the way the client values are read: ask the size, refuse a value
// that does not fit, read it, and make sure the text is terminated inside the buffer.
inline bool ReadStringValue(HKEY key, const char* name, char* buffer, DWORD bufferSize) {
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
  if (size > bufferSize) return false;
  DWORD type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
    return false;
  }
  // A value stored without its terminator and filling the buffer would leave the text open-ended.
  if (size == 0) {
    buffer[0] = '\0';
  } else if (buffer[size - 1] != '\0') {
    if (size >= bufferSize) return false;
    buffer[size] = '\0';
  }
  return true;
}

}  // namespace clientlink
