#include "host/file_streams.h"

namespace listora {

ByteFileReader::ByteFileReader(FileSystem& fs, std::string_view path, ReadRole role)
    : ByteFileReader(fs.OpenForReading(path, FailurePointsOf(role).open), path, role) {}

std::string ByteFileReader::ReadPadded(int64_t offset, size_t length, FailurePoint point) {
  if (offset < 0) {
    throw ContentFailure(
        kBadRecordNumber, point,
        "a read at byte " + std::to_string(offset) + " would start before the file");
  }
  return listora::ReadPadded(*file_, static_cast<uint64_t>(offset), length, point);
}

size_t FileSource::ReadSome(std::span<char> out) {
  const size_t count = file_.ReadAt(offset_, out);
  offset_ += count;
  return count;
}

std::string TextFileReader::ReadLine() {
  if (!lines_.HasLine()) throw ContentFailure(kInputPastEnd, "no line is left to read");
  return lines_.ReadLine();
}

std::string ReadPadded(ReadableFile& file, uint64_t offset, size_t length, FailurePoint point) {
  std::string bytes(length, '\0');
  size_t filled = 0;
  while (filled < length) {
    const size_t count = file.ReadAt(
        offset + filled, std::span<char>(bytes.data() + filled, length - filled), point);
    if (count == 0) break;
    filled += count;
  }
  return bytes;
}

}  // namespace listora
