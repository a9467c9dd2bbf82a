#ifndef LISTORA_HOST_FILE_STREAMS_H_
#define LISTORA_HOST_FILE_STREAMS_H_

#include <cstdint>
#include <memory>
#include <string>

#include "host/file_system.h"
#include "text/byte_stream.h"
#include "text/text_lines.h"

namespace listora {

// Reads an open file front to back as a ByteSource.
class FileSource : public ByteSource {
 public:
  FileSource(ReadableFile& file, FailurePoint read_point) : file_(file), point_(read_point) {}
  size_t ReadSome(std::span<char> out) override;

 private:
  ReadableFile& file_;
  FailurePoint point_;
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

// A text file opened for reading line by line.
class TextFileReader {
 public:
  TextFileReader(FileSystem& fs, std::string_view path, FailurePoint open_point,
                 FailurePoint read_point)
      : file_(fs.OpenForReading(path, open_point)),
        source_(*file_, read_point),
        lines_(source_),
        read_point_(read_point) {}

  bool HasLine() { return lines_.HasLine(); }
  std::string ReadLine() { return lines_.ReadLine(read_point_); }
  TextLineReader& lines() { return lines_; }

 private:
  std::unique_ptr<ReadableFile> file_;
  FileSource source_;
  TextLineReader lines_;
  FailurePoint read_point_;
};

// A text file opened for writing line by line. Close() writes out what is buffered and
// closes the file, so that a full disk is reported whenever it shows; a writer that goes
// without Close() (a run being stopped) keeps what it can and reports nothing more.
class TextFileWriter {
 public:
  TextFileWriter(FileSystem& fs, std::string_view path, WriteMode mode, FailurePoint open_point,
                 FailurePoint write_point, FailurePoint close_point)
      : file_(fs.OpenForWriting(path, mode, open_point)),
        sink_(*file_, write_point),
        lines_(sink_),
        close_point_(close_point) {}

  TextLineWriter& lines() { return lines_; }
  void Write(std::string_view text) { lines_.Write(text); }
  void WriteLine(std::string_view text = {}) { lines_.WriteLine(text); }
  void PadToColumn(size_t column) { lines_.PadToColumn(column); }
  void Close() {
    lines_.Flush();
    file_->Close(close_point_);
  }

 private:
  std::unique_ptr<WritableFile> file_;
  FileSink sink_;
  TextLineWriter lines_;  // declared after the file: flushed before the file goes
  FailurePoint close_point_;
};

// Reads `length` bytes at `offset`, the part past the end of the file given as NUL bytes.
// A negative offset is a bad record number (error 63).
std::string ReadPadded(ReadableFile& file, int64_t offset, size_t length, FailurePoint point);

}  // namespace listora

#endif  // LISTORA_HOST_FILE_STREAMS_H_
