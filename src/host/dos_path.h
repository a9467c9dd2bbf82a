#ifndef LISTORA_HOST_DOS_PATH_H_
#define LISTORA_HOST_DOS_PATH_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/drive_map.h"
#include "host/host_files.h"

namespace listora {

// What a DOS path came to: the host path it stands for, or the error number of what is
// missing or wrong, and where.
struct DosPathResult {
  std::string host_path{};  // when found
  // 0 when found; else 64 for a path that can name no file (empty, a NUL, a name too long);
  // 76 for a missing folder or a drive the map does not name; 53 for a missing last
  // component; 75 for a path that names a folder where a file is wanted; or the number of a
  // look that the host refused (70 for refused access).
  int error = 0;
  std::string reason{};       // what was wrong, told with the host paths
  bool names_folder = false;  // a file was wanted and the path names a folder that is there

  bool found() const { return error == 0; }
};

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

  // From now on drives stand for the folders of `map`; what is known of the host goes.
  void SetDriveMap(std::optional<DriveMap> map);

  // The host path of `dos_path` for `purpose`, or what stands in the way. Never a failure:
  // the file system raises one where it needs the path.
  DosPathResult Resolve(std::string_view dos_path, Purpose purpose);

  // The host path a DOS path stands for, for the operator's eyes only: as Resolve() finds it,
  // or, when a folder on the way is missing, the folders as far as they are found and the rest
  // as written. Nothing for a path that cannot name a file (empty, a NUL) and for a drive the
  // map does not name.
  std::optional<std::string> MapAsFarAsFound(std::string_view dos_path);

  // The program's own changes to the host, which keep what is known of it true: a file it
  // made at `host_path`, and an entry it removed there or replaced by one of another kind.
  void NoteCreated(const std::string& host_path);
  void NoteRemoved(const std::string& host_path);

 private:
  // A map by text that is asked with a string_view, so that a look makes no string.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  template <typename Value>
  using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;
  using Listing = std::unordered_map<std::string, std::string>;  // upper-cased name -> name

  // What is known of one host folder: the folders found in it, by the name as the board
  // writes it, and, once a name had to be matched in another letter case, its listing.
  struct KnownFolder {
    TextMap<std::string> folders;
    std::optional<Listing> listing;
  };

  // One walk along a DOS path: its drive letter ('\0' for none), for the reasons of its
  // failures; whether folders may be taken from what is known; whether any was.
  struct Walk {
    char drive = '\0';
    bool trusts_known = true;
    bool used_known = false;
  };

  DosPathResult WalkPath(std::string_view dos_path, Purpose purpose, Walk& walk);
  // The host folder a path's drive, root or current folder stands for, before its components.
  DosPathResult StartFolder(std::string_view dos_path, Walk& walk) const;
  // A path without a last name: the folder `folder` itself, which is no file.
  DosPathResult NamedFolder(const Walk& walk, std::string folder, Purpose purpose);
  DosPathResult FindFolder(Walk& walk, const std::string& folder, std::string_view name);
  DosPathResult FindFolderOnHost(const Walk& walk, const std::string& folder,
                                 std::string_view name);
  DosPathResult FindFile(const Walk& walk, const std::string& folder, std::string_view name,
                         Purpose purpose);
  // The failure of a walk, with what was wrong on the host.
  DosPathResult Failed(const Walk& walk, int error_number, std::string reason) const;
  // What is wrong with a folder on the way, named as the drive's folder when it is one: a
  // drive mapped to a folder that is not there is the classic mistake of a new drive map.
  std::string FolderReason(const Walk& walk, const std::string& folder, int err) const;
  // What is wrong with `entry` of `folder`, which could not be looked at.
  std::string EntryReason(const Walk& walk, const std::string& folder, const std::string& entry,
                          int err) const;
  // The entry of `folder` that equals `name` when both are upper-cased: its name, nullptr for
  // none, or the errno of a listing that failed.
  HostResult<const std::string*> CaseVariant(const std::string& folder, std::string_view name);
  // False only when the folder's listing is known and holds no entry of that name in any
  // letter case, so that a new page needs no look at a name that cannot be there.
  bool HasEntryLike(const std::string& folder, std::string_view name) const;
  KnownFolder& KnownOf(std::string_view folder);

  HostFiles& host_;
  std::optional<DriveMap> map_;
  // What is known of the host, by host folder. A run opens thousands of files in a few
  // folders, so each folder on the way is looked at once and listed at most once. One rule
  // keeps it true: what may have changed is dropped. The program's own removals drop what is
  // known of their folder; a path that comes to nothing through known folders drops them and
  // is walked again on the host, so that a folder gone meanwhile is reported as missing. The
  // program's own new files are added to the listings.
  TextMap<KnownFolder> known_;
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
