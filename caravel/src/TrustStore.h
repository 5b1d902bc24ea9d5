#pragma once
// Authors the user chose to trust on this host: one 64-byte token per author under "TrustedAuthors",
// made with the host key "HostID" (or its built-in default).
#include <string>

namespace caravel {

bool IsTrustedAuthor(const std::string& author);
void MakeTrustedAuthor(const std::string& author);

}  // namespace caravel
