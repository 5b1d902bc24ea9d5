#include "VertexRing.h"

namespace lantern {

std::optional<RingRange> VertexRing::Plan(std::uint32_t n) const {
  // A lock of 0 bytes would lock the whole buffer.
  if (n == 0 || n > capacity_) return std::nullopt;
  // Compared as a subtraction, so that a huge position + n cannot wrap round.
  if (restart_ || n >= capacity_ - position_) return RingRange{0, n, kRingRestartLock};
  return RingRange{position_, n, kRingAppendLock};
}

void VertexRing::Commit(const RingRange& range) {
  position_ = range.start + range.count;
  restart_ = false;
}

}  // namespace lantern
