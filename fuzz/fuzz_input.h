#ifndef LISTORA_FUZZ_FUZZ_INPUT_H_
#define LISTORA_FUZZ_FUZZ_INPUT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace listora::fuzz {

// The bytes of one fuzz input, cut into the fields a target needs by one rule shared by every
// target, so that seeds are easy to write by hand or by script:
//   Byte()  the next byte, 0 once the input is used up;
//   Field() a length in two bytes, low byte first, then that many bytes (fewer at the end);
//   Rest()  every byte not taken yet.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}

  bool AtEnd() const { return bytes_.empty(); }

  uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const auto byte = static_cast<uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return byte;
  }

  std::string_view Field() {
    const size_t low = Byte();
    const size_t length = std::min(low + 256 * Byte(), bytes_.size());
    const std::string_view field = bytes_.substr(0, length);
    bytes_.remove_prefix(length);
    return field;
  }

  std::string_view Rest() {
    const std::string_view rest = bytes_;
    bytes_ = {};
    return rest;
  }

 private:
  std::string_view bytes_;
};

// Stops the fuzzer with a crash report when a rule that every correct reader keeps is broken.
inline void Require(bool kept, const char* rule) {
  if (kept) return;
  std::fprintf(stderr, "broken rule: %s\n", rule);
  std::abort();
}

}  // namespace listora::fuzz

#endif  // LISTORA_FUZZ_FUZZ_INPUT_H_
