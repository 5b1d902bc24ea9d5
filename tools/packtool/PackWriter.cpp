#include "PackWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string_view>

#include <gsf/gsf-infile.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>
#include <zlib.h>

#include "ElementStream.h"
#include "FileBytes.h"
#include "PackHeader.h"
#include "RsaSigning.h"

namespace fs = std::filesystem;

namespace packtool {
namespace {

constexpr std::size_t kMaxStreamNameChars = 31;  // a compound-file directory entry holds no more
constexpr std::string_view kTextStreams[] = {"GUID", "RoomName", "ROMForBackup", "Mature"};
constexpr std::string_view kTextStorage = "FurnData";

template <typename T>
struct GObjectUnref {
  void operator()(T* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GOwned = std::unique_ptr<T, GObjectUnref<T>>;

std::vector<fs::path> SortedEntries(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Every regular file below `folder`, with its path relative to it.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder));
  }
  std::sort(files.begin(), files.end());
  return files;
}

void WriteStream(GsfOutfile* parent, const std::string& name, std::span<const std::uint8_t> bytes) {
  GOwned<GsfOutput> child(gsf_outfile_new_child(parent, name.c_str(), FALSE));
  if (!child) throw PackError("cannot add stream '" + name + "' to the compound file");
  if (!bytes.empty() && !gsf_output_write(child.get(), bytes.size(), bytes.data())) {
    throw PackError("cannot write stream '" + name + "'");
  }
  if (!gsf_output_close(child.get())) throw PackError("cannot close stream '" + name + "'");
}

std::string ElementName(const fs::path& relative) {
  std::string name;
  for (const auto& part : relative) {
    if (!name.empty()) name += '\\';
    name += part.string();
  }
  if (name.size() > caravel::kMaxElementNameLength) throw PackError("file name too long for a pack: " + name);
  return name;
}

// The stream's own name inside its storage only appears in the installer's log lines; it is the file
// name when that fits a compound-file entry and is still free, else the next free numbered one. Names
// must differ within a storage, or one entry hides the other.
std::string StreamName(const std::string& elementName, std::size_t& index, std::set<std::string>& used) {
  std::string name = elementName;
  std::replace(name.begin(), name.end(), '\\', '_');
  while (name.size() > kMaxStreamNameChars || used.count(name)) {
    char numbered[16];
    std::snprintf(numbered, sizeof numbered, "E%05zu", index++);
    name = numbered;
  }
  used.insert(name);
  return name;
}

void WriteStorage(GsfOutfile* root, const fs::path& folder) {
  const std::string storageName = folder.filename().string();
  if (storageName.size() > kMaxStreamNameChars) throw PackError("storage name too long: " + storageName);
  GOwned<GsfOutput> storage(gsf_outfile_new_child(root, storageName.c_str(), TRUE));
  if (!storage) throw PackError("cannot add storage '" + storageName + "'");
  std::set<std::string> used;
  std::size_t index = 0;
  for (const fs::path& relative : FilesBelow(folder)) {
    const std::vector<std::uint8_t> content = lhsign::ReadFileBytes((folder / relative).string());
    const std::string elementName = ElementName(relative);
    const std::string streamName = StreamName(elementName, index, used);
    if (storageName == kTextStorage) {
      WriteStream(GSF_OUTFILE(storage.get()), streamName, content);
    } else {
      const std::string element = caravel::EncodeElementStream(elementName, content);
      WriteStream(GSF_OUTFILE(storage.get()), streamName,
                  std::span(reinterpret_cast<const std::uint8_t*>(element.data()), element.size()));
    }
  }
  if (!gsf_output_close(storage.get())) throw PackError("cannot close storage '" + storageName + "'");
}

}  // namespace

std::vector<std::uint8_t> BuildCompoundFile(const std::string& folder) {
  if (!fs::is_directory(folder)) throw PackError(folder + ": not a folder");
  gsf_init();
  GOwned<GsfOutput> memory(gsf_output_memory_new());
  GOwned<GsfOutfile> root(gsf_outfile_msole_new(memory.get()));
  if (!root) throw PackError("cannot start a compound file");
  std::set<std::string> used;  // the root's entry names so far
  std::size_t index = 0;
  for (const fs::path& entry : SortedEntries(folder)) {
    const std::string name = entry.filename().string();
    if (fs::is_directory(entry)) {
      used.insert(name);
      WriteStorage(root.get(), entry);
    } else if (fs::is_regular_file(entry)) {
      const std::vector<std::uint8_t> content = lhsign::ReadFileBytes(entry.string());
      const bool text = std::find(std::begin(kTextStreams), std::end(kTextStreams), name) != std::end(kTextStreams);
      if (text) {
        used.insert(name);
        WriteStream(root.get(), name, content);
      } else {
        const std::string element = caravel::EncodeElementStream(name, content);
        WriteStream(root.get(), StreamName(name, index, used),
                    std::span(reinterpret_cast<const std::uint8_t*>(element.data()), element.size()));
      }
    }
  }
  if (!gsf_output_close(GSF_OUTPUT(root.get()))) throw PackError("cannot finish the compound file");
  const auto* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
  const auto size = static_cast<std::size_t>(gsf_output_size(memory.get()));
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw PackError("zlib compression failed");
  }
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> MakePack(const std::vector<std::uint8_t>& compoundFile, const PackOptions& options) {
  if (options.author.size() > caravel::kMaxAuthorLength) throw PackError("author name longer than 64 bytes");
  if (!caravel::IsSafeAuthorName(options.author)) {
    throw PackError("author name '" + options.author + "' holds characters a file or registry name cannot");
  }
  if (options.authorInfo.size() > caravel::kMaxAuthorInfoLength) {
    throw PackError("author information address longer than 1024 bytes");
  }
  const std::vector<std::uint8_t> body = Compress(compoundFile);
  std::vector<std::uint8_t> signature;
  if (options.signingKey) {
    const lhsign::Signature s = lhsign::SignData(*options.signingKey, body);
    signature.assign(s.begin(), s.end());
  }

  caravel::PackHeader h{};
  std::memcpy(h.magic, caravel::kPackMagic, sizeof h.magic);
  h.signatureOffset = caravel::kPackHeaderBytes;
  h.signatureLength = static_cast<std::uint32_t>(signature.size());
  h.authorOffset = h.signatureOffset + h.signatureLength;
  h.authorLength = static_cast<std::uint32_t>(options.author.size());
  h.authorInfoOffset = h.authorOffset + h.authorLength;
  h.authorInfoLength = static_cast<std::uint32_t>(options.authorInfo.size());
  const std::uint32_t needed = h.authorInfoOffset + h.authorInfoLength;
  h.headerLength = options.headerLength.value_or(needed);
  if (h.headerLength < needed || h.headerLength > caravel::kMaxHeaderLength) {
    throw PackError("header length " + std::to_string(h.headerLength) + " must lie between " +
                    std::to_string(needed) + " and 16000");
  }

  std::vector<std::uint8_t> pack(h.headerLength, 0);
  const auto record = caravel::EncodePackHeader(h);
  std::copy(record.begin(), record.end(), pack.begin());
  std::copy(signature.begin(), signature.end(), pack.begin() + h.signatureOffset);
  std::copy(options.author.begin(), options.author.end(), pack.begin() + h.authorOffset);
  std::copy(options.authorInfo.begin(), options.authorInfo.end(), pack.begin() + h.authorInfoOffset);
  pack.insert(pack.end(), body.begin(), body.end());
  if (pack.size() > caravel::kMaxPackFileBytes) throw PackError("pack larger than 50,000,000 bytes");
  return pack;
}

}  // namespace packtool
