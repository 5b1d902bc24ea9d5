#include "CommandBlock.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace standin {
namespace {

// Owns a handle duplicated out of the caller's process and the view mapped from it.
class MappedBlock {
 public:
  // `viewBytes` 0 maps the whole block.
  MappedBlock(DWORD processId, HANDLE remote, DWORD viewBytes) {
    HANDLE process = OpenProcess(PROCESS_DUP_HANDLE, FALSE, processId);
    if (!process) return;
    if (DuplicateHandle(process, remote, GetCurrentProcess(), &mapping_, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
      view_ = static_cast<char*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, viewBytes));
    } else {
      mapping_ = nullptr;
    }
    CloseHandle(process);
  }
  MappedBlock(const MappedBlock&) = delete;
  MappedBlock& operator=(const MappedBlock&) = delete;
  ~MappedBlock() {
    if (view_) UnmapViewOfFile(view_);
    if (mapping_) CloseHandle(mapping_);
  }
  char* view() const { return view_; }

 private:
  HANDLE mapping_ = nullptr;
  char* view_ = nullptr;
};

}  // namespace

std::string AnswerCommand(DWORD callerProcessId, HANDLE callerMapping, const Options& options) {
  if (options.commandMode == CommandMode::Ignore) return {};
  const bool wholeBlock =
      options.commandMode == CommandMode::FillBlock || options.commandMode == CommandMode::Measure;
  MappedBlock block(callerProcessId, callerMapping, wholeBlock ? 0 : kCommandViewBytes);
  char* view = block.view();
  if (!view) return {};
  const std::string command(view, std::find(view, view + kCommandViewBytes, '\0'));
  switch (options.commandMode) {
    case CommandMode::Echo:
    case CommandMode::Ignore:
      break;
    case CommandMode::Hang:
      Sleep(options.hangMs);
      break;
    case CommandMode::Clear:
      view[0] = '\0';
      break;
    case CommandMode::Reply: {
      const std::size_t length = std::min<std::size_t>(options.replyText.size(), kCommandViewBytes - 1);
      std::memcpy(view, options.replyText.data(), length);
      view[length] = '\0';
      break;
    }
    case CommandMode::Fill:
      // A misbehaving client: the whole view written, no terminator anywhere.
      std::memset(view, 'x', kCommandViewBytes);
      break;
    case CommandMode::FillBlock: {
      // Worse still: every byte of the block written, far past the caller's view.
      MEMORY_BASIC_INFORMATION region{};
      if (VirtualQuery(view, &region, sizeof region) == sizeof region) std::memset(view, 'x', region.RegionSize);
      break;
    }
    case CommandMode::Measure: {
      // How big a block the caller made: the whole mapping, as whole pages.
      MEMORY_BASIC_INFORMATION region{};
      const std::size_t bytes = VirtualQuery(view, &region, sizeof region) == sizeof region ? region.RegionSize : 0;
      const std::string size = std::to_string(bytes);
      std::memcpy(view, size.c_str(), size.size() + 1);
      break;
    }
  }
  return command;
}

}  // namespace standin
