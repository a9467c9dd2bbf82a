#ifndef LISTORA_HOST_FILE_STREAMS_H_
#define LISTORA_HOST_FILE_STREAMS_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/file_role.h"
#include "host/file_system.h"
#include "text/byte_stream.h"
#include "text/text_lines.h"

namespace listora {

// A file opened for reading by byte position, with its DOS path and its role, so that each
// failure of it names the file: those the host raises carry the path, and so do those that
// its reader finds in what the file holds (ContentFailure). Closed when it goes.
class ByteFileReader {
 public:
  ByteFileReader(FileSystem& fs, std::string_view path, ReadRole role);
  // A file opened already, as `path`.
  ByteFileReader(std::unique_ptr<ReadableFile> file, std::string_view path, ReadRole role)
      : file_(std::move(file)), path_(path), points_(FailurePointsOf(role)) {}

  // Reads up to out.size() bytes at `offset`; returns how many exist there.
  size_t ReadAt(uint64_t offset, std::span<char> out) {
    return file_->ReadAt(offset, out, points_.read);
  }
  uint64_t Length() { return file_->Length(points_.length); }
  // Which version of which file was opened, where the file system can tell.
  std::optional<HostIdentity> Identity() { return file_->Identity(); }
  // `length` bytes at `offset`, the part past the end of the file given as NUL bytes. A
  // negative offset is a bad record number (error 63). Read at the role's read point, or at
  // `point` for a file whose reads are each a statement of their own.
  std::string ReadPadded(int64_t offset, size_t length) {
    return ReadPadded(offset, length, points_.read);
  }
  std::string ReadPadded(int64_t offset, size_t length, FailurePoint point);

  // A failure of what the file holds: `reason` says what is wrong, the file is named by its
  // DOS path.
  Failure ContentFailure(int error_number, FailurePoint point, std::string reason) const {
    return Failure(error_number, point, path_, std::move(reason));
  }
  const ReadPoints& points() const { return points_; }

 private:
  std::unique_ptr<ReadableFile> file_;
  std::string path_;
  ReadPoints points_;
};

// Reads a file front to back as a ByteSource.
class FileSource : public ByteSource {
 public:
  explicit FileSource(ByteFileReader& file) : file_(file) {}
  size_t ReadSome(std::span<char> out) override;

 private:
  ByteFileReader& file_;
  uint64_t offset_ = 0;
};

// Writes to an open file as a ByteSink.
class FileSink : public ByteSink {
 public:
  FileSink(WritableFile& file, FailurePoint write_point) : file_(file), point_(write_point) {}
  void WriteBytes(std::string_view bytes) override { file_.Write(bytes, point_); }

 private:
  WritableFile& file_;
  FailurePoint point_;
};

// A text file opened for reading line by line, named by the failures of it as a
// ByteFileReader is.
class TextFileReader {
 public:
  TextFileReader(FileSystem& fs, std::string_view path, ReadRole role)
      : file_(fs, path, role), source_(file_), lines_(source_) {}

  bool HasLine() { return lines_.HasLine(); }
  // The next line; a file with no line left is too short (error 62).
  std::string ReadLine();
  TextLineReader& lines() { return lines_; }
  // A failure of what the lines read hold, found at the role's read point.
  Failure ContentFailure(int error_number, std::string reason) const {
    return file_.ContentFailure(error_number, file_.points().read, std::move(reason));
  }

 private:
  ByteFileReader file_;
  FileSource source_;
  TextLineReader lines_;
};

// A text file opened for writing line by line. Close() writes out what is buffered and
// closes the file, so that a full disk is reported whenever it shows; a writer that goes
// without Close() (a run being stopped) keeps what it can and reports nothing more.
class TextFileWriter {
 public:
  TextFileWriter(FileSystem& fs, std::string_view path, WriteMode mode, WriteRole role)
      : points_(FailurePointsOf(role)),
        file_(fs.OpenForWriting(path, mode, points_.open)),
        sink_(*file_, points_.write),
        lines_(sink_) {}

  TextLineWriter& lines() { return lines_; }
  void Write(std::string_view text) { lines_.Write(text); }
  void WriteLine(std::string_view text = {}) { lines_.WriteLine(text); }
  void PadToColumn(size_t column) { lines_.PadToColumn(column); }
  void Close() {
    lines_.Flush();
    file_->Close(points_.close);
  }

 private:
  WritePoints points_;
  std::unique_ptr<WritableFile> file_;
  FileSink sink_;
  TextLineWriter lines_;  // declared after the file: flushed before the file goes
};

// Reads `length` bytes at `offset`, the part past the end of the file given as NUL bytes.
std::string ReadPadded(ReadableFile& file, uint64_t offset, size_t length, FailurePoint point);

}  // namespace listora

#endif  // LISTORA_HOST_FILE_STREAMS_H_
