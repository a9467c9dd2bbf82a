#include "host/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/error_number.h"
#include "host/failure.h"
#include "text/text_rules.h"

namespace listora {
namespace {

// Owns one descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// An errno from an open, read or write; EISDIR means a folder stood where a file was wanted.
int ErrorForFileOperation(int err) {
  if (err == EISDIR) return kPathFileAccessError;
  if (err == ENOENT) return kPathNotFound;
  return ErrorNumberForErrno(err);
}

class PosixReadableFile : public ReadableFile {
 public:
  explicit PosixReadableFile(int fd) : fd_(fd) {}

  size_t ReadAt(uint64_t offset, std::span<char> out, FailurePoint point) override {
    for (;;) {
      const ssize_t count = pread(fd_.get(), out.data(), out.size(), static_cast<off_t>(offset));
      if (count >= 0) return static_cast<size_t>(count);
      if (errno != EINTR) throw Failure(ErrorForFileOperation(errno), point);
    }
  }

  uint64_t Length(FailurePoint point) override {
    struct stat info;
    if (fstat(fd_.get(), &info) != 0) throw Failure(ErrorForFileOperation(errno), point);
    return static_cast<uint64_t>(info.st_size);
  }

 private:
  Descriptor fd_;
};

class PosixWritableFile : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}

  void Write(std::string_view bytes, FailurePoint point) override {
    while (!bytes.empty()) {
      const ssize_t count = write(fd_.get(), bytes.data(), bytes.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) throw Failure(count < 0 ? ErrorForFileOperation(errno) : kDiskFull, point);
      bytes.remove_prefix(static_cast<size_t>(count));
    }
  }

  void WriteAt(uint64_t offset, std::string_view bytes, FailurePoint point) override {
    while (!bytes.empty()) {
      const ssize_t count =
          pwrite(fd_.get(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) throw Failure(count < 0 ? ErrorForFileOperation(errno) : kDiskFull, point);
      bytes.remove_prefix(static_cast<size_t>(count));
      offset += static_cast<uint64_t>(count);
    }
  }

 private:
  Descriptor fd_;
};

// Opens without blocking on a FIFO, then makes the descriptor blocking again. A folder, FIFO or
// socket is no file (75); nor, for reading, is a device, which might never end (/dev/zero)
// or wait for ever (a terminal).
int OpenFile(const std::string& host, int flags, FailurePoint point) {
  const int fd = open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int err = errno;
    if (err == ENXIO) throw Failure(kPathFileAccessError, point);
    throw Failure(err == ENOENT && !(flags & O_CREAT) ? kFileNotFound : ErrorForFileOperation(err),
                  point);
  }
  struct stat info;
  const bool reading = (flags & O_ACCMODE) == O_RDONLY;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) ||
      S_ISSOCK(info.st_mode) || (reading && !S_ISREG(info.st_mode))) {
    close(fd);
    throw Failure(kPathFileAccessError, point);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// An old page to remove: a regular file, or a link to anything but a folder (so that no new
// page is ever written through a link left in HtmlDir).
bool IsRemovablePage(int folder_fd, const char* name) {
  struct stat info;
  if (fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISREG(info.st_mode)) return true;
  if (!S_ISLNK(info.st_mode)) return false;
  return fstatat(folder_fd, name, &info, 0) != 0 || !S_ISDIR(info.st_mode);
}

bool IsPageName(std::string_view name) {
  const std::string upper = UpperCase(name);
  return upper.size() >= 9 && upper.starts_with("DERIR") && upper.ends_with(".HTM");
}

}  // namespace

std::unique_ptr<ReadableFile> PosixFileSystem::OpenForReading(std::string_view path,
                                                              FailurePoint point) {
  const std::string host = paths_.Resolve(path, DosPathResolver::Purpose::kExistingFile, point);
  return std::make_unique<PosixReadableFile>(OpenFile(host, O_RDONLY, point));
}

std::unique_ptr<WritableFile> PosixFileSystem::OpenForWriting(std::string_view path, WriteMode mode,
                                                              FailurePoint point) {
  const std::string host = paths_.Resolve(path, DosPathResolver::Purpose::kNewFile, point);
  int flags = O_WRONLY | O_CREAT;
  if (mode == WriteMode::kCreate) flags |= O_TRUNC;
  if (mode == WriteMode::kAppend) flags |= O_APPEND;
  const int fd = OpenFile(host, flags, point);
  paths_.NoteCreated(host);
  return std::make_unique<PosixWritableFile>(fd);
}

void PosixFileSystem::RemoveIfExists(std::string_view path, FailurePoint point) {
  std::string host;
  try {
    host = paths_.Resolve(path, DosPathResolver::Purpose::kNewFile, point);
  } catch (const Failure& failure) {
    // No such folder, or a folder of that name: there is no file to remove.
    const int error = failure.error_number();
    if (error == kPathNotFound || error == kPathFileAccessError) return;
    throw;
  }
  // The entry itself goes, a link to nothing included, so that a file made under this name
  // later is never written through a link.
  struct stat info;
  if (lstat(host.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return;
  if (unlink(host.c_str()) != 0) {
    if (errno == ENOENT) return;
    throw Failure(ErrorForFileOperation(errno), point);
  }
  paths_.NoteRemoved(host);
}

void PosixFileSystem::RemovePages(std::string_view folder, FailurePoint point) {
  std::string host;
  try {
    // The pages are HtmlDir + "\DERIR..." by plain concatenation, so an empty HtmlDir
    // stands for the root folder.
    host = paths_.Resolve(std::string(folder) + "\\", DosPathResolver::Purpose::kFolder, point);
  } catch (const Failure& failure) {
    if (failure.error_number() == kPathNotFound) return;
    throw;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(host.c_str()), closedir);
  if (!dir) {
    if (errno == ENOENT) return;
    throw Failure(ErrorForFileOperation(errno), point);
  }
  bool removed = false;
  while (const dirent* entry = readdir(dir.get())) {
    if (!IsPageName(entry->d_name)) continue;
    if (!IsRemovablePage(dirfd(dir.get()), entry->d_name)) continue;
    if (unlinkat(dirfd(dir.get()), entry->d_name, 0) != 0 && errno != ENOENT) {
      throw Failure(ErrorForFileOperation(errno), point);
    }
    removed = true;
  }
  if (removed) paths_.ForgetFolder(host);
}

}  // namespace listora
