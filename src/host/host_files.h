#ifndef LISTORA_HOST_HOST_FILES_H_
#define LISTORA_HOST_HOST_FILES_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace listora {

// What an entry of a folder is.
enum class HostEntryKind {
  kRegular,
  kFolder,
  kLink,   // only ever reported by Lstat
  kOther,  // a FIFO, a socket or a device
};

// The ways a file is opened for writing.
enum class HostWriteWay {
  kNew,        // created; EEXIST when any entry, a link to nothing included, has the name
  kTemporary,  // as kNew, and removed should a stop signal end the program before the file
               // is renamed or unlinked
  kAppend,     // an existing regular file, written at its end
  kOverwrite,  // an existing regular file, written by position without being shortened
};

using HostHandle = int;

// The outcome of a host operation: 0 or the errno of its failure, and what it gave.
template <typename T>
struct HostResult {
  int error = 0;
  T value{};
};

// The host's files on host paths, as the program uses them. Each call is exactly one host
// operation with errno-style results, so that the real disk, files held in memory and a
// wrapper that makes any chosen operation fail are interchangeable under the DOS layer.
class HostFiles {
 public:
  virtual ~HostFiles() = default;

  // The kind of the entry at `path`, following a final link (Stat) or not (Lstat).
  virtual HostResult<HostEntryKind> Stat(const std::string& path) = 0;
  virtual HostResult<HostEntryKind> Lstat(const std::string& path) = 0;
  // The names in a folder, without "." and "..", in no particular order.
  virtual HostResult<std::vector<std::string>> ListFolder(const std::string& path) = 0;

  // Opens a regular file for reading, following links. A folder gives EISDIR and any other
  // entry that is no regular file ENXIO: nothing ever waits on a FIFO or reads a device.
  virtual HostResult<HostHandle> OpenForReading(const std::string& path) = 0;
  // Opens a file for writing. kAppend and kOverwrite never follow a link at the name (ELOOP)
  // and take regular files only (EISDIR for a folder, ENXIO for anything else).
  virtual HostResult<HostHandle> OpenForWriting(const std::string& path, HostWriteWay way) = 0;

  // Reads up to out.size() bytes at `offset`: fewer where the file ends, none past it.
  virtual HostResult<size_t> ReadAt(HostHandle file, uint64_t offset, std::span<char> out) = 0;
  virtual HostResult<uint64_t> Length(HostHandle file) = 0;
  // Writes the front of `bytes` where the file stands (its end for kAppend), perhaps fewer
  // bytes than given, as write(2) does.
  virtual HostResult<size_t> Write(HostHandle file, std::string_view bytes) = 0;
  virtual HostResult<size_t> WriteAt(HostHandle file, uint64_t offset, std::string_view bytes) = 0;
  // Gives the handle up whatever the outcome; a failure means written bytes may be lost.
  virtual int Close(HostHandle file) = 0;

  // Removes the entry itself: a link, never what it points to. A folder gives EISDIR.
  virtual int Unlink(const std::string& path) = 0;
  // Moves the entry `from` to `to`, replacing what stands there (a link itself, never its
  // target).
  virtual int Rename(const std::string& from, const std::string& to) = 0;
};

}  // namespace listora

#endif  // LISTORA_HOST_HOST_FILES_H_
