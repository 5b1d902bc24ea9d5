// lhsign: makes the signing key pair, signs data for the client link and checks such signatures.
// Exit status: 0 done (or verified), 1 not verified, 2 usage, file or key error.
#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FileBytes.h"
#include "RsaSigning.h"
#include "SignatureText.h"

namespace {

constexpr int kOk = 0;
constexpr int kNotVerified = 1;
constexpr int kTrouble = 2;

constexpr const char* kUsage =
    "Usage: lhsign COMMAND ARGUMENTS\n"
    "Makes and checks the detached signatures the client link verifies\n"
    "(512-bit RSA, exponent 65537, MD5, PKCS #1 v1.5).\n"
    "\n"
    "Commands:\n"
    "  keygen PUBLIC_BLOB_OUT PRIVATE_PEM_OUT\n"
    "      Make a key pair: the 84-byte public key blob the deliverables embed,\n"
    "      and the private key as unencrypted PKCS #8 PEM (created mode 0600).\n"
    "  sign PRIVATE_PEM DATA_FILE SIG_OUT\n"
    "      Write the 64-byte signature of DATA_FILE, least significant byte first.\n"
    "  sign-text PRIVATE_PEM DATA_FILE TEXT_OUT\n"
    "      Write the same signature in its printable text form (no newline).\n"
    "  verify PUBLIC_BLOB DATA_FILE SIG_FILE\n"
    "      Print \"verified\" (exit 0) or \"not verified\" (exit 1).\n"
    "  --help\n"
    "      Show this text.\n"
    "\n"
    "Outputs are replaced whole or not at all.\n"
    "Exit status: 0 success, 1 not verified, 2 usage, file or key error.\n";

struct Command {
  std::string_view name;
  std::size_t argumentCount;
  int (*run)(const std::vector<std::string>& args);
};

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

lhsign::Signature SignFile(const std::string& keyPath, const std::string& dataPath) {
  const lhsign::PrivateKey key = lhsign::LoadPrivateKeyFile(keyPath);
  return lhsign::SignData(*key, lhsign::ReadFileBytes(dataPath));
}

int Keygen(const std::vector<std::string>& args) {
  const std::string& blobPath = args[0];
  const std::string& keyPath = args[1];
  if (blobPath == keyPath) throw lhsign::FileError("the public blob and the private key need two different files");
  const lhsign::PrivateKey key = lhsign::GenerateSigningKey();
  const clientlink::PublicKeyBytes blob = lhsign::PublicBlobOf(*key);
  const std::string pem = lhsign::PrivateKeyToPem(*key);
  // Both staged before either lands, so a failure cannot leave a blob without its private key.
  lhsign::StagedFile keyFile(keyPath, AsBytes(pem), 0600);
  lhsign::StagedFile blobFile(blobPath, blob, 0666);
  keyFile.Commit();
  blobFile.Commit();
  return kOk;
}

int Sign(const std::vector<std::string>& args) {
  lhsign::WriteFileAtomically(args[2], SignFile(args[0], args[1]));
  return kOk;
}

int SignText(const std::vector<std::string>& args) {
  lhsign::WriteFileAtomically(args[2], AsBytes(clientlink::EncodeSignatureText(SignFile(args[0], args[1]))));
  return kOk;
}

int Verify(const std::vector<std::string>& args) {
  const std::vector<std::uint8_t> blob = lhsign::ReadFileBytes(args[0]);
  if (!clientlink::ParsePublicKeyBlob(blob)) {
    throw lhsign::SigningError(args[0] + ": not an 84-byte public key blob of a 512-bit RSA signature key");
  }
  const std::vector<std::uint8_t> data = lhsign::ReadFileBytes(args[1]);
  const std::vector<std::uint8_t> signature = lhsign::ReadFileBytes(args[2]);
  const bool verified = lhsign::VerifyData(blob, data, signature);
  std::puts(verified ? "verified" : "not verified");
  return verified ? kOk : kNotVerified;
}

constexpr Command kCommands[] = {
    {"keygen", 2, Keygen},
    {"sign", 3, Sign},
    {"sign-text", 3, SignText},
    {"verify", 3, Verify},
};

int UsageError(const std::string& message) {
  std::fprintf(stderr, "lhsign: %s\nRun 'lhsign --help' for usage.\n", message.c_str());
  return kTrouble;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (words.empty()) return UsageError("no command given");
  if (words[0] == "--help" || words[0] == "-h") {
    std::fputs(kUsage, stdout);
    return kOk;
  }
  for (const Command& command : kCommands) {
    if (words[0] != command.name) continue;
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (args.size() != command.argumentCount) {
      return UsageError(std::string(command.name) + " takes " + std::to_string(command.argumentCount) +
                        " arguments, not " + std::to_string(args.size()));
    }
    try {
      return command.run(args);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "lhsign %s: %s\n", words[0].c_str(), e.what());
      return kTrouble;
    }
  }
  return UsageError("unknown command '" + words[0] + "'");
}
