#include "host/dos_file_system.h"

#include <cerrno>

#include "host/error_number.h"
#include "host/failure.h"
#include "text/text_rules.h"

namespace listora {
namespace {

// The name a kReplace file is written under in its folder until it is complete: never a page
// name (DERIR*.HTM) nor the index page's, so that nothing links to it or removes it as a page.
constexpr std::string_view kTemporaryName = "listora.tmp";

// An errno from a read, a write or a close; EISDIR means a folder stood where a file was wanted.
int ErrorForFileOperation(int err) {
  if (err == EISDIR) return kPathFileAccessError;
  if (err == ENOENT) return kPathNotFound;
  return ErrorNumberForErrno(err);
}

// An errno from opening a file: a missing file to read is 53; a file to create is missing
// only when its folder is, 76. An entry that is no regular file is 75.
int ErrorForOpening(int err, bool creating) {
  if (err == ENOENT) return creating ? kPathNotFound : kFileNotFound;
  if (err == ENXIO || err == ELOOP || err == EEXIST) return kPathFileAccessError;
  return ErrorForFileOperation(err);
}

bool IsPageName(std::string_view name) {
  const std::string upper = UpperCase(name);
  return upper.size() >= 9 && upper.starts_with("DERIR") && upper.ends_with(".HTM");
}

// Reads an open host file by position; closed when dropped.
class HostReadableFile : public ReadableFile {
 public:
  HostReadableFile(HostFiles& host, HostHandle handle) : host_(host), handle_(handle) {}
  ~HostReadableFile() override { host_.Close(handle_); }
  HostReadableFile(const HostReadableFile&) = delete;
  HostReadableFile& operator=(const HostReadableFile&) = delete;

  size_t ReadAt(uint64_t offset, std::span<char> out, FailurePoint point) override {
    const HostResult<size_t> read = host_.ReadAt(handle_, offset, out);
    if (read.error != 0) throw Failure(ErrorForFileOperation(read.error), point);
    return read.value;
  }

  uint64_t Length(FailurePoint point) override {
    const HostResult<uint64_t> length = host_.Length(handle_);
    if (length.error != 0) throw Failure(ErrorForFileOperation(length.error), point);
    return length.value;
  }

 private:
  HostFiles& host_;
  HostHandle handle_;
};

// Writes an open host file. A kReplace file is written under its temporary name and moved
// to its final name when it closes; dropped unclosed, it is removed.
class HostWritableFile : public WritableFile {
 public:
  HostWritableFile(HostFiles& host, DosPathResolver& paths, HostHandle handle,
                   std::string temporary = {}, std::string final_name = {})
      : host_(host),
        paths_(paths),
        handle_(handle),
        temporary_(std::move(temporary)),
        final_name_(std::move(final_name)) {}
  ~HostWritableFile() override {
    if (closed_) return;
    host_.Close(handle_);
    if (!temporary_.empty()) host_.Unlink(temporary_);
  }
  HostWritableFile(const HostWritableFile&) = delete;
  HostWritableFile& operator=(const HostWritableFile&) = delete;

  void Write(std::string_view bytes, FailurePoint point) override {
    while (!bytes.empty()) {
      const HostResult<size_t> written = host_.Write(handle_, bytes);
      Check(written, point);
      bytes.remove_prefix(written.value);
    }
  }

  void WriteAt(uint64_t offset, std::string_view bytes, FailurePoint point) override {
    while (!bytes.empty()) {
      const HostResult<size_t> written = host_.WriteAt(handle_, offset, bytes);
      Check(written, point);
      bytes.remove_prefix(written.value);
      offset += written.value;
    }
  }

  void Close(FailurePoint point) override {
    closed_ = true;
    int error = host_.Close(handle_);
    if (temporary_.empty()) {
      if (error != 0) throw Failure(ErrorForFileOperation(error), point);
      return;
    }
    if (error == 0) error = host_.Rename(temporary_, final_name_);
    if (error != 0) {
      host_.Unlink(temporary_);
      throw Failure(ErrorForFileOperation(error), point);
    }
    paths_.NoteCreated(final_name_);
  }

 private:
  // A write that takes nothing finds no room.
  static void Check(const HostResult<size_t>& written, FailurePoint point) {
    if (written.error != 0) throw Failure(ErrorForFileOperation(written.error), point);
    if (written.value == 0) throw Failure(kDiskFull, point);
  }

  HostFiles& host_;
  DosPathResolver& paths_;
  HostHandle handle_;
  std::string temporary_;  // empty unless the file replaces `final_name_` when it closes
  std::string final_name_;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<ReadableFile> DosFileSystem::OpenForReading(std::string_view path,
                                                            FailurePoint point) {
  // The name as written first: only a name that is not there needs the full look, with its
  // case variants and links to nothing.
  HostResult<HostHandle> file =
      host_.OpenForReading(paths_.Resolve(path, DosPathResolver::Purpose::kAsWritten, point));
  if (file.error == ENOENT) {
    file =
        host_.OpenForReading(paths_.Resolve(path, DosPathResolver::Purpose::kExistingFile, point));
  }
  if (file.error != 0) throw Failure(ErrorForOpening(file.error, false), point);
  return std::make_unique<HostReadableFile>(host_, file.value);
}

std::unique_ptr<WritableFile> DosFileSystem::OpenForWriting(std::string_view path, WriteMode mode,
                                                            FailurePoint point) {
  const std::string host = paths_.Resolve(path, DosPathResolver::Purpose::kNewFile, point);
  if (mode == WriteMode::kReplace) {
    const std::string temporary = JoinHostPath(HostFolderOf(host), kTemporaryName);
    const HostHandle handle = CreateNew(temporary, HostWriteWay::kTemporary, point);
    return std::make_unique<HostWritableFile>(host_, paths_, handle, temporary, host);
  }
  if (mode == WriteMode::kAppend || mode == WriteMode::kOverwrite) {
    const HostResult<HostHandle> existing = host_.OpenForWriting(
        host, mode == WriteMode::kAppend ? HostWriteWay::kAppend : HostWriteWay::kOverwrite);
    if (existing.error == 0)
      return std::make_unique<HostWritableFile>(host_, paths_, existing.value);
    // Missing, or a link or other entry that a regular file of its own replaces.
    if (existing.error != ENOENT && existing.error != ELOOP && existing.error != ENXIO) {
      throw Failure(ErrorForOpening(existing.error, true), point);
    }
  }
  const HostHandle handle = CreateNew(host, HostWriteWay::kNew, point);
  paths_.NoteCreated(host);
  return std::make_unique<HostWritableFile>(host_, paths_, handle);
}

HostHandle DosFileSystem::CreateNew(const std::string& host_path, HostWriteWay way,
                                    FailurePoint point) {
  // Mostly nothing stands at the name: only an entry there needs a look and a removal.
  const HostResult<HostHandle> created = host_.OpenForWriting(host_path, way);
  if (created.error != EEXIST) {
    if (created.error != 0) throw Failure(ErrorForOpening(created.error, true), point);
    return created.value;
  }
  const HostResult<HostEntryKind> entry = host_.Lstat(host_path);
  if (entry.error == 0) {
    if (entry.value == HostEntryKind::kFolder) throw Failure(kPathFileAccessError, point);
    const int removed = host_.Unlink(host_path);
    if (removed != 0 && removed != ENOENT) throw Failure(ErrorForFileOperation(removed), point);
    paths_.NoteRemoved(host_path);
  } else if (entry.error != ENOENT) {
    throw Failure(ErrorForOpening(entry.error, true), point);
  }
  // Should anything take the name meanwhile, the file is not created there at all (EEXIST).
  const HostResult<HostHandle> file = host_.OpenForWriting(host_path, way);
  if (file.error != 0) throw Failure(ErrorForOpening(file.error, true), point);
  return file.value;
}

void DosFileSystem::RemoveIfExists(std::string_view path, FailurePoint point) {
  std::string host;
  try {
    host = paths_.Resolve(path, DosPathResolver::Purpose::kNewFile, point);
  } catch (const Failure& failure) {
    // No such folder, or a folder of that name: there is no file to remove. Error 75 is also
    // what a failing look at the disk gives, and that must not pass as nothing to remove.
    const int error = failure.error_number();
    if (error == kPathNotFound || (error == kPathFileAccessError && NamesFolder(path, point))) {
      return;
    }
    throw;
  }
  // The entry itself goes, a link included, never what it points to. Only a missing entry
  // or folder means there is nothing to remove: any other failure to look may hide the file.
  const HostResult<HostEntryKind> entry = host_.Lstat(host);
  if (entry.error == ENOENT || entry.error == ENOTDIR) return;
  if (entry.error != 0) throw Failure(ErrorForFileOperation(entry.error), point);
  if (entry.value == HostEntryKind::kFolder) return;
  const int removed = host_.Unlink(host);
  if (removed == ENOENT) return;
  if (removed != 0) throw Failure(ErrorForFileOperation(removed), point);
  paths_.NoteRemoved(host);
}

bool DosFileSystem::NamesFolder(std::string_view path, FailurePoint point) {
  try {
    paths_.Resolve(path, DosPathResolver::Purpose::kFolder, point);
    return true;
  } catch (const Failure&) {
    return false;
  }
}

void DosFileSystem::RemovePages(std::string_view folder, FailurePoint point) {
  std::string host;
  try {
    // The pages are HtmlDir + "\DERIR..." by plain concatenation, so an empty HtmlDir
    // stands for the root folder.
    host = paths_.Resolve(std::string(folder) + "\\", DosPathResolver::Purpose::kFolder, point);
  } catch (const Failure& failure) {
    if (failure.error_number() == kPathNotFound) return;
    throw;
  }
  const HostResult<std::vector<std::string>> names = host_.ListFolder(host);
  if (names.error == ENOENT) return;
  if (names.error != 0) throw Failure(ErrorForFileOperation(names.error), point);
  bool removed = false;
  for (const std::string& name : names.value) {
    if (!IsPageName(name) && name != kTemporaryName) continue;
    const std::string entry = JoinHostPath(host, name);
    if (!IsRemovablePage(entry, point)) continue;
    const int error = host_.Unlink(entry);
    if (error != 0 && error != ENOENT) throw Failure(ErrorForFileOperation(error), point);
    removed = true;
  }
  if (removed) paths_.ForgetFolder(host);
}

// An old page to remove: a regular file, or a link to anything but a folder. One gone since
// the folder was listed is none; one that cannot be looked at is a failure, not passed over.
bool DosFileSystem::IsRemovablePage(const std::string& host_path, FailurePoint point) {
  const HostResult<HostEntryKind> entry = host_.Lstat(host_path);
  if (entry.error == ENOENT || entry.error == ENOTDIR) return false;
  if (entry.error != 0) throw Failure(ErrorForFileOperation(entry.error), point);
  if (entry.value == HostEntryKind::kRegular) return true;
  if (entry.value != HostEntryKind::kLink) return false;
  const HostResult<HostEntryKind> target = host_.Stat(host_path);
  return target.error != 0 || target.value != HostEntryKind::kFolder;
}

}  // namespace listora
