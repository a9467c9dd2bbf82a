#ifndef LISTORA_HOST_DOS_PATH_H_
#define LISTORA_HOST_DOS_PATH_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/failure.h"
#include "base/failure_point.h"
#include "host/drive_map.h"
#include "host/host_files.h"

namespace listora {

// Turns the board's DOS paths (C:\PCB\CNAMES.@@@) into host paths. Either separator splits
// components; a drive stands for its mapped folder (or "/" without a map); each component is
// matched as written first and otherwise without regard to letter case (a to z), the first
// such entry in byte order of names winning. On a drive or from the root, ".." never climbs
// above the drive's folder (or the root); in a path relative to the current folder "." and
// ".." keep the host's meaning.
class DosPathResolver {
 public:
  enum class Purpose {
    kExistingFile,  // every component must exist; links are followed
    kNewFile,       // the last component may be missing (it is then taken as written) and is
                    // not followed: a link there is the entry a new file replaces
    kFolder,        // every component must exist and be a folder
    kAsWritten,     // as kExistingFile, but the last component is taken as written without a
                    // look: what opening a file tries first, since most names stand on disk as
                    // the board writes them
  };

  DosPathResolver(HostFiles& host, std::optional<DriveMap> map)
      : host_(host), map_(std::move(map)) {}

  void SetDriveMap(std::optional<DriveMap> map);

  // Raises Failure: 64 for an empty path, a NUL or a name too long; 76 for a missing folder
  // or a drive the map does not name; 53 for a missing last component; 75 for a path that
  // names a folder where a file is wanted; 70 for refused access. Each failure carries the
  // DOS path and says, with the host paths, how far the path was mapped and what was wrong.
  std::string Resolve(std::string_view dos_path, Purpose purpose, FailurePoint point);

  // The host path a DOS path stands for, for the operator's eyes only: as Resolve() finds it,
  // or, when a folder on the way is missing, the folders as far as they are found and the rest
  // as written. Nothing for a path that cannot name a file (empty, a NUL) and for a drive the
  // map does not name. It never fails.
  std::optional<std::string> MapAsFarAsFound(std::string_view dos_path);

  // Keeps the remembered folder listings in step with the program's own creations and removals.
  void NoteCreated(const std::string& host_path);
  void NoteRemoved(const std::string& host_path);
  void ForgetFolder(const std::string& host_folder);

 private:
  using Listing = std::unordered_map<std::string, std::string>;  // upper-cased name -> name

  std::string ResolveOnce(std::string_view dos_path, Purpose purpose, FailurePoint point);
  std::string FindFolder(const std::string& folder, std::string_view name, FailurePoint point);
  std::string FindFolderOnHost(const std::string& folder, std::string_view name,
                               FailurePoint point);
  std::string FindFile(const std::string& folder, std::string_view name, Purpose purpose,
                       FailurePoint point);
  // A failure of the path being resolved, with what was wrong on the host.
  Failure Fail(int error_number, FailurePoint point, std::string reason) const;
  // "X:", the drive of the path being resolved.
  std::string DriveName() const;
  // What is wrong with a folder on the way, named as the drive's folder when it is one: a
  // drive mapped to a folder that is not there is the classic mistake of a new drive map.
  std::string FolderReason(const std::string& folder, int err) const;
  // What is wrong with `entry` of `folder`, which could not be looked at.
  std::string EntryReason(const std::string& folder, const std::string& entry, int err) const;
  // The entry of `folder` that equals `name` when both are upper-cased, if there is one.
  std::optional<std::string> CaseVariant(const std::string& folder, std::string_view name,
                                         FailurePoint point);
  const Listing& ListingOf(const std::string& folder, FailurePoint point);
  // False only when the folder's remembered listing holds no entry of that name in any letter
  // case, so that a new page needs no look at a name that cannot be there.
  bool HasEntryLike(const std::string& folder, std::string_view name) const;

  HostFiles& host_;
  std::optional<DriveMap> map_;
  std::map<std::string, Listing> listings_;
  // The folders found so far: host folder + "/" + the component as written, to the folder it
  // names. A run opens thousands of files in a few folders; a missing file is looked for again
  // without them, so that a folder gone meanwhile is still reported as missing.
  std::unordered_map<std::string, std::string> folders_;
  bool used_known_folder_ = false;
  // The path being resolved and its drive letter ('\0' for none), for the failures' reasons.
  std::string_view resolving_;
  char drive_ = '\0';
};

// "folder/name", without doubling the root's separator.
std::string JoinHostPath(const std::string& folder, std::string_view name);

// The folder of a host path made by JoinHostPath.
std::string HostFolderOf(const std::string& host_path);

// Why the host folder `folder` is none, by the first of its components that is missing or no
// folder: "htm does not exist in /var/www". Nothing when no component can be blamed (each
// one is a folder, or one cannot be looked at).
std::optional<std::string> MissingPartOfFolder(HostFiles& host, const std::string& folder);

}  // namespace listora

#endif  // LISTORA_HOST_DOS_PATH_H_
