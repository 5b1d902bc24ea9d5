// stewardlint: checks an update description the way the updater reads it, and writes the digest texts
// that PATCH and DELETE lines name.
#include <cstdio>
#include <cstring>
#include <string>

#include "DescriptionJson.h"
#include "DescriptionParser.h"
#include "FileDigest.h"

namespace {

constexpr char kUsage[] =
    "usage: stewardlint check DESCRIPTION\n"
    "         Parses the file as the updater does. On success writes the description as JSON to\n"
    "         standard output. Writes what the updater would log (syntax error reports, size\n"
    "         limit) to standard error, byte for byte, and then exits with 1.\n"
    "       stewardlint digest FILE...\n"
    "         Writes each file's digest text and name, one line each.\n"
    "Exit codes: 0 clean, 1 the description fails or the updater would log a problem,\n"
    "            2 usage or file errors.\n";

int Check(const char* path) {
  if (std::FILE* f = std::fopen(path, "rb")) {
    std::fclose(f);
  } else {
    std::fprintf(stderr, "stewardlint: cannot open %s\n", path);
    return 2;
  }
  bool logged = false;
  const steward::ParseResult r = steward::ParseDescriptionFile(path, [&](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    logged = true;
  });
  if (r.ok) std::fputs(stewardlint::ToJson(r.description).c_str(), stdout);
  return r.ok && !logged ? 0 : 1;
}

int Digest(int count, char** paths) {
  int status = 0;
  for (int i = 0; i < count; ++i) {
    if (auto text = steward::DigestTextOfFile(paths[i])) {
      std::printf("%s  %s\n", text->c_str(), paths[i]);
    } else {
      std::fprintf(stderr, "stewardlint: cannot read %s\n", paths[i]);
      status = 2;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "digest") == 0) return Digest(argc - 2, argv + 2);
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::fputs(kUsage, stderr);
  return 2;
}
