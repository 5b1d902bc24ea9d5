// Update descriptions come from a web server: the parser must take any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DescriptionParser.h"
#include "LogLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const steward::ParseResult r = steward::ParseDescriptionText(
      std::string_view(reinterpret_cast<const char*>(data), size), [](const std::string& line) {
        // Reports fit the log's line buffer and say what they are.
        if (line.size() >= steward::kLogLineBufferBytes || line.rfind("Syntax Error at line ", 0) != 0)
          __builtin_trap();
      });
  for (const auto& p : r.description.patches)
    if (p.fileNames.size() != p.digests.size()) __builtin_trap();
  return 0;
}
