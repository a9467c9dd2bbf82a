#include "host/dos_file_system.h"

#include <cerrno>
#include <cstring>

#include "base/error_number.h"
#include "base/failure.h"
#include "host/errno_error_number.h"
#include "host/temporary_name.h"
#include "text/text_rules.h"

namespace listora {
namespace {

// The name a file with other names is copied under, in its folder, before the copy takes its
// place. Not the name above: the side file may be copied while a page is being written in the
// same folder.
constexpr std::string_view kCopyName = "listora.cpy";

// How much of a file is copied at a time.
constexpr size_t kCopyChunk = 64 * 1024;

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

// A host without locks for a folder (ENOLCK, EOPNOTSUPP on some network file systems, EBADF
// where NFS emulates flock with write locks that a folder opened for reading cannot take).
bool LockIsUnavailable(int err) { return err == ENOLCK || err == EOPNOTSUPP || err == EBADF; }

// A file system (or kernel) that has no unnamed files: O_TMPFILE is refused as not supported,
// or, by kernels that do not know it, taken for O_DIRECTORY on a folder opened for writing.
bool NoUnnamedFiles(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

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

  std::optional<HostIdentity> Identity() override {
    const HostResult<HostIdentity> identity = host_.IdentifyOpen(handle_);
    if (identity.error != 0) return std::nullopt;
    return identity.value;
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

// How a written file comes to stand under its name.
enum class Naming {
  kInPlace,    // written under its name from the start
  kRenamed,    // written under a temporary name, renamed to its name when it closes
  kLinkedNew,  // written with no name at all (O_TMPFILE), given its name when it closes
};

// Writes an open host file. A kReplace file is written unnamed, or where the file system has
// no unnamed files under its temporary name, and gets its name only when it closes, complete;
// dropped unclosed, it is gone.
class HostWritableFile : public WritableFile {
 public:
  // `final_name` is the host path of the file; `temporary` the name a kRenamed file is written
  // under until it closes, or the name a kLinkedNew file takes on its way to a name where
  // another entry stands.
  HostWritableFile(HostFiles& host, DosPathResolver& paths, HostHandle handle,
                   std::string_view dos_path, std::string final_name,
                   Naming naming = Naming::kInPlace, std::string temporary = {},
                   TemporarySlot slot = {})
      : host_(host),
        paths_(paths),
        handle_(handle),
        dos_path_(dos_path),
        naming_(naming),
        temporary_(std::move(temporary)),
        final_name_(std::move(final_name)),
        slot_(std::move(slot)) {}
  ~HostWritableFile() override {
    if (closed_) return;
    host_.Close(handle_);
    if (naming_ == Naming::kRenamed) host_.Unlink(temporary_);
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
    if (naming_ == Naming::kLinkedNew) {
      CloseLinked(point);
      return;
    }
    const int error = host_.Close(handle_);
    if (naming_ == Naming::kInPlace) {
      if (error != 0) throw Fail(error, point, Trouble("cannot close", final_name_, error));
      return;
    }
    if (error != 0) {
      host_.Unlink(temporary_);
      throw Fail(error, point, Trouble("cannot close", temporary_, error));
    }
    RenameInPlace(point);
  }

 private:
  // An unnamed file is linked to its name while it is still open, since closed it would be
  // gone. Where nothing stands at the name (the old pages were removed before the new ones
  // are written) that is one call; over another entry, which linkat never replaces, it is
  // linked to its temporary name and renamed over the entry, so that the name never goes
  // missing. A failed close then takes the name away again: the file may have lost bytes.
  void CloseLinked(FailurePoint point) {
    int linked = host_.LinkUnnamed(handle_, final_name_, HostWriteWay::kNew);
    const bool over_entry = linked == EEXIST;
    if (over_entry) linked = LinkTemporary();
    const std::string& named = over_entry ? temporary_ : final_name_;
    if (linked != 0) {
      host_.Close(handle_);
      throw Fail(linked, point, Trouble("cannot link the new file to", named, linked));
    }
    const int closed = host_.Close(handle_);
    if (closed != 0) {
      host_.Unlink(named);
      throw Fail(closed, point, Trouble("cannot close", named, closed));
    }
    if (over_entry) {
      RenameInPlace(point);
      return;
    }
    paths_.NoteCreated(final_name_);
  }

  // The temporary name may hold a file left by a killed run: it is taken over.
  int LinkTemporary() {
    const int linked = host_.LinkUnnamed(handle_, temporary_, HostWriteWay::kTemporary);
    if (linked != EEXIST) return linked;
    const int removed = host_.Unlink(temporary_);
    if (removed != 0 && removed != ENOENT) return removed;
    return host_.LinkUnnamed(handle_, temporary_, HostWriteWay::kTemporary);
  }

  // The complete file under its temporary name takes the place of the named file.
  void RenameInPlace(FailurePoint point) {
    const int renamed = host_.Rename(temporary_, final_name_);
    if (renamed != 0) {
      host_.Unlink(temporary_);
      throw Fail(renamed, point,
                 Trouble("cannot rename " + temporary_ + " to", final_name_, renamed));
    }
    paths_.NoteCreated(final_name_);
  }

  // A write that takes nothing finds no room.
  void Check(const HostResult<size_t>& written, FailurePoint point) const {
    const std::string& name = naming_ == Naming::kRenamed ? temporary_ : final_name_;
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
  Naming naming_;
  std::string temporary_;  // for kRenamed and kLinkedNew files
  std::string final_name_;
  TemporarySlot slot_;  // freed with the file
  bool closed_ = false;
};

}  // namespace

std::string DosFileSystem::HostPath(std::string_view path, DosPathResolver::Purpose purpose,
                                    FailurePoint point) {
  DosPathResult found = paths_.Resolve(path, purpose);
  if (!found.found()) throw Failure(found.error, point, std::string(path), std::move(found.reason));
  return std::move(found.host_path);
}

std::unique_ptr<ReadableFile> DosFileSystem::OpenForReading(std::string_view path,
                                                            FailurePoint point) {
  // The name as written first: only a name that is not there needs the full look, with its
  // case variants and links to nothing.
  std::string host = HostPath(path, DosPathResolver::Purpose::kAsWritten, point);
  HostResult<HostHandle> file = host_.OpenForReading(host);
  if (file.error == ENOENT) {
    host = HostPath(path, DosPathResolver::Purpose::kExistingFile, point);
    file = host_.OpenForReading(host);
  }
  if (file.error != 0) {
    throw Failure(ErrorForOpening(file.error, false), point, std::string(path),
                  OpeningTrouble("cannot open", host, file.error));
  }
  auto opened = std::make_unique<HostReadableFile>(host_, file.value, path, host);
  if (keeps_files_read_) {
    // A file the run reads that could not be told from a download could be published. The
    // file opened is the one told, whatever its name leads to by now.
    const HostResult<HostIdentity> identity = host_.IdentifyOpen(file.value);
    if (identity.error != 0) {
      throw Failure(ErrorForFileOperation(identity.error), point, std::string(path),
                    Trouble("cannot look at", host, identity.error));
    }
    files_read_.emplace(identity.value.device, identity.value.inode);
  }
  return opened;
}

HostResult<HostIdentity> DosFileSystem::IdentifyFile(std::string_view path) {
  // The name as written first, as for opening: most names stand so on disk.
  const DosPathResult as_written = paths_.Resolve(path, DosPathResolver::Purpose::kAsWritten);
  if (!as_written.found()) return {ENOENT};
  const HostResult<HostIdentity> identity = host_.Identify(as_written.host_path);
  if (identity.error != ENOENT) return identity;
  const DosPathResult found = paths_.Resolve(path, DosPathResolver::Purpose::kExistingFile);
  if (!found.found()) return {ENOENT};
  return host_.Identify(found.host_path);
}

HostResult<HostEntryKind> DosFileSystem::EntryAt(std::string_view path) {
  // A folder is no new file's place; it is found as a folder. Nothing is there when it is
  // neither.
  for (const auto purpose :
       {DosPathResolver::Purpose::kNewFile, DosPathResolver::Purpose::kFolder}) {
    const DosPathResult found = paths_.Resolve(path, purpose);
    if (found.found()) return host_.Lstat(found.host_path);
  }
  return {ENOENT};
}

void DosFileSystem::NoteFileRead(std::string_view path) {
  const HostResult<HostIdentity> identity = IdentifyFile(path);
  if (identity.error == 0) files_read_.emplace(identity.value.device, identity.value.inode);
}

const std::optional<std::string>& DosFileSystem::LinkFolder(std::string_view dos_folder) {
  const auto known = link_folders_.find(dos_folder);
  if (known != link_folders_.end()) return known->second;
  // A folder text without a separator is a drive's ("C:") or the current folder (""). With no
  // folder there, every file of it is missing.
  const DosPathResult folder =
      paths_.Resolve(dos_folder.empty() ? "." : dos_folder, DosPathResolver::Purpose::kFolder);
  std::optional<std::string> found;
  if (folder.found()) found = Absolute(folder.host_path);
  return link_folders_.emplace(dos_folder, std::move(found)).first->second;
}

void DosFileSystem::FindLinkTarget(std::string_view directory, std::string_view name,
                                   LinkTarget& target) {
  path_.assign(directory);
  path_.append(name);
  // The folder part of the joined path, resolved once for all its files; the name in it is
  // looked at as written, as most names stand on disk. A name of "." or "..", which DOS reads
  // as a folder, and a name that is not there as written take the full look.
  const size_t cut = path_.find_last_of("\\/");
  const bool on_drive = path_.size() >= 2 && IsDriveLetter(path_[0]) && path_[1] == ':';
  const size_t start = cut != std::string::npos ? cut + 1 : on_drive ? 2 : 0;
  const std::string_view file = std::string_view(path_).substr(start);
  HostResult<HostIdentity> identity{ENOENT};
  host_path_.clear();
  if (!file.empty() && file != "." && file != "..") {
    const std::optional<std::string>& folder = LinkFolder(std::string_view(path_).substr(0, start));
    if (folder) {
      host_path_.assign(*folder);
      if (host_path_.back() != '/') host_path_.push_back('/');
      host_path_.append(file);
      identity = host_.Identify(host_path_);
    }
  }
  if (identity.error == ENOENT) {
    const DosPathResult found = paths_.Resolve(path_, DosPathResolver::Purpose::kExistingFile);
    if (found.found()) {
      host_path_ = Absolute(found.host_path);
      identity = host_.Identify(host_path_);
    }
  }
  const bool regular = identity.error == 0 && identity.value.kind == HostEntryKind::kRegular;
  if (!regular || files_read_.contains({identity.value.device, identity.value.inode})) {
    target.kind = regular ? LinkTarget::Kind::kRunsOwn : LinkTarget::Kind::kMissing;
    target.shown = HostPathOf(path_).value_or(host_path_);
    return;
  }
  target.kind = LinkTarget::Kind::kDownload;
  const size_t slash = host_path_.rfind('/');
  target.folder.assign(host_path_, 0, slash == 0 ? 1 : slash);
  target.name.assign(host_path_, slash + 1);
}

std::string DosFileSystem::Absolute(const std::string& host_path) {
  if (host_path.starts_with('/')) return host_path;
  if (current_folder_.empty()) {
    const HostResult<std::string> current = host_.CurrentFolder();
    if (current.error != 0) {
      throw Failure(
          ErrorForFileOperation(current.error), FailurePoint::kMakeLink, {},
          Trouble("cannot find the current folder, from which", host_path, current.error));
    }
    current_folder_ = current.value;
  }
  std::string_view relative = host_path;
  while (relative.starts_with("./")) relative.remove_prefix(2);
  return JoinHostPath(current_folder_, relative);
}

LinkTreeReport DosFileSystem::UpdateLinkTree(std::string_view html_dir, const LinkTreePlan& plan) {
  constexpr FailurePoint kPoint = FailurePoint::kOpenLinkTreeFolder;
  const std::string dos_folder = std::string(html_dir) + "\\" + std::string(kLinkTreeName);
  // The tree's folder is HtmlDir + "\dovfiles", as the pages are HtmlDir + "\DERIR...".
  const std::string host =
      HostPath(std::string(html_dir) + "\\", DosPathResolver::Purpose::kFolder, kPoint);
  const HostResult<HostFolder> opened = host_.OpenFolder(host);
  if (opened.error != 0) {
    throw Failure(ErrorForOpening(opened.error, true), kPoint, dos_folder,
                  Trouble("cannot open", host, opened.error));
  }
  struct Closer {
    HostFiles& host;
    HostHandle handle;
    ~Closer() { host.Close(handle); }
  } closer{host_, opened.value.handle};
  // The tree may be made, replaced or removed there: what is known of HtmlDir goes.
  paths_.NoteRemoved(JoinHostPath(host, kLinkTreeName));
  return listora::UpdateLinkTree(host_, opened.value.handle, host, plan, dos_folder);
}

std::unique_ptr<WritableFile> DosFileSystem::OpenForWriting(std::string_view path, WriteMode mode,
                                                            FailurePoint point) {
  std::string host = HostPath(path, DosPathResolver::Purpose::kNewFile, point);
  if (mode == WriteMode::kReplace) return OpenReplacing(path, std::move(host), point);
  if (mode == WriteMode::kAppend || mode == WriteMode::kOverwrite) {
    const HostResult<HostHandle> existing = OpenInPlace(
        path, host, mode == WriteMode::kAppend ? HostWriteWay::kAppend : HostWriteWay::kOverwrite,
        point);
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

std::unique_ptr<WritableFile> DosFileSystem::OpenReplacing(std::string_view path,
                                                           std::string host_path,
                                                           FailurePoint point) {
  TemporarySlot slot = TakeTemporarySlot();
  const std::string folder = HostFolderOf(host_path);
  std::string temporary = JoinHostPath(folder, TemporaryName(slot.number()));
  const HostResult<HostHandle> unnamed = host_.OpenUnnamed(folder);
  if (unnamed.error == 0) {
    return std::make_unique<HostWritableFile>(host_, paths_, unnamed.value, path,
                                              std::move(host_path), Naming::kLinkedNew,
                                              std::move(temporary), std::move(slot));
  }
  if (!NoUnnamedFiles(unnamed.error)) {
    throw Failure(ErrorForOpening(unnamed.error, true), point, std::string(path),
                  OpeningTrouble("cannot create a file in", folder, unnamed.error));
  }
  const HostHandle handle = CreateNew(path, temporary, HostWriteWay::kTemporary, point);
  return std::make_unique<HostWritableFile>(host_, paths_, handle, path, std::move(host_path),
                                            Naming::kRenamed, std::move(temporary),
                                            std::move(slot));
}

TemporarySlot DosFileSystem::TakeTemporarySlot() {
  std::vector<bool>& slots = *temporary_slots_;
  size_t number = 0;
  while (number < slots.size() && slots[number]) ++number;
  if (number == slots.size()) slots.push_back(false);
  return TemporarySlot(temporary_slots_, static_cast<int>(number));
}

HostResult<HostHandle> DosFileSystem::OpenInPlace(std::string_view dos_path,
                                                  const std::string& host_path, HostWriteWay way,
                                                  FailurePoint point) {
  const HostResult<HostHandle> file = host_.OpenForWriting(host_path, way);
  if (file.error != 0) return file;
  const HostResult<uint64_t> names = host_.LinkCount(file.value);
  if (names.error == 0 && names.value <= 1) return file;
  // Nothing was written, but a failed close of a file opened for writing is a failed write.
  const int closed = host_.Close(file.value);
  if (names.error != 0 || closed != 0) {
    const int error = names.error != 0 ? names.error : closed;
    throw Failure(ErrorForFileOperation(error), point, std::string(dos_path),
                  Trouble(names.error != 0 ? "cannot look at" : "cannot close", host_path, error));
  }
  ReplaceWithOwnCopy(dos_path, host_path, point);
  return host_.OpenForWriting(host_path, way);
}

void DosFileSystem::ReplaceWithOwnCopy(std::string_view dos_path, const std::string& host_path,
                                       FailurePoint point) {
  const HostResult<HostHandle> opened = host_.OpenForReading(host_path);
  if (opened.error != 0) {
    throw Failure(ErrorForOpening(opened.error, false), point, std::string(dos_path),
                  OpeningTrouble("cannot open", host_path, opened.error));
  }
  HostReadableFile original(host_, opened.value, dos_path, host_path);
  std::string temporary = JoinHostPath(HostFolderOf(host_path), kCopyName);
  const HostHandle handle = CreateNew(dos_path, temporary, HostWriteWay::kTemporary, point);
  HostWritableFile copy(host_, paths_, handle, dos_path, host_path, Naming::kRenamed,
                        std::move(temporary));
  std::string chunk(kCopyChunk, '\0');
  for (uint64_t offset = 0;;) {
    const size_t read = original.ReadAt(offset, chunk, point);
    if (read == 0) break;
    copy.Write(std::string_view(chunk).substr(0, read), point);
    offset += read;
  }
  copy.Close(point);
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
  const DosPathResult found = paths_.Resolve(path, DosPathResolver::Purpose::kNewFile);
  // No such folder, or a folder of that name: there is no file to remove. Error 75 is also
  // what a failing look at the disk gives, and that must not pass as nothing to remove.
  if (found.error == kPathNotFound || found.names_folder) return;
  if (!found.found()) throw Failure(found.error, point, std::string(path), found.reason);
  const std::string& host = found.host_path;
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

FolderListing DosFileSystem::ListFolder(std::string_view folder, FailurePoint point) {
  // The folder's files are `folder` + "\" + name by plain concatenation, so an empty folder
  // text stands for the root folder.
  const std::string dos_folder = std::string(folder) + "\\";
  DosPathResult found = paths_.Resolve(dos_folder, DosPathResolver::Purpose::kFolder);
  FolderListing listing{std::string(folder), {}, {}};
  if (found.error == kPathNotFound) return listing;
  if (!found.found()) throw Failure(found.error, point, dos_folder, std::move(found.reason));
  listing.host_folder = std::move(found.host_path);
  HostResult<std::vector<std::string>> names = host_.ListFolder(listing.host_folder);
  if (names.error == ENOENT) return listing;
  if (names.error != 0) {
    throw Failure(ErrorForFileOperation(names.error), point, listing.folder,
                  Trouble("cannot list", listing.host_folder, names.error));
  }
  listing.names = std::move(names.value);
  return listing;
}

// A file to remove: a regular file, or a link to anything but a folder. One gone since the
// folder was listed is none; one that cannot be looked at is a failure, not passed over.
void DosFileSystem::RemoveListedFiles(const FolderListing& listing,
                                      std::span<const std::string> names, FailurePoint point) {
  const auto fail = [&](int err, std::string_view doing, const std::string& entry) {
    return Failure(ErrorForFileOperation(err), point, listing.folder, Trouble(doing, entry, err));
  };
  // Each entry is looked at first; the files among them go together. An entry that cannot be
  // looked at ends the looking, and what was chosen before it still goes.
  std::vector<std::string> files;
  std::optional<Failure> look_failure;  // comes after every name chosen
  for (const std::string& name : names) {
    std::string entry = JoinHostPath(listing.host_folder, name);
    const HostResult<HostEntryKind> kind = host_.Lstat(entry);
    if (kind.error == ENOENT || kind.error == ENOTDIR) continue;
    if (kind.error != 0) {
      look_failure = fail(kind.error, "cannot look at", entry);
      break;
    }
    if (kind.value == HostEntryKind::kLink) {
      const HostResult<HostEntryKind> target = host_.Stat(entry);
      if (target.error == 0 && target.value == HostEntryKind::kFolder) continue;
    } else if (kind.value != HostEntryKind::kRegular) {
      continue;
    }
    files.push_back(std::move(entry));
  }
  const std::vector<int> removed = host_.UnlinkAll(files);
  std::optional<Failure> failure;
  for (size_t k = 0; k < files.size(); ++k) {
    if (removed[k] == 0 || removed[k] == ENOENT) {
      paths_.NoteRemoved(files[k]);
    } else if (!failure) {
      failure = fail(removed[k], "cannot remove", files[k]);
    }
  }
  if (failure) throw *failure;
  if (look_failure) throw *look_failure;
}

// Last taken, first given up: a run waiting for the current folder must find HtmlDir free
// once it has the folder, or it would say that it waits for HtmlDir too.
DosFileSystem::~DosFileSystem() {
  for (auto folder = locked_.rbegin(); folder != locked_.rend(); ++folder) {
    host_.Close(folder->handle);
  }
}

FolderLock DosFileSystem::LockCurrentFolder(FailurePoint point, const LockWaitNotice& notice) {
  return Lock(".", std::nullopt, point, notice, [this] {
    const HostResult<std::string> current = host_.CurrentFolder();
    return current.error == 0 ? current.value : std::string(".");
  });
}

FolderLock DosFileSystem::LockFolder(std::string_view folder, FailurePoint point,
                                     const LockWaitNotice& notice) {
  const std::string dos_folder = std::string(folder) + "\\";
  DosPathResult found = paths_.Resolve(dos_folder, DosPathResolver::Purpose::kFolder);
  if (found.error == kPathNotFound) return {FolderLock::Outcome::kNoFolder};
  if (!found.found()) throw Failure(found.error, point, dos_folder, std::move(found.reason));
  const std::string& host = found.host_path;
  return Lock(host, folder, point, notice, [&host] { return host; });
}

FolderLock DosFileSystem::Lock(const std::string& host_path,
                               std::optional<std::string_view> dos_folder, FailurePoint point,
                               const LockWaitNotice& notice,
                               const std::function<std::string()>& shown_path) {
  // Only a failure or a wait asks for the path shown, which for the current folder is one
  // more look at the host.
  const auto trouble = [&](std::string_view doing, int err) {
    const std::string shown = shown_path();
    return Trouble(doing, dos_folder ? shown : "the current folder " + shown, err);
  };
  const std::string dos_path(dos_folder.value_or(""));
  const HostResult<HostFolder> opened = host_.OpenFolder(host_path);
  if (opened.error != 0) {
    throw Failure(ErrorForOpening(opened.error, true), point, dos_path,
                  trouble("cannot open", opened.error));
  }
  const HostFolder& folder = opened.value;
  // Two handles of one folder would conflict even within this process.
  for (const HostFolder& held : locked_) {
    if (held.device == folder.device && held.inode == folder.inode) {
      host_.Close(folder.handle);
      return {FolderLock::Outcome::kAlreadyLocked};
    }
  }
  int error = host_.LockFolder(folder.handle, HostLockWay::kTry);
  if (error == EWOULDBLOCK) {
    notice(shown_path());
    error = host_.LockFolder(folder.handle, HostLockWay::kWait);
  }
  if (error == 0) {
    locked_.push_back(folder);
    return {FolderLock::Outcome::kLocked};
  }
  host_.Close(folder.handle);
  std::string reason = trouble("cannot lock", error);
  if (LockIsUnavailable(error)) return {FolderLock::Outcome::kUnavailable, std::move(reason)};
  throw Failure(ErrorForFileOperation(error), point, dos_path, std::move(reason));
}

}  // namespace listora
