#pragma once
// One line per message the stand-in receives, appended and closed at once so that a test can read
// the journal while the stand-in runs:
//   <window> 0x<message> 0x<wParam> 0x<lParam>[ <field>=<text>]
// where the field is "watom"/"latom" (the text of a global atom passed) or "command" (the text found in
// a shared command block).
#include <windows.h>

#include <string>

namespace standin {

class Journal {
 public:
  explicit Journal(std::string path) : path_(std::move(path)) {}

  void Message(const char* window, UINT message, WPARAM wParam, LPARAM lParam, const std::string& extra = {}) const;

 private:
  void Append(const std::string& line) const;
  std::string path_;
};

// The text of the global atom `value`, when it is one.
bool AtomText(UINT_PTR value, std::string& text);

}  // namespace standin
