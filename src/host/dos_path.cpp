/*
 * Maps a DOS path to a host path one component at a time, trying the name as written and then a
 * listing of the folder keyed by upper-cased names. Resolve() runs ResolveOnce(), which picks the
 * start folder, settles the dots and hands folders to FindFolder() and a last file name to
 * FindFile(); both fall back on CaseVariant() and so on ListingOf(). Found folders and folder
 * listings are remembered between calls, so whoever creates or removes entries must report it
 * through the Note and Forget methods. Failures are built by Fail() from the path and drive of the
 * call in progress.
 */
#include "host/dos_path.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/error_number.h"
#include "base/failure.h"
#include "host/errno_error_number.h"
#include "text/text_rules.h"

namespace listora {
namespace {

constexpr size_t kMaxNameLength = 255;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool StartsWithDrive(std::string_view dos_path) {
  return dos_path.size() >= 2 && IsDriveLetter(dos_path[0]) && dos_path[1] == ':';
}

// The components are views into `rest`, so they last only as long as the caller's text. Empty ones
// are left out: "\PCB\/\X" gives PCB and X, and a text of separators alone gives nothing.
std::vector<std::string_view> SplitComponents(std::string_view rest) {
  std::vector<std::string_view> components;
  size_t start = 0;
  // The loop runs one step past the last character, where the end itself acts as a separator;
  // otherwise a last name without one after it would be lost.
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || IsSeparator(rest[i])) {
      if (i > start) components.push_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }
  return components;
}

// In a path that starts at a drive's folder or at the root, "." and ".." are DOS's, taken
// from the text before any lookup: "." is dropped and ".." drops the component before it,
// staying at the top, as DOS reads C:\..\X as C:\X. A board's path thus never leaves its
// drive, however many ".." it holds and whatever links its folders are.
void ApplyDosDots(std::vector<std::string_view>& components) {
  // The list is packed in place. `kept` never passes the component being read, so no unread one is
  // overwritten: PCB, .., .., X takes it through 1, 0 and 0, and X then lands in slot 0 as the
  // only one left.
  size_t kept = 0;
  for (const std::string_view component : components) {
    if (component == ".") continue;
    if (component == "..") {
      if (kept > 0) --kept;
      continue;
    }
    components[kept++] = component;
  }
  components.resize(kept);
}

// A failure to look into a folder of the path: a missing folder is 76, not 53.
int ErrorForMissingParent(int err) {
  return err == ENOENT ? kPathNotFound : ErrorNumberForErrno(err);
}

// What the host says of a folder that could not be looked into.
std::string FolderTrouble(int err) {
  if (err == ENOENT) return "does not exist";
  if (err == ENOTDIR) return "is no folder";
  return std::string("cannot be read (") + std::strerror(err) + ")";
}

// The same folder written with or without trailing separators ("board/" and "board") must
// share one remembered listing.
std::string FolderKey(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// `folder` followed by the components of the DOS path `rest`, taken as written.
std::string JoinedAsWritten(std::string folder, std::string_view rest) {
  for (const std::string_view component : SplitComponents(rest)) {
    folder = JoinHostPath(folder, component);
  }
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

std::string HostFolderOf(const std::string& host_path) { return SplitHostPath(host_path).first; }

// Walks down from the top and stops at the first component at fault. `above` holds the part
// already found to consist of folders; it stays empty for a relative path until the first name is
// passed.
std::optional<std::string> MissingPartOfFolder(HostFiles& host, const std::string& folder) {
  std::string above = folder.starts_with('/') ? "/" : "";
  size_t start = 0;
  while (start < folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    const std::string_view name = std::string_view(folder).substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    const std::string entry = above.empty() ? std::string(name) : JoinHostPath(above, name);
    const std::string where = above.empty() ? "the current folder" : above;
    const HostResult<HostEntryKind> kind = host.Stat(entry);
    if (kind.error == ENOENT) {
      if (host.Lstat(entry).error == 0) {
        return std::string(name) + " in " + where + " is a link to nothing";
      }
      return std::string(name) + " does not exist in " + where;
    }
    // Any other error, such as refused access, proves neither a missing entry nor a wrong kind, so
    // no component is blamed.
    if (kind.error != 0) return std::nullopt;
    if (kind.value != HostEntryKind::kFolder) {
      return std::string(name) + " in " + where + " is no folder";
    }
    above = entry;
  }
  return std::nullopt;
}

void DosPathResolver::SetDriveMap(std::optional<DriveMap> map) {
  map_ = std::move(map);
  listings_.clear();
  folders_.clear();
}

// Up to two passes are made. The state set here belongs to this call; `resolving_` is a view, so
// the text must live until the call ends, and Fail() copies it into the failure.
std::string DosPathResolver::Resolve(std::string_view dos_path, Purpose purpose,
                                     FailurePoint point) {
  used_known_folder_ = false;
  resolving_ = dos_path;
  drive_ = '\0';
  try {
    return ResolveOnce(dos_path, purpose, point);
  } catch (const Failure& failure) {
    const int error = failure.error_number();
    // A second pass makes sense only for a missing entry reached through a remembered folder. If
    // that folder is gone, a listing still remembered would lead to 53, while the second pass
    // looks at the folder itself and reports 76.
    if (!used_known_folder_ || (error != kFileNotFound && error != kPathNotFound)) throw;
  }
  folders_.clear();
  return ResolveOnce(dos_path, purpose, point);
}

std::optional<std::string> DosPathResolver::MapAsFarAsFound(std::string_view dos_path) {
  constexpr FailurePoint kPoint = FailurePoint::kLookUpForDisplay;
  // An empty path must stop here because its first character is read further down, and a NUL
  // because a shorter front without it could still be found.
  if (dos_path.empty() || dos_path.find('\0') != std::string_view::npos) return std::nullopt;
  for (const Purpose purpose : {Purpose::kExistingFile, Purpose::kNewFile, Purpose::kFolder}) {
    try {
      return Resolve(dos_path, purpose, kPoint);
    } catch (const Failure&) {
      // Not that kind of entry, or missing: the next kind, then the folders on the way.
    }
  }
  const bool on_drive = StartsWithDrive(dos_path);
  const size_t start = on_drive ? 2 : 0;
  // The longest front that names a folder, the bare drive last.
  for (size_t end = dos_path.size(); end >= start && end > 0; --end) {
    // Only fronts that end in a separator, or the bare drive, are tried, so no name is cut in two.
    // "C:\PCB\Gone\X" with only PCB present fails at "C:\PCB\Gone\", succeeds at "C:\PCB\", and
    // "Gone\X" is appended as written.
    if (end > start && !IsSeparator(dos_path[end - 1])) continue;
    try {
      return JoinedAsWritten(Resolve(dos_path.substr(0, end), Purpose::kFolder, kPoint),
                             dos_path.substr(end));
    } catch (const Failure&) {
      // This folder is missing too: a shorter front.
    }
  }
  if (!on_drive) return JoinedAsWritten(IsSeparator(dos_path[0]) ? "/" : ".", dos_path);
  const std::optional<std::string> drive = map_ ? map_->FolderOf(dos_path[0]) : "/";
  if (!drive) return std::nullopt;
  return JoinedAsWritten(*drive, dos_path.substr(2));
}

std::string DosPathResolver::ResolveOnce(std::string_view dos_path, Purpose purpose,
                                         FailurePoint point) {
  if (dos_path.empty()) throw Fail(kBadFileName, point, "the path is empty");
  if (dos_path.find('\0') != std::string_view::npos) {
    throw Fail(kBadFileName, point, "the path holds a NUL byte");
  }
  std::string current;
  std::string_view rest = dos_path;
  const bool on_drive = StartsWithDrive(dos_path);
  drive_ = on_drive ? dos_path[0] : '\0';
  if (on_drive) {
    if (map_) {
      std::optional<std::string> folder = map_->FolderOf(dos_path[0]);
      if (!folder)
        throw Fail(kPathNotFound, point, "drive " + DriveName() + " is not in listora.drv");
      current = *folder;
    } else {
      current = "/";
    }
    rest.remove_prefix(2);
  } else {
    current = IsSeparator(dos_path[0]) ? "/" : ".";
  }

  std::vector<std::string_view> components = SplitComponents(rest);
  // A drive path counts even without a separator, so "C:..\X" stays in the drive's folder. In a
  // relative path the dots are left in and joined for the host to read.
  if (on_drive || IsSeparator(dos_path[0])) ApplyDosDots(components);
  // Nothing is left for a bare drive, the root or a path such as "C:\PCB\..". Such a path can only
  // be a folder, and as no FindFolder() call has checked it, the look happens here.
  if (components.empty()) {
    if (purpose != Purpose::kFolder) {
      throw Fail(kPathFileAccessError, point, "it names the folder " + current + ", not a file");
    }
    const HostResult<HostEntryKind> folder = host_.Stat(current);
    if (folder.error != 0) {
      throw Fail(ErrorForMissingParent(folder.error), point, FolderReason(current, folder.error));
    }
    if (folder.value != HostEntryKind::kFolder) {
      throw Fail(kPathNotFound, point, FolderReason(current, ENOTDIR));
    }
  }
  for (size_t i = 0; i < components.size(); ++i) {
    const std::string_view component = components[i];
    const bool last = i + 1 == components.size();
    if (component.size() > kMaxNameLength) {
      throw Fail(kBadFileName, point,
                 "a name after " + current + " is longer than " + std::to_string(kMaxNameLength) +
                     " bytes");
    }
    // Joined without a look, so "..\data" gives "./.." first and the next component is searched
    // there. Dots at the end name a folder and are refused for each purpose but kFolder.
    if (component == "." || component == "..") {  // the host's, in a relative path
      current = JoinHostPath(current, component);
      if (last && purpose != Purpose::kFolder) {
        throw Fail(kPathFileAccessError, point, "it names the folder " + current + ", not a file");
      }
      continue;
    }
    if (last && purpose == Purpose::kAsWritten) {
      current = JoinHostPath(current, component);
    } else if (!last || purpose == Purpose::kFolder) {
      current = FindFolder(current, component, point);
    } else {
      current = FindFile(current, component, purpose, point);
    }
  }
  return current;
}

std::string DosPathResolver::FindFolder(const std::string& folder, std::string_view name,
                                        FailurePoint point) {
  std::string candidate = JoinHostPath(folder, name);
  // The key holds the component as written, so "PCB" and "pcb" in one folder have separate entries
  // that may lead to the same host folder. Failures throw before the emplace and are not
  // remembered.
  const auto known = folders_.find(candidate);
  if (known != folders_.end()) {
    used_known_folder_ = true;
    return known->second;
  }
  std::string found = FindFolderOnHost(folder, name, point);
  folders_.emplace(std::move(candidate), found);
  return found;
}

std::string DosPathResolver::FindFolderOnHost(const std::string& folder, std::string_view name,
                                              FailurePoint point) {
  std::string candidate = JoinHostPath(folder, name);
  HostResult<HostEntryKind> entry = host_.Stat(candidate);
  if (entry.error == ENOENT) {
    // An entry of exactly this name that is a link to nothing is no folder.
    if (host_.Lstat(candidate).error == 0) {
      throw Fail(kPathNotFound, point, candidate + " is a link to nothing");
    }
    const std::optional<std::string> variant = CaseVariant(folder, name, point);
    if (!variant)
      throw Fail(kPathNotFound, point, candidate + " does not exist, in any letter case");
    candidate = JoinHostPath(folder, *variant);
    entry = host_.Stat(candidate);
  }
  if (entry.error != 0)
    throw Fail(ErrorForMissingParent(entry.error), point,
               EntryReason(folder, candidate, entry.error));
  if (entry.value != HostEntryKind::kFolder) {
    throw Fail(kPathNotFound, point, candidate + " is no folder");
  }
  return candidate;
}

std::string DosPathResolver::FindFile(const std::string& folder, std::string_view name,
                                      Purpose purpose, FailurePoint point) {
  const bool existing = purpose == Purpose::kExistingFile;
  const auto look = [&](const std::string& path) {
    return existing ? host_.Stat(path) : host_.Lstat(path);
  };
  std::string candidate = JoinHostPath(folder, name);
  // Without a remembered listing HasEntryLike() says true and the look below takes place; the
  // first miss then reads the listing, and later new names that match nothing in that folder need
  // no host call here.
  if (!existing && !HasEntryLike(folder, name)) return candidate;
  HostResult<HostEntryKind> entry = look(candidate);
  if (entry.error == ENOENT) {
    // An entry of exactly this name that is a link to nothing is still the file of that name.
    if (existing && host_.Lstat(candidate).error == 0) {
      throw Fail(kFileNotFound, point, candidate + " is a link to nothing");
    }
    const std::optional<std::string> variant = CaseVariant(folder, name, point);
    if (!variant) {
      if (existing) {
        throw Fail(kFileNotFound, point, candidate + " does not exist, in any letter case");
      }
      return candidate;
    }
    candidate = JoinHostPath(folder, *variant);
    entry = look(candidate);
    // The listing named a variant that has gone since. An existing file is then missing, while a
    // new one takes over that spelling.
    if (entry.error == ENOENT) {
      if (existing) throw Fail(kFileNotFound, point, candidate + " does not exist");
      return candidate;
    }
  }
  if (entry.error != 0) {
    throw Fail(ErrorForMissingParent(entry.error), point,
               EntryReason(folder, candidate, entry.error));
  }
  if (entry.value == HostEntryKind::kFolder) {
    throw Fail(kPathFileAccessError, point, candidate + " is a folder, not a file");
  }
  return candidate;
}

std::optional<std::string> DosPathResolver::CaseVariant(const std::string& folder,
                                                        std::string_view name, FailurePoint point) {
  const Listing& listing = ListingOf(folder, point);
  const auto match = listing.find(UpperCase(name));
  if (match == listing.end()) return std::nullopt;
  return match->second;
}

bool DosPathResolver::HasEntryLike(const std::string& folder, std::string_view name) const {
  const auto known = listings_.find(FolderKey(folder));
  return known == listings_.end() || known->second.contains(UpperCase(name));
}

// The reference points into `listings_` and stays valid until that folder's entry is erased, so it
// must not be held across ForgetFolder(), NoteRemoved() or SetDriveMap().
const DosPathResolver::Listing& DosPathResolver::ListingOf(const std::string& folder,
                                                           FailurePoint point) {
  const std::string key = FolderKey(folder);
  const auto known = listings_.find(key);
  if (known != listings_.end()) return known->second;

  const HostResult<std::vector<std::string>> names = host_.ListFolder(folder);
  if (names.error != 0) {
    throw Fail(ErrorForMissingParent(names.error), point, FolderReason(folder, names.error));
  }
  Listing listing;
  for (const std::string& name : names.value) {
    // The order in which the host lists names does not matter, because the smallest in byte order
    // is kept: report.txt, Report.TXT and REPORT.txt share one slot that ends with REPORT.txt.
    auto [slot, inserted] = listing.emplace(UpperCase(name), name);
    if (!inserted && name < slot->second) slot->second = name;
  }
  return listings_.emplace(key, std::move(listing)).first->second;
}

Failure DosPathResolver::Fail(int error_number, FailurePoint point, std::string reason) const {
  if (drive_ != '\0' && !map_ && (error_number == kFileNotFound || error_number == kPathNotFound)) {
    reason += " (without listora.drv every drive is /)";
  }
  return Failure(error_number, point, std::string(resolving_), std::move(reason));
}

// The braces make a text of two characters; with parentheses it would be a colon repeated as often
// as the letter's code.
std::string DosPathResolver::DriveName() const { return std::string{drive_, ':'}; }

std::string DosPathResolver::FolderReason(const std::string& folder, int err) const {
  if (drive_ != '\0' && map_) {
    const std::optional<std::string> drive_folder = map_->FolderOf(drive_);
    if (drive_folder && FolderKey(*drive_folder) == FolderKey(folder)) {
      std::string reason =
          "drive " + DriveName() + " is " + folder + ", which " + FolderTrouble(err);
      const std::optional<std::string> missing =
          err == ENOENT || err == ENOTDIR ? MissingPartOfFolder(host_, folder) : std::nullopt;
      if (missing) reason += ": " + *missing;
      return reason;
    }
  }
  return folder + " " + FolderTrouble(err);
}

std::string DosPathResolver::EntryReason(const std::string& folder, const std::string& entry,
                                         int err) const {
  // The folders before `folder` were found to be folders: only `folder` itself, which may be
  // a drive's folder never looked at, can be what is no folder.
  if (err == ENOTDIR) return FolderReason(folder, err);
  return "cannot look at " + entry + " (" + std::strerror(err) + ")";
}

void DosPathResolver::NoteCreated(const std::string& host_path) {
  const auto [folder, name] = SplitHostPath(host_path);
  const auto known = listings_.find(FolderKey(folder));
  // A folder without a remembered listing needs no note, since its first listing will come from
  // the host with the new name in it.
  if (known == listings_.end()) return;
  auto [slot, inserted] = known->second.emplace(UpperCase(name), name);
  if (!inserted && name < slot->second) slot->second = name;
}

// The whole listing is dropped, not one name, because a slot holds just the winning spelling: once
// REPORT.txt is gone, Report.TXT may have to take its place and only a new listing can tell.
void DosPathResolver::NoteRemoved(const std::string& host_path) {
  ForgetFolder(SplitHostPath(host_path).first);
}

void DosPathResolver::ForgetFolder(const std::string& host_folder) {
  listings_.erase(FolderKey(host_folder));
}

}  // namespace listora
