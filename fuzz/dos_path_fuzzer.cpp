// Resolves arbitrary DOS paths through an arbitrary drive map on a host tree held in memory,
// for every purpose, once with a resolver that has seen nothing and once with one that has
// resolved every earlier path (its remembered folders and listings). Both must agree, reasons
// included; only the error numbers of a path lookup may come out; what is found is what was
// asked for (a regular file, a folder), and a file wanted where a folder is is said to be one;
// and on a tree without links a path on a drive never leaves the drive's folder, however many
// ".." it holds.
//
// Input: a field holding listora.drv's text; a byte giving how many entries follow (at most
// 32); that many pairs of fields, a path below /h and what stands there (a first byte "D": a
// folder; "L": a link to the rest; anything else: a file of those bytes); then DOS paths, one
// per LF-ended line, at most 16.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "fuzz_input.h"
#include "host/dos_path.h"
#include "host/drive_map.h"
#include "host/memory_host_files.h"
#include "host_tree.h"

namespace {

using listora::DosPathResolver;
using listora::fuzz::Require;

bool IsLookupError(int error) {
  return error == listora::kFileNotFound || error == listora::kBadFileName ||
         error == listora::kPermissionDenied || error == listora::kPathFileAccessError ||
         error == listora::kPathNotFound;
}

// The folder a drive letter stands for, when the map names one below the tree's top.
std::optional<std::string> DriveFolder(const std::optional<listora::DriveMap>& map,
                                       std::string_view dos_path) {
  if (!map || dos_path.size() < 2 || !listora::IsDriveLetter(dos_path[0]) || dos_path[1] != ':') {
    return std::nullopt;
  }
  return map->FolderOf(dos_path[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  const listora::DriveMapParse parse = listora::ParseDriveMap(input.Field());
  listora::MemoryHostFiles host("/h");
  const size_t entries = input.Byte() % 33;
  bool links = false;
  for (size_t i = 0; i < entries; ++i) {
    const std::string path = listora::fuzz::HostPathBelow("/h", input.Field());
    const std::string_view what = input.Field();
    if (path == "/h" || host.KindAt(path).has_value()) continue;
    if (!what.empty() && what[0] == 'D') {
      host.AddFolder(path);
    } else if (!what.empty() && what[0] == 'L') {
      host.AddLink(path, std::string(what.substr(1)));
      links = true;
    } else {
      host.AddFile(path, std::string(what));
    }
  }

  DosPathResolver warm(host, parse.map);
  const std::string_view paths = input.Rest();
  size_t start = 0;
  for (int count = 0; count < 16 && start < paths.size(); ++count) {
    const size_t end = std::min(paths.find('\n', start), paths.size());
    const std::string_view dos_path = paths.substr(start, end - start);
    start = end + 1;
    for (const DosPathResolver::Purpose purpose :
         {DosPathResolver::Purpose::kExistingFile, DosPathResolver::Purpose::kNewFile,
          DosPathResolver::Purpose::kFolder, DosPathResolver::Purpose::kAsWritten}) {
      DosPathResolver cold(host, parse.map);
      const listora::DosPathResult first = cold.Resolve(dos_path, purpose);
      const listora::DosPathResult again = warm.Resolve(dos_path, purpose);
      Require(again.host_path == first.host_path && again.error == first.error &&
                  again.reason == first.reason && again.names_folder == first.names_folder,
              "what a resolver remembers never changes what a path resolves to");
      if (first.error != 0) {
        Require(IsLookupError(first.error), "a lookup fails only as a path lookup can");
        const bool folder = purpose != DosPathResolver::Purpose::kFolder &&
                            first.error == listora::kPathFileAccessError &&
                            cold.Resolve(dos_path, DosPathResolver::Purpose::kFolder).found();
        Require(first.names_folder == folder,
                "a path said to name a folder is one that resolves as a folder");
        continue;
      }
      const listora::HostResult<listora::HostEntryKind> kind = host.Stat(first.host_path);
      if (purpose == DosPathResolver::Purpose::kExistingFile) {
        Require(kind.error == 0 && kind.value == listora::HostEntryKind::kRegular,
                "an existing file resolves to a regular file");
      }
      if (purpose == DosPathResolver::Purpose::kFolder) {
        Require(kind.error == 0 && kind.value == listora::HostEntryKind::kFolder,
                "a folder resolves to a folder");
      }
      const std::optional<std::string> drive = DriveFolder(parse.map, dos_path);
      if (!links && drive && drive->starts_with("/h") && drive->find("/.") == std::string::npos) {
        Require(first.host_path == *drive || first.host_path.starts_with(*drive + "/") ||
                    (drive->ends_with("/") && first.host_path.starts_with(*drive)),
                "a path on a drive stays in the drive's folder");
      }
    }
  }
  return 0;
}
