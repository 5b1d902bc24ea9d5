#include "PackReader.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <span>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>
#include <zlib.h>

#include "ElementStream.h"
#include "PackWriter.h"

namespace packtool {
namespace {

struct GObjectUnref {
  void operator()(void* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GOwned = std::unique_ptr<T, GObjectUnref>;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::uint8_t> ReadAll(GsfInput* input) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(gsf_input_size(input)));
  if (!bytes.empty() && !gsf_input_read(input, bytes.size(), bytes.data())) {
    throw PackError(std::string("cannot read stream '") + gsf_input_name(input) + "'");
  }
  return bytes;
}

void ListLevel(GsfInfile* parent, int depth, bool elements, std::vector<TreeEntry>& out) {
  const int count = gsf_infile_num_children(parent);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.emplace_back(gsf_infile_name_by_index(parent, i));
  std::sort(names.begin(), names.end(), CompoundOrderLess);
  for (const std::string& name : names) {
    GOwned<GsfInput> child(gsf_infile_child_by_name(parent, name.c_str()));
    if (!child) throw PackError("cannot open '" + name + "'");
    const bool storage = GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0;
    TreeEntry entry{depth, name, storage, storage ? 0 : static_cast<std::uint64_t>(gsf_input_size(child.get())), {}};
    const bool textStream = depth == 0 ? (name == "GUID" || name == "RoomName" || name == "ROMForBackup" ||
                                          name == "Mature")
                                       : !elements;
    if (!storage && !textStream) {
      const std::vector<std::uint8_t> bytes = ReadAll(child.get());
      if (const auto header = caravel::ReadElementHeader(bytes)) entry.elementName = header->name;
    }
    out.push_back(entry);
    if (storage) ListLevel(GSF_INFILE(child.get()), depth + 1, name != "FurnData", out);
  }
}

}  // namespace

bool CompoundOrderLess(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return Upper(a) < Upper(b);
}

PackContents ReadPack(const std::vector<std::uint8_t>& file) {
  if (file.size() < caravel::kPackHeaderBytes) throw PackError("shorter than the 40-byte pack header");
  const caravel::PackHeader header = caravel::DecodePackHeader(std::span(file).first<caravel::kPackHeaderBytes>());
  if (!caravel::IsPackHeaderSound(header)) throw PackError("not a pack header (magic, limits or field places)");
  const auto fields = caravel::ReadHeaderFields(file);
  if (!fields) throw PackError("the file ends inside the header block, or the author name is not usable");
  PackContents pack{header, fields->author, fields->authorInfo,
                    std::vector<std::uint8_t>(fields->signature.begin(), fields->signature.end()),
                    std::vector<std::uint8_t>(file.begin() + header.headerLength, file.end())};
  return pack;
}

std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& body) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw PackError("zlib initialisation failed");
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[65536];
  z.next_in = const_cast<Bytef*>(body.data());
  z.avail_in = static_cast<uInt>(body.size());
  int result = Z_OK;
  while (result == Z_OK) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    result = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    if (result == Z_OK && z.avail_in == 0 && z.avail_out != 0) result = Z_BUF_ERROR;
  }
  inflateEnd(&z);
  if (result != Z_STREAM_END) throw PackError("the body is not a complete zlib stream");
  return out;
}

std::vector<TreeEntry> ListTree(const std::vector<std::uint8_t>& compoundFile) {
  gsf_init();
  GOwned<GsfInput> input(gsf_input_memory_new(compoundFile.data(), static_cast<gsf_off_t>(compoundFile.size()), FALSE));
  GError* error = nullptr;
  GOwned<GsfInfile> root(gsf_infile_msole_new(input.get(), &error));
  if (!root) {
    const std::string reason = error ? error->message : "unknown reason";
    if (error) g_error_free(error);
    throw PackError("the body is not a compound file: " + reason);
  }
  std::vector<TreeEntry> entries;
  ListLevel(root.get(), 0, true, entries);
  return entries;
}

}  // namespace packtool
