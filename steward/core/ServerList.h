#pragma once
// The update servers to try, in order: every line of "SERVERS.DAT", then the built-in default entry.
#include <string>
#include <string_view>
#include <vector>

namespace steward {

// Entries are host + path prefix without the scheme, e.g. "updates.example.net/updates".
std::string DefaultServerEntry();

// One entry per line of the file's text (empty lines included), trailing spaces, CR and LF removed,
// leading white space kept.
std::vector<std::string> ServerEntriesFromText(std::string_view text);

}  // namespace steward
