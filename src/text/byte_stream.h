#ifndef LISTORA_TEXT_BYTE_STREAM_H_
#define LISTORA_TEXT_BYTE_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace listora {

// A sequential source of bytes: files, or memory in tests and benchmarks.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills the front of `out`; returns how many bytes were given, 0 once the source is dry.
  virtual size_t ReadSome(std::span<char> out) = 0;
};

// A sequential sink of bytes.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void WriteBytes(std::string_view bytes) = 0;
};

// Bytes held in memory.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  size_t ReadSome(std::span<char> out) override;

 private:
  std::string_view bytes_;
};

// Bytes collected in memory.
class MemorySink : public ByteSink {
 public:
  void WriteBytes(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Byte-at-a-time access to a source through a buffer, so that readers that think in single
// bytes never cost a system call per byte; Window() lets them scan the buffered bytes whole.
class BufferedBytes {
 public:
  explicit BufferedBytes(ByteSource& source, size_t buffer_size = 64 * 1024)
      : source_(source),
        buffer_(std::make_unique_for_overwrite<char[]>(buffer_size)),
        capacity_(buffer_size) {}

  bool AtEnd() {
    if (next_ < end_) return false;
    Refill();
    return next_ >= end_;
  }
  // Only when !AtEnd().
  char Peek() const { return buffer_[next_]; }
  char Next() { return buffer_[next_++]; }
  // The bytes buffered and not yet taken; empty only when AtEnd() has not been asked since.
  std::string_view Window() const { return std::string_view(buffer_.get() + next_, end_ - next_); }
  // Takes `count` bytes of the Window().
  void Skip(size_t count) { next_ += count; }
  // How often the buffer has been filled anew, so that a reader can tell a new Window().
  uint64_t fills() const { return fills_; }

 private:
  void Refill();

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_;
  size_t next_ = 0;
  size_t end_ = 0;
  uint64_t fills_ = 0;
};

}  // namespace listora

#endif  // LISTORA_TEXT_BYTE_STREAM_H_
