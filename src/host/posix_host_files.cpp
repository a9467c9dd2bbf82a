#include "host/posix_host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>

#include "host/io_ring.h"
#include "host/stop_signals.h"

namespace listora {
namespace {

// Only Lstat can yield kLink, since stat follows links; FIFOs, sockets and devices all become
// kOther.
HostEntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return HostEntryKind::kRegular;
  if (S_ISDIR(mode)) return HostEntryKind::kFolder;
  if (S_ISLNK(mode)) return HostEntryKind::kLink;
  return HostEntryKind::kOther;
}

int64_t Nanoseconds(const struct timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

HostIdentity IdentityOf(const struct stat& info) {
  return {KindOf(info.st_mode),
          static_cast<uint64_t>(info.st_dev),
          static_cast<uint64_t>(info.st_ino),
          static_cast<uint64_t>(info.st_size),
          Nanoseconds(info.st_mtim),
          Nanoseconds(info.st_ctim)};
}

// Opens without blocking (a FIFO would wait for a writer or a reader) and keeps the descriptor
// only for a regular file, whose reads and writes O_NONBLOCK does not change.
HostResult<HostHandle> OpenRegular(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return {errno};
  struct stat info;
  // The error is held in a variable because close may overwrite errno. ENXIO is also what open
  // itself gives for writing to a FIFO that has no reader.
  const int error = fstat(fd, &info) != 0    ? errno
                    : S_ISDIR(info.st_mode)  ? EISDIR
                    : !S_ISREG(info.st_mode) ? ENXIO
                                             : 0;
  if (error != 0) {
    close(fd);
    return {error};
  }
  return {0, fd};
}

// Only a temporary file is created, and O_EXCL makes that fail with EEXIST when the name is taken,
// even by a dangling link. The other two ways need an existing file and refuse a final link with
// ELOOP. Without O_TRUNC, overwriting leaves the bytes it does not reach.
int FlagsFor(HostWriteWay way) {
  if (way == HostWriteWay::kAppend) return O_WRONLY | O_APPEND | O_NOFOLLOW;
  if (way == HostWriteWay::kOverwrite) return O_WRONLY | O_NOFOLLOW;
  return O_WRONLY | O_CREAT | O_EXCL;
}

// An unnamed file is named through its entry in /proc/self/fd, which needs no privilege
// (linkat with AT_EMPTY_PATH needs CAP_DAC_READ_SEARCH). Where /proc is not mounted it could
// never be named, so there are no unnamed files: looked at once, before the first.
bool ProcNamesOpenFiles() {
  static const bool mounted = access("/proc/self/fd", X_OK) == 0;
  return mounted;
}

// The names of an open folder stream, which is closed when done.
HostResult<std::vector<std::string>> NamesIn(DIR* opened) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opened, closedir);
  if (!dir) return {errno};
  HostResult<std::vector<std::string>> names;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir.get());
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.value.emplace_back(name);
  }
  names.error = errno;
  return names;
}

}  // namespace

HostResult<HostEntryKind> PosixHostFiles::Stat(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return {errno};
  return {0, KindOf(info.st_mode)};
}

HostResult<HostEntryKind> PosixHostFiles::Lstat(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return {errno};
  return {0, KindOf(info.st_mode)};
}

HostResult<std::vector<std::string>> PosixHostFiles::ListFolder(const std::string& path) {
  return NamesIn(opendir(path.c_str()));
}

HostResult<HostIdentity> PosixHostFiles::Identify(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return {errno};
  return {0, IdentityOf(info)};
}

HostResult<HostIdentity> PosixHostFiles::IdentifyOpen(HostHandle file) {
  struct stat info;
  if (fstat(file, &info) != 0) return {errno};
  return {0, IdentityOf(info)};
}

// File times are stamped from the kernel's coarse clock (or, where a file's times are asked
// for often, from a finer one that never runs behind it), then cut down to what the file system
// keeps: whole seconds on ext4 with small inodes, HFS+ or sshfs, two seconds on FAT. So the
// clock is taken back by the coarsest of these.
int64_t PosixHostFiles::ChangeClock() {
  constexpr int64_t kCoarsestStamp = 2'000'000'000;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return Nanoseconds(now) - kCoarsestStamp;
}

HostResult<HostHandle> PosixHostFiles::OpenForReading(const std::string& path) {
  return OpenRegular(path, O_RDONLY);
}

HostResult<HostHandle> PosixHostFiles::OpenForWriting(const std::string& path, HostWriteWay way) {
  // Marked before it exists, so that no moment is left in which a stop would miss it.
  if (way == HostWriteWay::kTemporary) RemoveOnStop(path);
  const HostResult<HostHandle> file = OpenRegular(path, FlagsFor(way));
  // Without this, a stop after a failure such as EEXIST would unlink a file this call did not
  // create, and the mark would keep its place.
  if (file.error != 0 && way == HostWriteWay::kTemporary) KeepOnStop(path);
  return file;
}

// Always a regular file of this process's own, so unlike a named file it needs no look.
HostResult<HostHandle> PosixHostFiles::OpenUnnamed(const std::string& folder) {
  if (!ProcNamesOpenFiles()) return {EOPNOTSUPP};
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return {errno};
  return {0, fd};
}

int PosixHostFiles::LinkUnnamed(HostHandle file, const std::string& path, HostWriteWay way) {
  char entry[32];
  std::snprintf(entry, sizeof entry, "/proc/self/fd/%d", file);
  // Marked before it exists, as a temporary file that is opened is.
  if (way == HostWriteWay::kTemporary) RemoveOnStop(path);
  if (linkat(AT_FDCWD, entry, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int error = errno;
  if (way == HostWriteWay::kTemporary) KeepOnStop(path);
  return error;
}

HostResult<size_t> PosixHostFiles::ReadAt(HostHandle file, uint64_t offset, std::span<char> out) {
  for (;;) {
    // The count may be less than asked for, and 0 means the end of the file; the descriptor's own
    // position does not move.
    const ssize_t count = pread(file, out.data(), out.size(), static_cast<off_t>(offset));
    if (count >= 0) return {0, static_cast<size_t>(count)};
    if (errno != EINTR) return {errno};
  }
}

HostResult<uint64_t> PosixHostFiles::Length(HostHandle file) {
  struct stat info;
  if (fstat(file, &info) != 0) return {errno};
  return {0, static_cast<uint64_t>(info.st_size)};
}

HostResult<uint64_t> PosixHostFiles::LinkCount(HostHandle file) {
  struct stat info;
  if (fstat(file, &info) != 0) return {errno};
  return {0, static_cast<uint64_t>(info.st_nlink)};
}

HostResult<size_t> PosixHostFiles::Write(HostHandle file, std::string_view bytes) {
  for (;;) {
    // A short write is returned as it is, so the caller has to go on with the remaining bytes.
    const ssize_t count = write(file, bytes.data(), bytes.size());
    if (count >= 0) return {0, static_cast<size_t>(count)};
    if (errno != EINTR) return {errno};
  }
}

HostResult<size_t> PosixHostFiles::WriteAt(HostHandle file, uint64_t offset,
                                           std::string_view bytes) {
  for (;;) {
    // Linux ignores the offset on a descriptor opened with O_APPEND, so the handle must not come
    // from kAppend.
    const ssize_t count = pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (count >= 0) return {0, static_cast<size_t>(count)};
    if (errno != EINTR) return {errno};
  }
}

// EINTR is not retried here: Linux has already released the descriptor, and a second close could
// hit one opened since.
int PosixHostFiles::Close(HostHandle file) { return close(file) == 0 ? 0 : errno; }

HostResult<HostFolder> PosixHostFiles::OpenFolder(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {errno};
  struct stat info;
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    close(fd);
    return {error};
  }
  // Device and inode number together identify the folder, whichever path led to it.
  return {0, {fd, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)}};
}

// A stop signal ends the program from its handler, so a wait is only ever cut short by a
// signal that is to be ignored, and then goes on.
int PosixHostFiles::LockFolder(HostHandle folder, HostLockWay way) {
  // With kTry, a lock held elsewhere comes back at once as EWOULDBLOCK.
  const int operation = way == HostLockWay::kTry ? LOCK_EX | LOCK_NB : LOCK_EX;
  while (flock(folder, operation) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

HostResult<std::string> PosixHostFiles::CurrentFolder() {
  char path[PATH_MAX];
  if (getcwd(path, sizeof(path)) == nullptr) return {errno};
  return {0, path};
}

// A temporary file gone from its name is nothing more for a stop to remove.
int PosixHostFiles::Unlink(const std::string& path) {
  if (unlink(path.c_str()) != 0) return errno;
  KeepOnStop(path);
  return 0;
}

std::vector<int> PosixHostFiles::UnlinkAll(std::span<const std::string> paths) {
  std::optional<std::vector<int>> errors = UnlinkTogether(paths);
  return errors ? std::move(*errors) : HostFiles::UnlinkAll(paths);
}

int PosixHostFiles::Rename(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) return errno;
  // Unmarking comes after the rename: a stop in between finds nothing under the old name, while
  // the reverse order could leave the temporary file behind.
  KeepOnStop(from);
  return 0;
}

HostResult<HostHandle> PosixHostFiles::OpenFolderIn(HostHandle folder, const std::string& name) {
  const int fd = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {errno};
  return {0, fd};
}

// The listing reads a copy of the handle, rewound: the copy shares the folder's position, and
// the stream closes it when done.
HostResult<std::vector<std::string>> PosixHostFiles::ListFolderIn(HostHandle folder) {
  const int copy = fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return {errno};
  DIR* const dir = fdopendir(copy);
  if (dir == nullptr) {
    const int error = errno;
    close(copy);
    return {error};
  }
  rewinddir(dir);
  return NamesIn(dir);
}

HostResult<HostEntryKind> PosixHostFiles::LstatIn(HostHandle folder, const std::string& name) {
  struct stat info;
  if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {errno};
  return {0, KindOf(info.st_mode)};
}

HostResult<std::string> PosixHostFiles::ReadLinkIn(HostHandle folder, const std::string& name) {
  char target[PATH_MAX];
  const ssize_t size = readlinkat(folder, name.c_str(), target, sizeof(target));
  if (size < 0) return {errno};
  if (static_cast<size_t>(size) == sizeof(target)) return {ENAMETOOLONG};
  return {0, std::string(target, static_cast<size_t>(size))};
}

int PosixHostFiles::MakeLinkIn(HostHandle folder, const std::string& name,
                               const std::string& target, HostWriteWay way) {
  // Marked before it exists, as a temporary file is.
  const bool temporary = way == HostWriteWay::kTemporary;
  if (temporary) RemoveOnStopIn(folder, name);
  if (symlinkat(target.c_str(), folder, name.c_str()) == 0) return 0;
  const int error = errno;
  if (temporary) KeepOnStopIn(folder, name);
  return error;
}

std::vector<int> PosixHostFiles::MakeLinks(std::span<const LinkToMake> links) {
  std::optional<std::vector<int>> errors = MakeLinksTogether(links);
  return errors ? std::move(*errors) : HostFiles::MakeLinks(links);
}

int PosixHostFiles::MakeFolderIn(HostHandle folder, const std::string& name) {
  return mkdirat(folder, name.c_str(), 0777) == 0 ? 0 : errno;
}

int PosixHostFiles::UnlinkIn(HostHandle folder, const std::string& name) {
  if (unlinkat(folder, name.c_str(), 0) != 0) return errno;
  KeepOnStopIn(folder, name);
  return 0;
}

// Linux says EEXIST or ENOTEMPTY of a folder that holds something; it is one condition.
int PosixHostFiles::RemoveFolderIn(HostHandle folder, const std::string& name) {
  if (unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0) return 0;
  return errno == EEXIST ? ENOTEMPTY : errno;
}

int PosixHostFiles::RenameIn(HostHandle folder, const std::string& from, const std::string& to) {
  if (renameat(folder, from.c_str(), folder, to.c_str()) != 0) return errno;
  KeepOnStopIn(folder, from);
  return 0;
}

}  // namespace listora
