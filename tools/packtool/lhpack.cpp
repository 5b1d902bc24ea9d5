// lhpack: builds content packs from folder trees and shows what a pack holds.
// Exit status: 0 done (or verified), 1 signature not verified, 2 usage, file, key or pack error.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "PackReader.h"
#include "PackWriter.h"
#include "RsaSigning.h"

namespace {

constexpr int kOk = 0;
constexpr int kNotVerified = 1;
constexpr int kTrouble = 2;

constexpr const char* kUsage =
    "Usage: lhpack build [OPTIONS] FOLDER PACK_OUT\n"
    "       lhpack inspect [--key PUBLIC_BLOB] PACK\n"
    "\n"
    "build: makes a pack (*.VPZ) from a folder tree. Folders at the top become storages\n"
    "(Rom, Textures, Jpg, HTML, ActorFiles, FurnData, ...); their files become element\n"
    "streams named after the file, deeper folders a backslash directory part of that name.\n"
    "Top files GUID, RoomName, ROMForBackup and Mature and the files in FurnData are\n"
    "stored as plain text; other top files (RoomBackup) become element streams.\n"
    "  --author NAME        author name (at most 64 bytes)\n"
    "  --info ADDRESS       author information address (at most 1024 bytes)\n"
    "  --key PRIVATE_PEM    sign the body with this key (lhsign keygen); unsigned without\n"
    "  --header-length N    pad the header block to N bytes (at most 16000)\n"
    "\n"
    "inspect: prints the header fields, the signature check against PUBLIC_BLOB when\n"
    "given, and the storage tree in the order the installer walks it.\n"
    "\n"
    "Exit status: 0 success, 1 signature not verified, 2 usage, file, key or pack error.\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "lhpack: %s\nRun 'lhpack --help' for usage.\n", message.c_str());
  return kTrouble;
}

struct Arguments {
  std::vector<std::string> positional;
  std::optional<std::string> author, info, key;
  std::optional<std::uint32_t> headerLength;
};

std::optional<Arguments> Parse(const std::vector<std::string>& words, std::string& error) {
  Arguments a;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= words.size()) return std::nullopt;
      return words[++i];
    };
    std::optional<std::string>* target = w == "--author" ? &a.author : w == "--info" ? &a.info
                                       : w == "--key" ? &a.key : nullptr;
    if (target) {
      *target = value();
      if (!*target) return error = w + " needs a value", std::nullopt;
    } else if (w == "--header-length") {
      const auto text = value();
      if (!text || text->empty() || text->find_first_not_of("0123456789") != std::string::npos || text->size() > 6) {
        return error = "--header-length needs a number", std::nullopt;
      }
      a.headerLength = static_cast<std::uint32_t>(std::stoul(*text));
    } else if (w.rfind("--", 0) == 0) {
      return error = "unknown option " + w, std::nullopt;
    } else {
      a.positional.push_back(w);
    }
  }
  return a;
}

int Build(const Arguments& a) {
  if (a.positional.size() != 2) return UsageError("build takes FOLDER and PACK_OUT");
  const lhsign::PrivateKey key = a.key ? lhsign::LoadPrivateKeyFile(*a.key) : nullptr;
  const packtool::PackOptions options{a.author.value_or(""), a.info.value_or(""), key.get(), a.headerLength};
  const auto pack = packtool::MakePack(packtool::BuildCompoundFile(a.positional[0]), options);
  lhsign::WriteFileAtomically(a.positional[1], pack);
  return kOk;
}

int Inspect(const Arguments& a) {
  if (a.positional.size() != 1 || a.author || a.info || a.headerLength) {
    return UsageError("inspect takes PACK and optionally --key PUBLIC_BLOB");
  }
  const packtool::PackContents pack = packtool::ReadPack(lhsign::ReadFileBytes(a.positional[0]));
  const auto& h = pack.header;
  std::printf("header length: %u\n", h.headerLength);
  std::printf("signature: offset %u, length %u\n", h.signatureOffset, h.signatureLength);
  std::printf("author: offset %u, length %u, '%s'\n", h.authorOffset, h.authorLength, pack.author.c_str());
  std::printf("author info: offset %u, length %u, '%s'\n", h.authorInfoOffset, h.authorInfoLength,
              pack.authorInfo.c_str());
  std::printf("body: %zu bytes\n", pack.body.size());
  int status = kOk;
  if (a.key) {
    const bool verified = !pack.signature.empty() &&
                          lhsign::VerifyData(lhsign::ReadFileBytes(*a.key), pack.body, pack.signature);
    std::printf("signature check: %s\n", pack.signature.empty() ? "unsigned" : verified ? "verified" : "not verified");
    if (!verified) status = kNotVerified;
  }
  const auto compound = packtool::Inflate(pack.body);
  std::printf("compound file: %zu bytes\n", compound.size());
  for (const packtool::TreeEntry& e : packtool::ListTree(compound)) {
    const std::string indent(2 * (e.depth + 1), ' ');
    if (e.storage) {
      std::printf("%s%s/\n", indent.c_str(), e.name.c_str());
    } else if (e.elementName) {
      std::printf("%s%s -> '%s' (%llu bytes)\n", indent.c_str(), e.name.c_str(), e.elementName->c_str(),
                  static_cast<unsigned long long>(e.bytes));
    } else {
      std::printf("%s%s (%llu bytes)\n", indent.c_str(), e.name.c_str(), static_cast<unsigned long long>(e.bytes));
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (words.empty()) return UsageError("no command given");
  if (words[0] == "--help" || words[0] == "-h") {
    std::fputs(kUsage, stdout);
    return kOk;
  }
  if (words[0] != "build" && words[0] != "inspect") return UsageError("unknown command '" + words[0] + "'");
  std::string error;
  const auto arguments = Parse(std::vector<std::string>(words.begin() + 1, words.end()), error);
  if (!arguments) return UsageError(error);
  try {
    return words[0] == "build" ? Build(*arguments) : Inspect(*arguments);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lhpack %s: %s\n", words[0].c_str(), e.what());
    return kTrouble;
  }
}
