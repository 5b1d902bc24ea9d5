#include "ResponseHead.h"

namespace steward {

HeadStep ResponseHeadScanner::Next(std::string_view peeked) {
  std::size_t lineEnd = std::string_view::npos;
  if (pendingCr_ && !peeked.empty() && peeked[0] == '\n') {
    lineEnd = 1;
  } else {
    const std::size_t crlf = peeked.find("\r\n");
    if (crlf != std::string_view::npos) lineEnd = crlf + 2;
  }
  if (lineEnd == std::string_view::npos) {
    lineBytes_ += peeked.size();
    pendingCr_ = !peeked.empty() && peeked.back() == '\r';
    return {peeked.size(), false};
  }
  const bool empty = lineBytes_ + lineEnd <= 2;
  lineBytes_ = 0;
  pendingCr_ = false;
  return {lineEnd, empty};
}

}  // namespace steward
