#pragma once
// Parser of the update description language. Every parse starts from an empty UpdateDescription, so a
// value that a new description leaves out never survives from an earlier one.
#include <cstddef>
#include <string>
#include <string_view>

#include "LogLine.h"
#include "UpdateDescription.h"

namespace steward {

// The description is read into a buffer of this size; a description this long or longer is not read.
inline constexpr std::size_t kDescriptionBufferBytes = 64000;

struct ParseResult {
  bool ok = false;
  UpdateDescription description;
};

ParseResult ParseDescriptionText(std::string_view text, const LogSink& log);

// Reads the file at `path` as the updater does: a file that cannot be opened, or that is too large
// (logged), parses as an empty text; a read error fails.
ParseResult ParseDescriptionFile(const std::string& path, const LogSink& log);

// C library atoi without its undefined overflow: out-of-range values saturate.
std::int32_t AsciiToInt(std::string_view text);

}  // namespace steward
