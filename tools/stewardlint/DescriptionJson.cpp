#include "DescriptionJson.h"

#include <cstdio>

namespace stewardlint {
namespace {

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Field(const char* name, const std::string& jsonValue) { return std::string("\"") + name + "\": " + jsonValue; }

template <typename T, typename F>
std::string List(const std::vector<T>& items, F write, const char* indent) {
  if (items.empty()) return "[]";
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n" : "\n") + std::string(indent) + "  " + write(items[i]);
  return out + "\n" + indent + "]";
}

}  // namespace

std::string ToJson(const steward::UpdateDescription& d) {
  auto patch = [](const steward::PatchEntry& p) {
    std::string files = "[";
    for (std::size_t i = 0; i < p.fileNames.size(); ++i)
      files += (i ? ", " : "") + std::string("{") + Field("name", Quoted(p.fileNames[i])) + ", " +
               Field("digest", Quoted(p.digests[i])) + "}";
    files += "]";
    return "{" + Field("files", files) + ", " + Field("patchFile", Quoted(p.patchFile)) + ", " +
           Field("patchSize", std::to_string(p.patchSize)) + "}";
  };
  auto data = [](const steward::DataEntry& e) {
    return "{" + Field("name", Quoted(e.name)) + ", " + Field("inInstallFolder", e.inInstallFolder ? "true" : "false") +
           ", " + Field("archivePath", Quoted(e.archivePath)) + ", " + Field("size", std::to_string(e.size)) + "}";
  };
  auto del = [](const steward::DeleteEntry& e) {
    return "{" + Field("name", Quoted(e.name)) + ", " + Field("digest", Quoted(e.digest)) + "}";
  };
  std::string out = "{\n";
  out += "  " + Field("ignore", d.ignore ? "true" : "false") + ",\n";
  out += "  " + Field("installText", Quoted(d.installText)) + ",\n";
  out += "  " + Field("startCommand", Quoted(d.startCommand)) + ",\n";
  out += "  " + Field("newLevel", std::to_string(d.newLevel)) + ",\n";
  out += "  " + Field("freshFile", Quoted(d.freshFile)) + ",\n";
  out += "  " + Field("freshSize", std::to_string(d.freshSize)) + ",\n";
  out += "  " + Field("patches", List(d.patches, patch, "  ")) + ",\n";
  out += "  " + Field("dataEntries", List(d.dataEntries, data, "  ")) + ",\n";
  out += "  " + Field("deleteEntries", List(d.deleteEntries, del, "  ")) + "\n";
  return out + "}\n";
}

}  // namespace stewardlint
