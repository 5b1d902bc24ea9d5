#pragma once
// MD5 (RFC 1321), incremental, for the digest texts of installed files.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace steward {

using Md5Digest = std::array<std::uint8_t, 16>;

class Md5 {
 public:
  Md5();
  void Update(std::span<const std::uint8_t> bytes);
  Md5Digest Finish();

 private:
  void Block(const std::uint8_t* block);
  std::uint32_t state_[4];
  std::uint64_t length_ = 0;
  std::uint8_t pending_[64];
  std::size_t pendingBytes_ = 0;
};

Md5Digest Md5Of(std::span<const std::uint8_t> bytes);

}  // namespace steward
