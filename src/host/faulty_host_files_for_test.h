#ifndef LISTORA_HOST_FAULTY_HOST_FILES_FOR_TEST_H_
#define LISTORA_HOST_FAULTY_HOST_FILES_FOR_TEST_H_

// Host files that fail chosen operations, for tests that sweep a failure over every host
// operation of a whole run. Not part of the program.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_files.h"

namespace listora::test_files {

// What an injected failure looks like to the program.
enum class FaultClass {
  kNotFound,       // ENOENT
  kMissingFolder,  // ENOTDIR
  kPermission,     // EACCES
  kDiskFull,       // ENOSPC
  kTooManyFiles,   // EMFILE
  kShortWrite,     // a write takes only the front half of its bytes; other operations go on
  kOther,          // EIO
};

// Which operations fail, counted from 1 in the order the run makes them.
enum class FaultSpan {
  kNone,
  kOnly,    // operation `first` alone
  kFromOn,  // operation `first` and every one after it
};

// Passes every host operation on to `inner`, counting them, except the chosen ones, which
// fail with the chosen class instead of taking place. A failing Close still gives the handle
// up, as close(2) does. Once a run makes more operations than `budget`, every further
// operation fails as EIO so that a run that never stops on its own is ended and seen; at
// twice the budget the test program is aborted, since a destructor may be on the way and
// nothing can be thrown.
class FaultyHostFiles : public HostFiles {
 public:
  FaultyHostFiles(HostFiles& inner, FaultClass fault, FaultSpan span, uint64_t first,
                  uint64_t budget)
      : inner_(inner), fault_(fault), span_(span), first_(first), budget_(budget) {}

  // The operations made so far, failed ones included.
  uint64_t operations() const { return operations_; }
  bool over_budget() const { return operations_ > budget_; }
  // What each operation did and on which path ("write ./debug.htm"; the close of a file
  // opened for writing is "close written"), when asked for at the start.
  void RecordOperations() { record_ = true; }
  const std::vector<std::string>& recorded() const { return recorded_; }
  // The first operation that failed or was cut short, as recorded; empty when none did.
  const std::string& first_fault() const { return first_fault_; }
  uint64_t faults() const { return faults_; }
  // The base names of the paths of every operation that failed.
  const std::set<std::string>& failed_names() const { return failed_names_; }
  // Whether the last removal of a temporary file of that name ("listora.tmp", "listora1.tmp",
  // "listora.cpy", a link tree's "listora-link.tmp") was refused here, so that it may stand.
  bool temporary_removal_refused(const std::string& name) const {
    return refused_temporaries_.contains(name);
  }

  HostResult<HostEntryKind> Stat(const std::string& path) override {
    if (const int error = Fault("stat", path)) return {error};
    return inner_.Stat(path);
  }
  HostResult<HostEntryKind> Lstat(const std::string& path) override {
    if (const int error = Fault("lstat", path)) return {error};
    return inner_.Lstat(path);
  }
  HostResult<std::vector<std::string>> ListFolder(const std::string& path) override {
    if (const int error = Fault("list", path)) return {error};
    return inner_.ListFolder(path);
  }
  HostResult<HostIdentity> Identify(const std::string& path) override {
    if (const int error = Fault("identify", path)) return {error};
    return inner_.Identify(path);
  }
  HostResult<HostIdentity> IdentifyOpen(HostHandle file) override {
    if (const int error = Fault("identify open", PathOf(file))) return {error};
    return inner_.IdentifyOpen(file);
  }
  int64_t ChangeClock() override { return inner_.ChangeClock(); }
  HostResult<HostHandle> OpenForReading(const std::string& path) override {
    if (const int error = Fault("open for reading", path)) return {error};
    const HostResult<HostHandle> opened = inner_.OpenForReading(path);
    if (opened.error == 0) paths_[opened.value] = {path, false};
    return opened;
  }
  HostResult<HostHandle> OpenForWriting(const std::string& path, HostWriteWay way) override {
    if (const int error = Fault("open for writing", path)) return {error};
    const HostResult<HostHandle> opened = inner_.OpenForWriting(path, way);
    if (opened.error == 0) {
      paths_[opened.value] = {path, true};
      if (IsTemporary(path)) refused_temporaries_.erase(BaseName(path));
    }
    return opened;
  }
  HostResult<HostHandle> OpenUnnamed(const std::string& folder) override {
    if (const int error = Fault("open unnamed in", folder)) return {error};
    const HostResult<HostHandle> opened = inner_.OpenUnnamed(folder);
    if (opened.error == 0) paths_[opened.value] = {folder + "/(unnamed)", true};
    return opened;
  }
  int LinkUnnamed(HostHandle file, const std::string& path, HostWriteWay way) override {
    if (const int error = Fault("link", PathOf(file) + " to " + path, path)) return error;
    const int linked = inner_.LinkUnnamed(file, path, way);
    if (linked == 0 && IsTemporary(path)) refused_temporaries_.erase(BaseName(path));
    return linked;
  }
  HostResult<size_t> ReadAt(HostHandle file, uint64_t offset, std::span<char> out) override {
    if (const int error = Fault("read", PathOf(file))) return {error};
    return inner_.ReadAt(file, offset, out);
  }
  HostResult<uint64_t> Length(HostHandle file) override {
    if (const int error = Fault("length", PathOf(file))) return {error};
    return inner_.Length(file);
  }
  HostResult<uint64_t> LinkCount(HostHandle file) override {
    if (const int error = Fault("link count", PathOf(file))) return {error};
    return inner_.LinkCount(file);
  }
  HostResult<size_t> Write(HostHandle file, std::string_view bytes) override {
    if (const int error = Fault("write", PathOf(file))) return {error};
    return inner_.Write(file, Shortened(bytes));
  }
  HostResult<size_t> WriteAt(HostHandle file, uint64_t offset, std::string_view bytes) override {
    if (const int error = Fault("write at", PathOf(file))) return {error};
    return inner_.WriteAt(file, offset, Shortened(bytes));
  }
  int Close(HostHandle file) override {
    const auto open = paths_.find(file);
    const bool written = open != paths_.end() && open->second.written;
    const int error = Fault(written ? "close written" : "close", PathOf(file));
    paths_.erase(file);
    const int closed = inner_.Close(file);
    return error != 0 ? error : closed;
  }
  HostResult<HostFolder> OpenFolder(const std::string& path) override {
    if (const int error = Fault("open folder", path)) return {error};
    const HostResult<HostFolder> opened = inner_.OpenFolder(path);
    if (opened.error == 0) paths_[opened.value.handle] = {path, false};
    return opened;
  }
  int LockFolder(HostHandle folder, HostLockWay way) override {
    if (const int error =
            Fault(way == HostLockWay::kTry ? "lock" : "wait for lock", PathOf(folder))) {
      return error;
    }
    return inner_.LockFolder(folder, way);
  }
  HostResult<std::string> CurrentFolder() override {
    if (const int error = Fault("current folder", ".")) return {error};
    return inner_.CurrentFolder();
  }
  int Unlink(const std::string& path) override {
    const int error = Fault("unlink", path);
    NoteTemporaryRemoval(path, error);
    return error != 0 ? error : inner_.Unlink(path);
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (const int error = Fault("rename", from + " to " + to, from)) return error;
    const int moved = inner_.Rename(from, to);
    if (moved == 0 && IsTemporary(from)) refused_temporaries_.erase(BaseName(from));
    return moved;
  }
  HostResult<HostHandle> OpenFolderIn(HostHandle folder, const std::string& name) override {
    const std::string path = PathIn(folder, name);
    if (const int error = Fault("open folder in", path)) return {error};
    const HostResult<HostHandle> opened = inner_.OpenFolderIn(folder, name);
    if (opened.error == 0) paths_[opened.value] = {path, false};
    return opened;
  }
  HostResult<std::vector<std::string>> ListFolderIn(HostHandle folder) override {
    if (const int error = Fault("list in", PathOf(folder))) return {error};
    return inner_.ListFolderIn(folder);
  }
  HostResult<HostEntryKind> LstatIn(HostHandle folder, const std::string& name) override {
    if (const int error = Fault("lstat in", PathIn(folder, name))) return {error};
    return inner_.LstatIn(folder, name);
  }
  HostResult<std::string> ReadLinkIn(HostHandle folder, const std::string& name) override {
    if (const int error = Fault("read link in", PathIn(folder, name))) return {error};
    return inner_.ReadLinkIn(folder, name);
  }
  int MakeLinkIn(HostHandle folder, const std::string& name, const std::string& target,
                 HostWriteWay way) override {
    const std::string path = PathIn(folder, name);
    if (const int error = Fault("make link in", path)) return error;
    const int made = inner_.MakeLinkIn(folder, name, target, way);
    if (made == 0 && IsTemporary(path)) refused_temporaries_.erase(BaseName(path));
    return made;
  }
  int MakeFolderIn(HostHandle folder, const std::string& name) override {
    if (const int error = Fault("make folder in", PathIn(folder, name))) return error;
    return inner_.MakeFolderIn(folder, name);
  }
  int UnlinkIn(HostHandle folder, const std::string& name) override {
    const std::string path = PathIn(folder, name);
    const int error = Fault("unlink in", path);
    NoteTemporaryRemoval(path, error);
    return error != 0 ? error : inner_.UnlinkIn(folder, name);
  }
  int RemoveFolderIn(HostHandle folder, const std::string& name) override {
    if (const int error = Fault("remove folder in", PathIn(folder, name))) return error;
    return inner_.RemoveFolderIn(folder, name);
  }
  int RenameIn(HostHandle folder, const std::string& from, const std::string& to) override {
    const std::string path = PathIn(folder, from);
    if (const int error = Fault("rename in", path + " to " + to, path)) return error;
    const int moved = inner_.RenameIn(folder, from, to);
    if (moved == 0 && IsTemporary(path)) refused_temporaries_.erase(BaseName(path));
    return moved;
  }

 private:
  static bool IsTemporary(std::string_view path) {
    const std::string name = BaseName(path);
    // "listora.tmp", or "listora1.tmp" and on for one written while another is open.
    return name == "listora.cpy" || (name.starts_with("listora") && name.ends_with(".tmp"));
  }
  // A removal of a temporary file refused here (`error`) may leave it standing; one let through
  // takes that back.
  void NoteTemporaryRemoval(const std::string& path, int error) {
    if (!IsTemporary(path)) return;
    if (error != 0) {
      refused_temporaries_.insert(BaseName(path));
    } else {
      refused_temporaries_.erase(BaseName(path));
    }
  }
  static std::string BaseName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  }

  std::string PathOf(HostHandle file) const {
    const auto found = paths_.find(file);
    return found == paths_.end() ? "(no open file)" : found->second.path;
  }
  // The path of an entry of a folder held open, as the operations' records show it.
  std::string PathIn(HostHandle folder, const std::string& name) const {
    return PathOf(folder) + "/" + name;
  }

  // Counts one operation; the errno it is to fail with, or 0 when it takes place. A write of
  // the short-write class takes place, shortened by Shortened().
  int Fault(std::string_view what, const std::string& shown, std::string_view path = {}) {
    ++operations_;
    if (operations_ > 2 * budget_) {
      std::fprintf(stderr, "a run goes on failing at operation %llu: %s %s\n",
                   static_cast<unsigned long long>(operations_), std::string(what).c_str(),
                   shown.c_str());
      std::abort();
    }
    const auto description = [&] { return std::string(what) + " " + shown; };
    if (record_) recorded_.push_back(description());
    shortens_ = false;
    if (over_budget()) return EIO;
    const bool chosen = span_ == FaultSpan::kOnly     ? operations_ == first_
                        : span_ == FaultSpan::kFromOn ? operations_ >= first_
                                                      : false;
    if (!chosen) return 0;
    if (fault_ == FaultClass::kShortWrite) {
      if (!what.starts_with("write")) return 0;
      shortens_ = true;
    }
    if (faults_++ == 0) first_fault_ = description();
    failed_names_.insert(BaseName(path.empty() ? shown : path));
    return ErrnoOf(fault_);
  }

  // The front half of `bytes`, rounded up, for a write being cut short: fewer bytes than
  // given whenever there are two or more, and never none, which would tell of a full disk.
  std::string_view Shortened(std::string_view bytes) const {
    return shortens_ ? bytes.substr(0, bytes.size() - bytes.size() / 2) : bytes;
  }

  static int ErrnoOf(FaultClass fault) {
    switch (fault) {
      case FaultClass::kNotFound:
        return ENOENT;
      case FaultClass::kMissingFolder:
        return ENOTDIR;
      case FaultClass::kPermission:
        return EACCES;
      case FaultClass::kDiskFull:
        return ENOSPC;
      case FaultClass::kTooManyFiles:
        return EMFILE;
      case FaultClass::kShortWrite:
        return 0;
      case FaultClass::kOther:
        return EIO;
    }
    return EIO;
  }

  HostFiles& inner_;
  FaultClass fault_;
  FaultSpan span_;
  uint64_t first_;
  uint64_t budget_;
  uint64_t operations_ = 0;
  uint64_t faults_ = 0;
  bool shortens_ = false;  // the write being made is cut short
  bool record_ = false;
  std::set<std::string> refused_temporaries_;
  std::vector<std::string> recorded_;
  std::string first_fault_;
  std::set<std::string> failed_names_;
  struct OpenFile {
    std::string path;
    bool written;
  };
  std::map<HostHandle, OpenFile> paths_;  // by handle
};

}  // namespace listora::test_files

#endif  // LISTORA_HOST_FAULTY_HOST_FILES_FOR_TEST_H_
