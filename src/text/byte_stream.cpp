#include "text/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace listora {

size_t MemorySource::ReadSome(std::span<char> out) {
  const size_t count = std::min(out.size(), bytes_.size());
  std::memcpy(out.data(), bytes_.data(), count);
  bytes_.remove_prefix(count);
  return count;
}

void BufferedBytes::Refill() {
  // A read that fails leaves the position as it was, so that reading can go on after it.
  const size_t count = source_.ReadSome(std::span<char>(buffer_.get(), capacity_));
  next_ = 0;
  end_ = count;
  ++fills_;
}

}  // namespace listora
