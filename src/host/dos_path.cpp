/*
 * Turns DOS paths into host paths, finding names that differ from the host's in letter case, and
 * gives a DOS error number with a readable reason when it cannot. A walk starts at a drive's
 * folder, the root or the current folder, goes down one component at a time, and asks the host for
 * the exact name before it compares names in upper case. Folders found and listings read are kept
 * in known_, by host folder, and shared by later walks. As a kept listing is not read again while
 * it stands, files made or removed have to be told through NoteCreated and NoteRemoved, and a new
 * drive map empties known_.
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

// In bytes, for one component and not the whole path; WalkPath refuses a longer one before asking
// the host about it.
constexpr size_t kMaxNameLength = 255;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "C:" alone counts, and so does "C:X" with no separator after the colon. The size test comes
// first so that both characters can be read.
bool StartsWithDrive(std::string_view dos_path) {
  return dos_path.size() >= 2 && IsDriveLetter(dos_path[0]) && dos_path[1] == ':';
}

std::vector<std::string_view> SplitComponents(std::string_view rest) {
  std::vector<std::string_view> components;
  size_t start = 0;
  // Running one step past the last character closes a final component that no separator follows.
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
  // `kept` is both the count of components held so far and the next slot to write. It cannot pass
  // the component being read, so writing in place loses nothing unread. For A, .., .., B it goes
  // 1, 0, 0, 1 and only B is left.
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

// The same folder written with or without trailing separators ("board/" and "board") is
// known as one.
std::string_view FolderKey(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return folder;
}

// "X:", a drive as the operator writes it.
std::string DriveName(char drive) { return std::string{drive, ':'}; }

// `folder` followed by the components of the DOS path `rest`, taken as written.
std::string JoinedAsWritten(std::string folder, std::string_view rest) {
  // Nothing is looked up here: letter case, "." and ".." stay as they are, and only separators
  // change.
  for (const std::string_view component : SplitComponents(rest)) {
    folder = JoinHostPath(folder, component);
  }
  return folder;
}

// Splits at the last slash: "/a" gives "/" and "a", "x/a" gives "x" and "a". A bare name gets ".",
// the same folder StartFolder gives a relative path, so both lead to one record in known_.
std::pair<std::string, std::string> SplitHostPath(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return {".", host_path};
  return {slash == 0 ? "/" : host_path.substr(0, slash), host_path.substr(slash + 1)};
}

}  // namespace

std::string JoinHostPath(const std::string& folder, std::string_view name) {
  std::string joined = folder;
  // A folder that ends in a slash, as the root does, gets no second one: "/" and "a" make "/a". An
  // empty folder also gives "/a", so callers working from the current folder have to pass "." or
  // leave the join out.
  if (joined.empty() || joined.back() != '/') joined.push_back('/');
  joined.append(name);
  return joined;
}

std::string HostFolderOf(const std::string& host_path) { return SplitHostPath(host_path).first; }

// Goes down from the top and describes the first part that is missing, a dangling link or no
// folder. For "bbs/files" with only bbs there, it says that files does not exist in bbs. Nothing
// is returned if each part is a folder.
std::optional<std::string> MissingPartOfFolder(HostFiles& host, const std::string& folder) {
  // Empty stands for the current folder, so the first part of a relative path is looked up by its
  // bare name and not under the root.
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
      // Stat follows links and Lstat does not, so an entry that only Lstat finds is a link whose
      // target is missing.
      if (host.Lstat(entry).error == 0) {
        return std::string(name) + " in " + where + " is a link to nothing";
      }
      return std::string(name) + " does not exist in " + where;
    }
    // With another error, such as a refused permission, it is unknown which part is at fault, so
    // no part is named.
    if (kind.error != 0) return std::nullopt;
    if (kind.value != HostEntryKind::kFolder) {
      return std::string(name) + " in " + where + " is no folder";
    }
    above = entry;
  }
  return std::nullopt;
}

// Without a map, StartFolder takes the root for every drive.
void DosPathResolver::SetDriveMap(std::optional<DriveMap> map) {
  map_ = std::move(map);
  known_.clear();
}

DosPathResult DosPathResolver::Resolve(std::string_view dos_path, Purpose purpose) {
  Walk walk;
  DosPathResult result = WalkPath(dos_path, purpose, walk);
  // A remembered folder may have gone from the host since it was found, so "not found" is doubted
  // when the walk relied on one. Other results, and failures that used no remembered folder, stand
  // as they are.
  if (!walk.used_known || (result.error != kFileNotFound && result.error != kPathNotFound)) {
    return result;
  }
  // This second walk looks the folders up on the host again, and FindFolder replaces or forgets
  // what it had remembered of them.
  Walk on_host{.trusts_known = false};
  return WalkPath(dos_path, purpose, on_host);
}

// Gives a host path even where part of the DOS path is missing: what is found takes the host's
// spelling and the rest is joined as written. It gives nothing for an empty path, a NUL byte or a
// drive the map lacks.
std::optional<std::string> DosPathResolver::MapAsFarAsFound(std::string_view dos_path) {
  if (dos_path.empty() || dos_path.find('\0') != std::string_view::npos) return std::nullopt;
  // Not that kind of entry, or missing: the next kind, then the folders on the way.
  for (const Purpose purpose : {Purpose::kExistingFile, Purpose::kNewFile, Purpose::kFolder}) {
    DosPathResult found = Resolve(dos_path, purpose);
    if (found.found()) return std::move(found.host_path);
  }
  const bool on_drive = StartsWithDrive(dos_path);
  const size_t start = on_drive ? 2 : 0;
  // The longest front that names a folder, the bare drive last.
  for (size_t end = dos_path.size(); end >= start && end > 0; --end) {
    // Fronts are cut just after a separator, or after the drive's colon. For C:\A\B\C where only A
    // exists, the front of 7 characters, C:\A\B\, fails, the front of 5, C:\A\, is found, and B\C
    // is joined to it.
    if (end > start && !IsSeparator(dos_path[end - 1])) continue;
    const DosPathResult folder = Resolve(dos_path.substr(0, end), Purpose::kFolder);
    if (folder.found()) return JoinedAsWritten(folder.host_path, dos_path.substr(end));
  }
  // No front was found, so the whole path goes under its starting point unchecked.
  if (!on_drive) return JoinedAsWritten(IsSeparator(dos_path[0]) ? "/" : ".", dos_path);
  const std::optional<std::string> drive = map_ ? map_->FolderOf(dos_path[0]) : "/";
  if (!drive) return std::nullopt;
  return JoinedAsWritten(*drive, dos_path.substr(2));
}

DosPathResult DosPathResolver::WalkPath(std::string_view dos_path, Purpose purpose, Walk& walk) {
  if (dos_path.empty()) return Failed(walk, kBadFileName, "the path is empty");
  // A system call that takes a C string would stop at the NUL and act on a shorter path than the
  // one given.
  if (dos_path.find('\0') != std::string_view::npos) {
    return Failed(walk, kBadFileName, "the path holds a NUL byte");
  }
  DosPathResult start = StartFolder(dos_path, walk);
  if (!start.found()) return start;
  std::string current = std::move(start.host_path);
  // StartFolder sets walk.drive, so this can be read only after that call.
  const bool on_drive = walk.drive != '\0';
  // C:FOO and C:\FOO both split into FOO and start at the drive's folder; no current folder is
  // kept for a drive.
  std::vector<std::string_view> components =
      SplitComponents(on_drive ? dos_path.substr(2) : dos_path);
  if (on_drive || IsSeparator(dos_path[0])) ApplyDosDots(components);
  if (components.empty()) return NamedFolder(walk, std::move(current), purpose);
  for (size_t i = 0; i < components.size(); ++i) {
    const std::string_view component = components[i];
    const bool last = i + 1 == components.size();
    if (component.size() > kMaxNameLength) {
      return Failed(walk, kBadFileName,
                    "a name after " + current + " is longer than " +
                        std::to_string(kMaxNameLength) + " bytes");
    }
    if (component == "." || component == "..") {  // the host's, in a relative path
      current = JoinHostPath(current, component);
      if (last && purpose != Purpose::kFolder) {
        DosPathResult named =
            Failed(walk, kPathFileAccessError, "it names the folder " + current + ", not a file");
        named.names_folder = true;  // the folders before it are there
        return named;
      }
      continue;
    }
    // The folders on the way were matched to the host's spelling, but the last name is neither
    // looked up nor changed.
    if (last && purpose == Purpose::kAsWritten) return {JoinHostPath(current, component)};
    // A component with more after it has to be a folder, whatever the caller wants at the end.
    DosPathResult step = !last || purpose == Purpose::kFolder
                             ? FindFolder(walk, current, component)
                             : FindFile(walk, current, component, purpose);
    if (!step.found() || last) return step;
    current = std::move(step.host_path);
  }
  // Reached only when a relative path wanted as a folder ends in "." or "..". Such a component is
  // joined without a look at the host.
  return {std::move(current)};
}

// Reads the first character, so WalkPath has to turn away an empty path first.
DosPathResult DosPathResolver::StartFolder(std::string_view dos_path, Walk& walk) const {
  if (!StartsWithDrive(dos_path)) return {IsSeparator(dos_path[0]) ? "/" : "."};
  // Set before the map is asked, because the failure below and later reasons name the drive from
  // it.
  walk.drive = dos_path[0];
  if (!map_) return {"/"};
  std::optional<std::string> folder = map_->FolderOf(walk.drive);
  if (!folder) {
    return Failed(walk, kPathNotFound, "drive " + DriveName(walk.drive) + " is not in listora.drv");
  }
  return {std::move(*folder)};
}

// If a file was wanted, this fails whether or not the folder exists; names_folder tells the caller
// which of the two it is.
DosPathResult DosPathResolver::NamedFolder(const Walk& walk, std::string folder, Purpose purpose) {
  const HostResult<HostEntryKind> entry = host_.Stat(folder);
  const bool there = entry.error == 0 && entry.value == HostEntryKind::kFolder;
  if (purpose != Purpose::kFolder) {
    DosPathResult named =
        Failed(walk, kPathFileAccessError, "it names the folder " + folder + ", not a file");
    named.names_folder = there;
    return named;
  }
  if (entry.error != 0) {
    return Failed(walk, ErrorForMissingParent(entry.error),
                  FolderReason(walk, folder, entry.error));
  }
  if (!there) return Failed(walk, kPathNotFound, FolderReason(walk, folder, ENOTDIR));
  return {std::move(folder)};
}

DosPathResult DosPathResolver::FindFolder(Walk& walk, const std::string& folder,
                                          std::string_view name) {
  TextMap<std::string>& found_in = KnownOf(folder).folders;
  const auto known = found_in.find(name);
  if (walk.trusts_known && known != found_in.end()) {
    walk.used_known = true;
    return {known->second};
  }
  // `found_in` and `known` stay valid across this call: it may fill in this folder's listing, but
  // the record exists already and its `folders` are not touched.
  DosPathResult found = FindFolderOnHost(walk, folder, name);
  // The old entry goes first, since emplace would not overwrite it. If the lookup failed, the name
  // is simply forgotten, so failures are not remembered.
  if (known != found_in.end()) found_in.erase(known);
  if (found.found()) found_in.emplace(name, found.host_path);
  return found;
}

DosPathResult DosPathResolver::FindFolderOnHost(const Walk& walk, const std::string& folder,
                                                std::string_view name) {
  std::string candidate = JoinHostPath(folder, name);
  HostResult<HostEntryKind> entry = host_.Stat(candidate);
  // Only a missing name leads to the search by letter case; an entry that exists but cannot be
  // looked at is reported as it is.
  if (entry.error == ENOENT) {
    // An entry of exactly this name that is a link to nothing is no folder.
    if (host_.Lstat(candidate).error == 0) {
      return Failed(walk, kPathNotFound, candidate + " is a link to nothing");
    }
    const HostResult<const std::string*> variant = CaseVariant(folder, name);
    if (variant.error != 0) {
      return Failed(walk, ErrorForMissingParent(variant.error),
                    FolderReason(walk, folder, variant.error));
    }
    if (variant.value == nullptr) {
      return Failed(walk, kPathNotFound, candidate + " does not exist, in any letter case");
    }
    candidate = JoinHostPath(folder, *variant.value);
    // The variant may come from a listing read earlier, or be a link to nothing, so it has to pass
    // the same look as the exact name.
    entry = host_.Stat(candidate);
  }
  if (entry.error != 0) {
    return Failed(walk, ErrorForMissingParent(entry.error),
                  EntryReason(walk, folder, candidate, entry.error));
  }
  if (entry.value != HostEntryKind::kFolder) {
    return Failed(walk, kPathNotFound, candidate + " is no folder");
  }
  return {std::move(candidate)};
}

DosPathResult DosPathResolver::FindFile(const Walk& walk, const std::string& folder,
                                        std::string_view name, Purpose purpose) {
  const bool existing = purpose == Purpose::kExistingFile;
  const auto look = [&](const std::string& path) {
    // To open an existing file, a link's target must be there. For a new file the link itself
    // already takes the name, so it is looked at without being followed.
    return existing ? host_.Stat(path) : host_.Lstat(path);
  };
  std::string candidate = JoinHostPath(folder, name);
  // A kept listing with no such name in any letter case settles that a new name is free, with no
  // call to the host.
  if (!existing && !HasEntryLike(folder, name)) return {std::move(candidate)};
  HostResult<HostEntryKind> entry = look(candidate);
  if (entry.error == ENOENT) {
    // An entry of exactly this name that is a link to nothing is still the file of that name.
    if (existing && host_.Lstat(candidate).error == 0) {
      return Failed(walk, kFileNotFound, candidate + " is a link to nothing");
    }
    const HostResult<const std::string*> variant = CaseVariant(folder, name);
    if (variant.error != 0) {
      return Failed(walk, ErrorForMissingParent(variant.error),
                    FolderReason(walk, folder, variant.error));
    }
    if (variant.value == nullptr) {
      // For a new file a missing name is a success and keeps the caller's spelling. Had the folder
      // held Readme.txt, a new README.TXT would have resolved to that entry instead.
      if (!existing) return {std::move(candidate)};
      return Failed(walk, kFileNotFound, candidate + " does not exist, in any letter case");
    }
    candidate = JoinHostPath(folder, *variant.value);
    entry = look(candidate);
    if (entry.error == ENOENT) {
      // The listed variant has gone since, so the name is free; the path returned keeps the
      // variant's spelling.
      if (!existing) return {std::move(candidate)};
      return Failed(walk, kFileNotFound, candidate + " does not exist");
    }
  }
  if (entry.error != 0) {
    return Failed(walk, ErrorForMissingParent(entry.error),
                  EntryReason(walk, folder, candidate, entry.error));
  }
  if (entry.value == HostEntryKind::kFolder) {
    DosPathResult named =
        Failed(walk, kPathFileAccessError, candidate + " is a folder, not a file");
    // Lets the caller tell a folder met in place of a file from other access errors.
    named.names_folder = true;
    return named;
  }
  return {std::move(candidate)};
}

// Three outcomes: an error if the folder cannot be listed, a null pointer with error 0 if no entry
// matches, or a pointer to the host's spelling. That pointer leads into the kept listing, so it
// has to be used before the folder's record is dropped or changed.
HostResult<const std::string*> DosPathResolver::CaseVariant(const std::string& folder,
                                                            std::string_view name) {
  std::optional<Listing>& listing = KnownOf(folder).listing;
  if (!listing) {
    const HostResult<std::vector<std::string>> names = host_.ListFolder(folder);
    // The listing stays unset after a failure, so the next call tries the host again.
    if (names.error != 0) return {names.error};
    listing.emplace();
    for (const std::string& entry : names.value) {
      auto [slot, inserted] = listing->emplace(UpperCase(entry), entry);
      // Of names equal in upper case the lowest in byte order wins: README over Readme, as E sorts
      // before e. The choice thus does not depend on the order in which the host lists them.
      if (!inserted && entry < slot->second) slot->second = entry;
    }
  }
  const auto match = listing->find(UpperCase(name));
  return {0, match == listing->end() ? nullptr : &match->second};
}

// True also means "not known": without a kept listing the caller still has to ask the host. Only
// false is a firm answer.
bool DosPathResolver::HasEntryLike(const std::string& folder, std::string_view name) const {
  const auto known = known_.find(FolderKey(folder));
  return known == known_.end() || !known->second.listing ||
         known->second.listing->contains(UpperCase(name));
}

// Makes an empty record on first use, with no listing and no folders; HasEntryLike and the Note
// methods use find instead, so they add none.
DosPathResolver::KnownFolder& DosPathResolver::KnownOf(std::string_view folder) {
  const std::string_view key = FolderKey(folder);
  const auto known = known_.find(key);
  if (known != known_.end()) return known->second;
  return known_.emplace(key, KnownFolder{}).first->second;
}

DosPathResult DosPathResolver::Failed(const Walk& walk, int error_number,
                                      std::string reason) const {
  // The hint is added only where it may explain the failure: the path named a drive, no map is
  // set, and something was not found.
  if (walk.drive != '\0' && !map_ &&
      (error_number == kFileNotFound || error_number == kPathNotFound)) {
    reason += " (without listora.drv every drive is /)";
  }
  return {.error = error_number, .reason = std::move(reason)};
}

std::string DosPathResolver::FolderReason(const Walk& walk, const std::string& folder,
                                          int err) const {
  if (walk.drive != '\0' && map_) {
    const std::optional<std::string> drive_folder = map_->FolderOf(walk.drive);
    // Trouble with the drive's own folder is a matter of the map, so the reason names the drive.
    // With C: mapped to /srv/board and no /srv, it reads: drive C: is /srv/board, which does not
    // exist: srv does not exist in /.
    if (drive_folder && FolderKey(*drive_folder) == FolderKey(folder)) {
      std::string reason =
          "drive " + DriveName(walk.drive) + " is " + folder + ", which " + FolderTrouble(err);
      const std::optional<std::string> missing =
          err == ENOENT || err == ENOTDIR ? MissingPartOfFolder(host_, folder) : std::nullopt;
      if (missing) reason += ": " + *missing;
      return reason;
    }
  }
  return folder + " " + FolderTrouble(err);
}

std::string DosPathResolver::EntryReason(const Walk& walk, const std::string& folder,
                                         const std::string& entry, int err) const {
  // The folders before `folder` were found to be folders: only `folder` itself, which may be
  // a drive's folder never looked at, can be what is no folder.
  if (err == ENOTDIR) return FolderReason(walk, folder, err);
  return "cannot look at " + entry + " (" + std::strerror(err) + ")";
}

void DosPathResolver::NoteCreated(const std::string& host_path) {
  const auto [folder, name] = SplitHostPath(host_path);
  // FolderKey matters here: a drive mapped to "board/" gives files such as "board/x", whose folder
  // splits off as "board".
  const auto known = known_.find(FolderKey(folder));
  // Without a kept listing there is nothing to update, as the next one read will hold the new
  // entry.
  if (known == known_.end() || !known->second.listing) return;
  auto [slot, inserted] = known->second.listing->emplace(UpperCase(name), name);
  // The same choice as in CaseVariant, so an updated listing answers as a freshly read one would.
  if (!inserted && name < slot->second) slot->second = name;
}

// A removed entry may have been the name a case variant stood for, or a folder found through
// a link: nothing known of its folder is kept.
void DosPathResolver::NoteRemoved(const std::string& host_path) {
  // The key is a view into the temporary string from SplitHostPath, which lasts until this
  // statement ends.
  const auto known = known_.find(FolderKey(SplitHostPath(host_path).first));
  if (known != known_.end()) known_.erase(known);
}

}  // namespace listora
