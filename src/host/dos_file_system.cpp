#include "host/dos_file_system.h"

#include <cerrno>
#include <cstring>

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

// "cannot read /srv/pcb/CNAMES.@@@: Input/output error": what a host operation met.
std::string Trouble(std::string_view doing, const std::string& host_path, int err) {
  return std::string(doing) + " " + host_path + ": " + std::strerror(err);
}

// What stood in the way of opening `host_path`; the kinds of entry that are no regular file are
// told by name, as errno's texts for them say little to the operator.
std::string OpeningTrouble(std::string_view doing, const std::string& host_path, int err) {
  if (err == EISDIR) return host_path + " is a folder, not a file";
  if (err == ENXIO) return host_path + " is no regular file (a FIFO, a socket or a device)";
  return Trouble(doing, host_path, err);
}

bool IsPageName(std::string_view name) {
  const std::string upper = UpperCase(name);
  return upper.size() >= 9 && upper.starts_with("DERIR") && upper.ends_with(".HTM");
}

// Reads an open host file by position; closed when dropped.
class HostReadableFile : public ReadableFile {
 public:
  HostReadableFile(HostFiles& host, HostHandle handle, std::string_view dos_path,
                   std::string host_path)
      : host_(host), handle_(handle), dos_path_(dos_path), host_path_(std::move(host_path)) {}
  ~HostReadableFile() override { host_.Close(handle_); }
  HostReadableFile(const HostReadableFile&) = delete;
  HostReadableFile& operator=(const HostReadableFile&) = delete;

  size_t ReadAt(uint64_t offset, std::span<char> out, FailurePoint point) override {
    const HostResult<size_t> read = host_.ReadAt(handle_, offset, out);
    if (read.error != 0) throw ReadFailure(read.error, point);
    return read.value;
  }

  uint64_t Length(FailurePoint point) override {
    const HostResult<uint64_t> length = host_.Length(handle_);
    if (length.error != 0) throw ReadFailure(length.error, point);
    return length.value;
  }

 private:
  Failure ReadFailure(int err, FailurePoint point) const {
    return Failure(ErrorForFileOperation(err), point, dos_path_,
                   Trouble("cannot read", host_path_, err));
  }

  HostFiles& host_;
  HostHandle handle_;
  std::string dos_path_;
  std::string host_path_;
};

// Writes an open host file. A kReplace file is written under its temporary name and moved
// to its final name when it closes; dropped unclosed, it is removed.
class HostWritableFile : public WritableFile {
 public:
  // `final_name` is the host path of the file; `temporary`, when not empty, the one it is
  // written under until it closes.
  HostWritableFile(HostFiles& host, DosPathResolver& paths, HostHandle handle,
                   std::string_view dos_path, std::string final_name, std::string temporary = {})
      : host_(host),
        paths_(paths),
        handle_(handle),
        dos_path_(dos_path),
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
    const int error = host_.Close(handle_);
    if (temporary_.empty()) {
      if (error != 0) throw Fail(error, point, Trouble("cannot close", final_name_, error));
      return;
    }
    if (error != 0) {
      host_.Unlink(temporary_);
      throw Fail(error, point, Trouble("cannot close", temporary_, error));
    }
    const int renamed = host_.Rename(temporary_, final_name_);
    if (renamed != 0) {
      host_.Unlink(temporary_);
      throw Fail(renamed, point,
                 Trouble("cannot rename " + temporary_ + " to", final_name_, renamed));
    }
    paths_.NoteCreated(final_name_);
  }

 private:
  // A write that takes nothing finds no room.
  void Check(const HostResult<size_t>& written, FailurePoint point) const {
    const std::string& name = temporary_.empty() ? final_name_ : temporary_;
    if (written.error != 0) {
      throw Fail(written.error, point, Trouble("cannot write", name, written.error));
    }
    if (written.value == 0) {
      throw Failure(kDiskFull, point, dos_path_, "cannot write " + name + ": no room left");
    }
  }

  Failure Fail(int err, FailurePoint point, std::string reason) const {
    return Failure(ErrorForFileOperation(err), point, dos_path_, std::move(reason));
  }

  HostFiles& host_;
  DosPathResolver& paths_;
  HostHandle handle_;
  std::string dos_path_;
  std::string temporary_;  // empty unless the file replaces `final_name_` when it closes
  std::string final_name_;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<ReadableFile> DosFileSystem::OpenForReading(std::string_view path,
                                                            FailurePoint point) {
  // The name as written first: only a name that is not there needs the full look, with its
  // case variants and links to nothing.
  std::string host = paths_.Resolve(path, DosPathResolver::Purpose::kAsWritten, point);
  HostResult<HostHandle> file = host_.OpenForReading(host);
  if (file.error == ENOENT) {
    host = paths_.Resolve(path, DosPathResolver::Purpose::kExistingFile, point);
    file = host_.OpenForReading(host);
  }
  if (file.error != 0) {
    throw Failure(ErrorForOpening(file.error, false), point, std::string(path),
                  OpeningTrouble("cannot open", host, file.error));
  }
  return std::make_unique<HostReadableFile>(host_, file.value, path, std::move(host));
}

std::unique_ptr<WritableFile> DosFileSystem::OpenForWriting(std::string_view path, WriteMode mode,
                                                            FailurePoint point) {
  std::string host = paths_.Resolve(path, DosPathResolver::Purpose::kNewFile, point);
  if (mode == WriteMode::kReplace) {
    std::string temporary = JoinHostPath(HostFolderOf(host), kTemporaryName);
    const HostHandle handle = CreateNew(path, temporary, HostWriteWay::kTemporary, point);
    return std::make_unique<HostWritableFile>(host_, paths_, handle, path, std::move(host),
                                              std::move(temporary));
  }
  if (mode == WriteMode::kAppend || mode == WriteMode::kOverwrite) {
    const HostResult<HostHandle> existing = host_.OpenForWriting(
        host, mode == WriteMode::kAppend ? HostWriteWay::kAppend : HostWriteWay::kOverwrite);
    if (existing.error == 0) {
      return std::make_unique<HostWritableFile>(host_, paths_, existing.value, path,
                                                std::move(host));
    }
    // Missing, or a link or other entry that a regular file of its own replaces.
    if (existing.error != ENOENT && existing.error != ELOOP && existing.error != ENXIO) {
      throw Failure(ErrorForOpening(existing.error, true), point, std::string(path),
                    OpeningTrouble("cannot open", host, existing.error));
    }
  }
  const HostHandle handle = CreateNew(path, host, HostWriteWay::kNew, point);
  paths_.NoteCreated(host);
  return std::make_unique<HostWritableFile>(host_, paths_, handle, path, std::move(host));
}

HostHandle DosFileSystem::CreateNew(std::string_view dos_path, const std::string& host_path,
                                    HostWriteWay way, FailurePoint point) {
  const auto fail = [&](int error_number, std::string reason) {
    return Failure(error_number, point, std::string(dos_path), std::move(reason));
  };
  // Mostly nothing stands at the name: only an entry there needs a look and a removal.
  const HostResult<HostHandle> created = host_.OpenForWriting(host_path, way);
  if (created.error != EEXIST) {
    if (created.error != 0) {
      throw fail(ErrorForOpening(created.error, true),
                 OpeningTrouble("cannot create", host_path, created.error));
    }
    return created.value;
  }
  const HostResult<HostEntryKind> entry = host_.Lstat(host_path);
  if (entry.error == 0) {
    if (entry.value == HostEntryKind::kFolder) {
      throw fail(kPathFileAccessError, host_path + " is a folder, not a file");
    }
    const int removed = host_.Unlink(host_path);
    if (removed != 0 && removed != ENOENT) {
      throw fail(ErrorForFileOperation(removed), Trouble("cannot remove", host_path, removed));
    }
    paths_.NoteRemoved(host_path);
  } else if (entry.error != ENOENT) {
    throw fail(ErrorForOpening(entry.error, true),
               Trouble("cannot look at", host_path, entry.error));
  }
  // Should anything take the name meanwhile, the file is not created there at all (EEXIST).
  const HostResult<HostHandle> file = host_.OpenForWriting(host_path, way);
  if (file.error != 0) {
    throw fail(ErrorForOpening(file.error, true),
               OpeningTrouble("cannot create", host_path, file.error));
  }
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
  if (entry.error != 0) {
    throw Failure(ErrorForFileOperation(entry.error), point, std::string(path),
                  Trouble("cannot look at", host, entry.error));
  }
  if (entry.value == HostEntryKind::kFolder) return;
  const int removed = host_.Unlink(host);
  if (removed == ENOENT) return;
  if (removed != 0) {
    throw Failure(ErrorForFileOperation(removed), point, std::string(path),
                  Trouble("cannot remove", host, removed));
  }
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
  if (names.error != 0) {
    throw Failure(ErrorForFileOperation(names.error), point, std::string(folder),
                  Trouble("cannot list", host, names.error));
  }
  bool removed = false;
  for (const std::string& name : names.value) {
    if (!IsPageName(name) && name != kTemporaryName) continue;
    const std::string entry = JoinHostPath(host, name);
    if (!IsRemovablePage(folder, entry, point)) continue;
    const int error = host_.Unlink(entry);
    if (error != 0 && error != ENOENT) {
      throw Failure(ErrorForFileOperation(error), point, std::string(folder),
                    Trouble("cannot remove", entry, error));
    }
    removed = true;
  }
  if (removed) paths_.ForgetFolder(host);
}

// An old page to remove: a regular file, or a link to anything but a folder. One gone since
// the folder was listed is none; one that cannot be looked at is a failure, not passed over.
bool DosFileSystem::IsRemovablePage(std::string_view folder, const std::string& host_path,
                                    FailurePoint point) {
  const HostResult<HostEntryKind> entry = host_.Lstat(host_path);
  if (entry.error == ENOENT || entry.error == ENOTDIR) return false;
  if (entry.error != 0) {
    throw Failure(ErrorForFileOperation(entry.error), point, std::string(folder),
                  Trouble("cannot look at", host_path, entry.error));
  }
  if (entry.value == HostEntryKind::kRegular) return true;
  if (entry.value != HostEntryKind::kLink) return false;
  const HostResult<HostEntryKind> target = host_.Stat(host_path);
  return target.error != 0 || target.value != HostEntryKind::kFolder;
}

}  // namespace listora
