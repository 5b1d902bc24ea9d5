#pragma once
// Authors' public keys, cached under the shared documents folder and fetched from the key server once.
#include <string>

namespace caravel {

// "<shared documents>\vexel\PublicKeys\", created when missing. When the shell cannot name the shared
// documents folder, the base is "C:\Programme" (German) or "C:\Program Files".
std::string KeyDirectory(bool german);

// Fetches `address` into `keyPath`: a forced reload, binary, read in 512-byte pieces. "OK" when the key
// was stored, else what went wrong. Only a success status with a public-key blob as the body is stored,
// and the key file appears whole or not at all.
std::string DownloadKey(const std::string& address, const std::string& keyPath);

}  // namespace caravel
