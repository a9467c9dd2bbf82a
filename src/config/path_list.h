#ifndef LISTORA_CONFIG_PATH_LIST_H_
#define LISTORA_CONFIG_PATH_LIST_H_

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/file_role.h"
#include "base/run_status.h"
#include "host/file_system.h"

namespace listora {

// A text file of directory-text paths, one per line, named by a setting: the skip list and
// the members list. The operator may change it while a run goes on, so every question sees it
// as it stands: it is read again unless it is the very version read before (the same device,
// inode, size, modification and change times), changed before that reading began, which is
// the same answer as reading it. Once its bytes are those of the reading before, its lines are
// taken apart and answer from then on, so that it is looked through only while it changes.
class PathList {
 public:
  // How a line is compared: upper-cased as it stands (the members list), or with its blanks
  // at both ends removed first (the skip list).
  enum class LineForm { kAsWritten, kTrimmed };

  // `blanks_to`, when given, is told once of the first line with a blank before or after its
  // path, which in the kAsWritten form can never match.
  PathList(std::string_view path, LineForm form, ReadRole role, RunStatus* blanks_to = nullptr)
      : path_(path), form_(form), role_(role), blanks_to_(blanks_to) {}

  // Whether a line of the list, in its form and upper-cased, is exactly `upper_path`.
  bool Holds(FileSystem& fs, std::string_view upper_path);

 private:
  // Whether the list is still the version read last, which no change can have met since.
  bool Unchanged(FileSystem& fs) const;
  void ReadBytes(FileSystem& fs);
  // The part of a line that is compared.
  std::string_view LineOf(std::string_view line) const;
  void TakeApart();
  void CheckBlanks(int line_number, std::string_view line);

  std::string path_;
  LineForm form_;
  ReadRole role_;
  RunStatus* blanks_to_;  // nobody once told
  std::string buffer_;    // this reading: its first size_ bytes
  size_t size_ = 0;
  std::string parsed_;  // the reading before
  bool has_parsed_ = false;
  bool lines_built_ = false;
  std::unordered_set<std::string> lines_;  // of parsed_, in their compared form, upper-cased
  std::optional<HostIdentity> version_;    // of the reading in buffer_, where known
  int64_t read_at_ = 0;                    // the change clock as that reading began
};

}  // namespace listora

#endif  // LISTORA_CONFIG_PATH_LIST_H_
