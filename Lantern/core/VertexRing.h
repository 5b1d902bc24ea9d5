// Fill position of a dynamic vertex buffer used as a ring: where the next n vertices go and how the
// range is locked. Restarting from 0 discards the old contents, so the driver can hand out fresh
// memory; appending promises not to touch vertices already queued for drawing.
#pragma once

#include <cstdint>
#include <optional>

namespace lantern {

// Direct3D 8 lock flags, spelled out so that this stays free of the platform headers.
constexpr std::uint32_t kLockNoSysLock = 0x0800;
constexpr std::uint32_t kLockNoOverwrite = 0x1000;
constexpr std::uint32_t kLockDiscard = 0x2000;
constexpr std::uint32_t kRingRestartLock = kLockDiscard | kLockNoSysLock;      // 0x2800
constexpr std::uint32_t kRingAppendLock = kLockNoOverwrite | kLockNoSysLock;  // 0x1800

struct RingRange {
  std::uint32_t start;  // first vertex of the range
  std::uint32_t count;
  std::uint32_t lockFlags;
};

class VertexRing {
 public:
  explicit VertexRing(std::uint32_t capacity = 0) : capacity_(capacity) {}

  // The range for n vertices, or none when n is 0 or more than the buffer holds. Nothing changes
  // until the range is committed, so a failed lock leaves the ring as it was.
  std::optional<RingRange> Plan(std::uint32_t n) const;
  void Commit(const RingRange& range);

  // Every cleared frame starts the buffer again from its beginning.
  void MarkRestart() { restart_ = true; }

  std::uint32_t Capacity() const { return capacity_; }
  std::uint32_t Position() const { return position_; }

 private:
  std::uint32_t capacity_;
  std::uint32_t position_ = 0;
  bool restart_ = true;  // a new buffer holds nothing worth keeping
};

}  // namespace lantern
