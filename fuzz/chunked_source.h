#ifndef LISTORA_FUZZ_CHUNKED_SOURCE_H_
#define LISTORA_FUZZ_CHUNKED_SOURCE_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "text/byte_stream.h"

namespace listora::fuzz {

// Bytes in memory handed out at most `chunk` at a time, as a pipe or a slow disk may give
// them, so that a reader meets the end of its buffer at every possible place in a line.
class ChunkedSource : public ByteSource {
 public:
  ChunkedSource(std::string_view bytes, size_t chunk) : bytes_(bytes), chunk_(chunk) {}

  size_t ReadSome(std::span<char> out) override {
    const size_t count = std::min({out.size(), bytes_.size(), chunk_});
    std::memcpy(out.data(), bytes_.data(), count);
    bytes_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view bytes_;
  size_t chunk_;
};

}  // namespace listora::fuzz

#endif  // LISTORA_FUZZ_CHUNKED_SOURCE_H_
