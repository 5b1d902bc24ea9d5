#pragma once
// What an update description asks for (the parse result; all strings are owned copies).
#include <cstdint>
#include <string>
#include <vector>

namespace steward {

struct PatchEntry {
  std::vector<std::string> fileNames;  // relative to the installation folder
  std::vector<std::string> digests;    // digest texts, one per file name
  std::string patchFile;               // path on the server
  std::int32_t patchSize = 0;
};

struct DataEntry {
  bool inInstallFolder = true;  // false for a "{...}" marker name kept in the cache folder
  std::string name;
  std::string archivePath;
  std::int32_t size = 0;
};

struct DeleteEntry {
  std::string name;
  std::string digest;
};

struct UpdateDescription {
  bool ignore = false;
  std::string installText;
  std::string startCommand;
  std::int32_t newLevel = 0;
  std::string freshFile;
  std::int32_t freshSize = 0;
  std::vector<PatchEntry> patches;
  std::vector<DataEntry> dataEntries;
  std::vector<DeleteEntry> deleteEntries;
};

}  // namespace steward
