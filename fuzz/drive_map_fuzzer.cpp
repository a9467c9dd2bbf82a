// Parses arbitrary "listora.drv" texts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/drive_map.h"

// The parsed map is dropped unchecked, so an input fails by crashing, hanging or throwing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::ParseDriveMap(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
