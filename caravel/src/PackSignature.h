#pragma once
// The check of a pack's signature with its author's public key: MD5 of the body, RSA through CryptoAPI
// in a key container named after the author.
#include "PackRun.h"

namespace caravel {

// Finds (or fetches) the author's key and verifies the body of `packPath` against the signature in the
// header block. False on any failure on the way; logs the download and a failed verification.
bool VerifyPackSignature(const PackRun& run, const char* packPath);

}  // namespace caravel
