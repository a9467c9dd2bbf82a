#include "host/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "host/error_number.h"
#include "host/failure.h"
#include "text/text_rules.h"

namespace listora {
namespace {

constexpr size_t kMaxNameLength = 255;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string_view> SplitComponents(std::string_view rest) {
  std::vector<std::string_view> components;
  size_t start = 0;
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || IsSeparator(rest[i])) {
      if (i > start) components.push_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }
  return components;
}

// A failure to look into a folder of the path: a missing folder is 76, not 53.
int ErrorForMissingParent(int err) {
  return err == ENOENT ? kPathNotFound : ErrorNumberForErrno(err);
}

// The same folder written with or without trailing separators ("board/" and "board") must
// share one remembered listing.
std::string FolderKey(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::pair<std::string, std::string> SplitHostPath(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return {".", host_path};
  return {slash == 0 ? "/" : host_path.substr(0, slash), host_path.substr(slash + 1)};
}

}  // namespace

std::string JoinHostPath(const std::string& folder, std::string_view name) {
  std::string joined = folder;
  if (joined.empty() || joined.back() != '/') joined.push_back('/');
  joined.append(name);
  return joined;
}

std::string DosPathResolver::Resolve(std::string_view dos_path, Purpose purpose,
                                     FailurePoint point) {
  if (dos_path.empty() || dos_path.find('\0') != std::string_view::npos) {
    throw Failure(kBadFileName, point);
  }
  std::string current;
  std::string_view rest = dos_path;
  if (dos_path.size() >= 2 && IsDriveLetter(dos_path[0]) && dos_path[1] == ':') {
    if (map_) {
      std::optional<std::string> folder = map_->FolderOf(dos_path[0]);
      if (!folder) throw Failure(kPathNotFound, point);
      current = *folder;
    } else {
      current = "/";
    }
    rest.remove_prefix(2);
  } else {
    current = IsSeparator(dos_path[0]) ? "/" : ".";
  }

  const std::vector<std::string_view> components = SplitComponents(rest);
  if (components.empty()) {
    if (purpose != Purpose::kFolder) throw Failure(kPathFileAccessError, point);
    struct stat info;
    if (stat(current.c_str(), &info) != 0) throw Failure(ErrorForMissingParent(errno), point);
    if (!S_ISDIR(info.st_mode)) throw Failure(kPathNotFound, point);
  }
  for (size_t i = 0; i < components.size(); ++i) {
    const std::string_view component = components[i];
    const bool last = i + 1 == components.size();
    if (component.size() > kMaxNameLength) throw Failure(kBadFileName, point);
    if (component == "." || component == "..") {
      if (last && purpose != Purpose::kFolder) throw Failure(kPathFileAccessError, point);
      current = JoinHostPath(current, component);
      continue;
    }
    std::string candidate = JoinHostPath(current, component);
    struct stat info;
    if (stat(candidate.c_str(), &info) != 0) {
      const int err = errno;
      if (err != ENOENT) throw Failure(ErrorForMissingParent(err), point);
      if (lstat(candidate.c_str(), &info) == 0) {
        // An entry of exactly this name exists, but is a link to nothing.
        if (!last || purpose == Purpose::kFolder) throw Failure(kPathNotFound, point);
        if (purpose == Purpose::kExistingFile) throw Failure(kFileNotFound, point);
        return candidate;
      }
      const Listing& listing = ListingOf(current, point);
      const auto match = listing.find(UpperCase(component));
      if (match == listing.end()) {
        if (!last || purpose == Purpose::kFolder) throw Failure(kPathNotFound, point);
        if (purpose == Purpose::kExistingFile) throw Failure(kFileNotFound, point);
        return candidate;
      }
      candidate = JoinHostPath(current, match->second);
      if (stat(candidate.c_str(), &info) != 0) {
        const int again = errno;
        if (last && purpose == Purpose::kExistingFile && again == ENOENT) {
          throw Failure(kFileNotFound, point);
        }
        if (last && purpose == Purpose::kNewFile) return candidate;
        throw Failure(ErrorForMissingParent(again), point);
      }
    }
    const bool wants_folder = !last || purpose == Purpose::kFolder;
    if (wants_folder != S_ISDIR(info.st_mode)) {
      throw Failure(wants_folder ? kPathNotFound : kPathFileAccessError, point);
    }
    current = std::move(candidate);
  }
  return current;
}

const DosPathResolver::Listing& DosPathResolver::ListingOf(const std::string& folder,
                                                           FailurePoint point) {
  const std::string key = FolderKey(folder);
  const auto known = listings_.find(key);
  if (known != listings_.end()) return known->second;

  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) throw Failure(ErrorForMissingParent(errno), point);
  Listing listing;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    auto [slot, inserted] = listing.emplace(UpperCase(name), name);
    if (!inserted && name < slot->second) slot->second = name;
  }
  return listings_.emplace(key, std::move(listing)).first->second;
}

void DosPathResolver::NoteCreated(const std::string& host_path) {
  const auto [folder, name] = SplitHostPath(host_path);
  const auto known = listings_.find(FolderKey(folder));
  if (known == listings_.end()) return;
  auto [slot, inserted] = known->second.emplace(UpperCase(name), name);
  if (!inserted && name < slot->second) slot->second = name;
}

void DosPathResolver::NoteRemoved(const std::string& host_path) {
  ForgetFolder(SplitHostPath(host_path).first);
}

void DosPathResolver::ForgetFolder(const std::string& host_folder) {
  listings_.erase(FolderKey(host_folder));
}

}  // namespace listora
