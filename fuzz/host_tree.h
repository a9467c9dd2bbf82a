#ifndef LISTORA_FUZZ_HOST_TREE_H_
#define LISTORA_FUZZ_HOST_TREE_H_

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "host/host_files.h"
#include "host/memory_host_files.h"

namespace listora::fuzz {

// A relative path from the input as a host path below `top`: separators either way, and every
// empty, "." or ".." component dropped, so that the tree stays below `top`.
inline std::string HostPathBelow(std::string_view top, std::string_view relative) {
  std::string path(top);
  size_t start = 0;
  for (size_t i = 0; i <= relative.size(); ++i) {
    if (i < relative.size() && relative[i] != '/' && relative[i] != '\\') continue;
    const std::string_view part = relative.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == "." || part == ".." || part.find('\0') != part.npos) continue;
    path += '/';
    path += part;
  }
  return path;
}

// Files of the input put below `top`: up to `most` pairs of fields, a relative path and the
// file's bytes. A path that names no file of its own, or one standing on a file, is passed by.
inline void AddFiles(FuzzInput& input, MemoryHostFiles& host, std::string_view top, size_t most) {
  for (size_t count = 0; count < most && !input.AtEnd(); ++count) {
    const std::string path = HostPathBelow(top, input.Field());
    const std::string_view bytes = input.Field();
    if (path.size() == top.size() || path.size() > 512) continue;
    if (host.KindAt(path).has_value()) continue;
    const size_t slash = path.rfind('/');
    const auto folder = host.KindAt(path.substr(0, slash));
    if (folder.has_value() && *folder != HostEntryKind::kFolder) continue;
    host.AddFile(path, std::string(bytes));
  }
}

// Every regular file below `folder` ("/" for the whole tree) with its bytes, by host path,
// links not followed.
inline void CollectFiles(HostFiles& host, const std::string& folder,
                         std::map<std::string, std::string>& files) {
  const HostResult<std::vector<std::string>> names = host.ListFolder(folder);
  for (const std::string& name : names.value) {
    const std::string path = (folder == "/" ? "" : folder) + "/" + name;
    const HostResult<HostEntryKind> kind = host.Lstat(path);
    if (kind.error != 0) continue;
    if (kind.value == HostEntryKind::kFolder) CollectFiles(host, path, files);
    if (kind.value != HostEntryKind::kRegular) continue;
    const HostResult<HostHandle> file = host.OpenForReading(path);
    std::string bytes;
    char buffer[4096];
    for (uint64_t offset = 0;;) {
      const HostResult<size_t> read = host.ReadAt(file.value, offset, buffer);
      if (read.error != 0 || read.value == 0) break;
      bytes.append(buffer, read.value);
      offset += read.value;
    }
    host.Close(file.value);
    files[path] = std::move(bytes);
  }
}

}  // namespace listora::fuzz

#endif  // LISTORA_FUZZ_HOST_TREE_H_
