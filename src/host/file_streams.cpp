/*
 * Reads an open file by position, either onward from a remembered offset or as one block of fixed
 * length.
 */
#include "host/file_streams.h"

#include "base/failure.h"

namespace listora {

size_t FileSource::ReadSome(std::span<char> out) {
  const size_t count = file_.ReadAt(offset_, out, point_);
  offset_ += count;
  return count;
}

std::string ReadPadded(ReadableFile& file, int64_t offset, size_t length, FailurePoint point) {
  if (offset < 0) {
    throw Failure(kBadRecordNumber, point, {},
                  "a read at byte " + std::to_string(offset) + " would start before the file");
  }
  std::string bytes(length, '\0');
  size_t filled = 0;
  while (filled < length) {
    const size_t count =
        file.ReadAt(static_cast<uint64_t>(offset) + filled,
                    std::span<char>(bytes.data() + filled, length - filled), point);
    // Zero bytes means the end of the file: with 5 of 8 bytes there, the last 3 stay NUL.
    if (count == 0) break;
    filled += count;
  }
  return bytes;
}

}  // namespace listora
