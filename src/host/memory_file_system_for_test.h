#ifndef LISTORA_HOST_MEMORY_FILE_SYSTEM_FOR_TEST_H_
#define LISTORA_HOST_MEMORY_FILE_SYSTEM_FOR_TEST_H_

// Files held in memory, for unit tests and benchmarks that drive the readers and writers from
// bytes made in the test. Not part of the program.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "host/file_system.h"
#include "text/text_rules.h"

namespace listora::test_files {

// A file read by byte position over bytes that the test owns; reads past the end give fewer
// bytes, as a real file does.
class MemoryReadableFile : public ReadableFile {
 public:
  explicit MemoryReadableFile(std::string bytes) : bytes_(std::move(bytes)) {}

  size_t ReadAt(uint64_t offset, std::span<char> out, FailurePoint) override {
    if (offset >= bytes_.size()) return 0;
    const size_t count = std::min<uint64_t>(out.size(), bytes_.size() - offset);
    std::memcpy(out.data(), bytes_.data() + offset, count);
    return count;
  }
  uint64_t Length(FailurePoint) override { return bytes_.size(); }

 private:
  std::string bytes_;
};

// A file system of named byte strings. Names are matched without regard to letter case and
// kept as first created; a missing file fails to open with error 53 at the given point.
class MemoryFileSystem : public FileSystem {
 public:
  void Add(std::string_view path, std::string bytes) { Entry(path) = std::move(bytes); }
  bool Exists(std::string_view path) const { return files_.contains(Key(path)); }
  // The bytes of a file; an empty string when there is none.
  std::string Bytes(std::string_view path) const {
    const auto found = files_.find(Key(path));
    return found == files_.end() ? std::string() : found->second;
  }
  // Every file's name as it was first created, in name order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [key, name] : names_) names.push_back(name);
    return names;
  }
  // How often a file was opened for reading.
  int ReadOpens(std::string_view path) const {
    const auto found = read_opens_.find(Key(path));
    return found == read_opens_.end() ? 0 : found->second;
  }

  void SetDriveMap(std::optional<DriveMap>) override {}

  std::unique_ptr<ReadableFile> OpenForReading(std::string_view path, FailurePoint point) override {
    ++read_opens_[Key(path)];
    const auto found = files_.find(Key(path));
    if (found == files_.end()) throw Failure(kFileNotFound, point, std::string(path), {});
    return std::make_unique<MemoryReadableFile>(found->second);
  }

  // A kReplace file shows under its name only once it is closed.
  std::unique_ptr<WritableFile> OpenForWriting(std::string_view path, WriteMode mode,
                                               FailurePoint) override {
    if (mode == WriteMode::kReplace) return std::make_unique<MemoryWritableFile>(*this, path);
    std::string& bytes = Entry(path);
    if (mode == WriteMode::kCreate) bytes.clear();
    return std::make_unique<MemoryWritableFile>(bytes,
                                                mode == WriteMode::kAppend ? bytes.size() : 0);
  }

  void RemoveIfExists(std::string_view path, FailurePoint) override {
    files_.erase(Key(path));
    names_.erase(Key(path));
  }

  // The files directly in `folder`, by the names they were made under.
  FolderListing ListFolder(std::string_view folder, FailurePoint) override {
    FolderListing listing{std::string(folder), Key(folder) + "\\", {}};
    for (const auto& [key, name] : names_) {
      if (key.starts_with(listing.host_folder) &&
          key.find('\\', listing.host_folder.size()) == std::string::npos) {
        listing.names.push_back(name.substr(listing.host_folder.size()));
      }
    }
    return listing;
  }
  void RemoveListedFiles(const FolderListing& listing, std::span<const std::string> names,
                         FailurePoint point) override {
    for (const std::string& name : names) RemoveIfExists(listing.host_folder + name, point);
  }

  // Nothing else runs in memory: every lock is free.
  FolderLock LockCurrentFolder(FailurePoint, const LockWaitNotice&) override { return {}; }
  FolderLock LockFolder(std::string_view, FailurePoint, const LockWaitNotice&) override {
    return {};
  }

  // In memory a file has no host path but the name it is kept under.
  std::optional<std::string> HostPathOf(std::string_view path) override { return Key(path); }

  // Files named by their text have nothing to link: every linked file is missing, and the
  // tree is left as it is.
  void KeepFilesRead() override {}
  void NoteFileRead(std::string_view) override {}
  void FindLinkTarget(std::string_view directory, std::string_view name,
                      LinkTarget& target) override {
    target.kind = LinkTarget::Kind::kMissing;
    target.shown = Key(std::string(directory) + std::string(name));
  }
  LinkTreeReport UpdateLinkTree(std::string_view, const LinkTreePlan&) override { return {}; }

 private:
  // Writes into the byte string of a file of the system, sequentially or at a position; a
  // replacing file writes bytes of its own and puts them under its name when it closes.
  class MemoryWritableFile : public WritableFile {
   public:
    MemoryWritableFile(std::string& bytes, size_t position) : bytes_(bytes), position_(position) {}
    MemoryWritableFile(MemoryFileSystem& fs, std::string_view path)
        : bytes_(staged_), position_(0), replacing_(&fs), path_(path) {}
    void Write(std::string_view bytes, FailurePoint point) override {
      WriteAt(position_, bytes, point);
      position_ += bytes.size();
    }
    void WriteAt(uint64_t offset, std::string_view bytes, FailurePoint) override {
      if (bytes_.size() < offset + bytes.size()) bytes_.resize(offset + bytes.size(), '\0');
      bytes_.replace(offset, bytes.size(), bytes);
    }
    void Close(FailurePoint) override {
      if (replacing_ != nullptr) replacing_->Entry(path_) = std::move(staged_);
    }

   private:
    std::string staged_;
    std::string& bytes_;
    size_t position_;
    MemoryFileSystem* replacing_ = nullptr;
    std::string path_;
  };

  static std::string Key(std::string_view path) { return UpperCase(path); }
  std::string& Entry(std::string_view path) {
    names_.try_emplace(Key(path), std::string(path));
    return files_[Key(path)];
  }

  std::map<std::string, std::string> files_;  // by upper-cased name; nodes never move
  std::map<std::string, std::string> names_;  // upper-cased name to the name first created
  std::map<std::string, int> read_opens_;
};

}  // namespace listora::test_files

#endif  // LISTORA_HOST_MEMORY_FILE_SYSTEM_FOR_TEST_H_
