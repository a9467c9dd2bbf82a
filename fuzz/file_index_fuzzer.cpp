// Looks names up in an arbitrary index image: header values, ranges and path records may all
// point anywhere.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/failure.h"
#include "pcboard/file_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 16;
  const std::string_view name = bytes.substr(0, std::min(split, bytes.size()));
  const std::string_view image = bytes.substr(name.size());
  const listora::IndexHeader header = listora::ParseIndexHeader(image);
  const listora::FileIndex index(
      header, std::string(image.substr(0, listora::FileIndex::ReachableBytes(header))));
  try {
    index.LookupFileLocation(name);
  } catch (const listora::Failure&) {
    // A path record without an end is reported by the run; nothing else may escape.
  }
  return 0;
}
