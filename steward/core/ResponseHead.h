#pragma once
// Reading the head of an HTTP answer from peeked bytes: each step takes one line through its CR LF, or
// every peeked byte when no CR LF is among them (a long line is read in pieces). The head ends at an
// empty line; the continuation piece of a long line never counts as one.
#include <cstddef>
#include <string_view>

namespace steward {

inline constexpr std::size_t kHeadPeekBytes = 511;

struct HeadStep {
  std::size_t take = 0;  // bytes to remove from the connection
  bool endOfHead = false;
};

class ResponseHeadScanner {
 public:
  HeadStep Next(std::string_view peeked);

 private:
  std::size_t lineBytes_ = 0;  // bytes of the current line taken in earlier pieces
  bool pendingCr_ = false;     // the previous piece ended with CR
};

}  // namespace steward
