#pragma once
// Texts of the updater's string table.
#include <winsock2.h>
#include <windows.h>

#include <string>

namespace steward {

inline std::string LoadText(HINSTANCE module, UINT id) {
  char text[512];
  const int n = LoadStringA(module, id, text, sizeof text);
  return std::string(text, n > 0 ? n : 0);
}

}  // namespace steward
