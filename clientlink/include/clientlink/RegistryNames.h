#pragma once
// Where the client and the communicator publish themselves (HKEY_CURRENT_USER).
namespace clientlink {

inline constexpr char kSelectionsKey[] = "Software\\vexel\\Lumenhall\\1.0\\Selections";
inline constexpr char kDirectoriesKey[] = "Software\\Vexel\\Lumenhall\\1.0\\Directories";
inline constexpr char kCommunicatorSelectionsKey[] = "Software\\vexel\\tovix\\1.0\\Selections";

inline constexpr char kBasicWindowValue[] = "CBHWND";
inline constexpr char kAdvancedWindowValue[] = "L2HWND";
inline constexpr char kCommunicatorWindowValue[] = "TXHWND";
inline constexpr char kBasicExeValue[] = "ExeToStart";
inline constexpr char kAdvancedExeValue[] = "ExeToStart2";

}  // namespace clientlink
