/*
 * Keeps a Linux-like tree of folders, files and links in memory and answers each call with a value
 * or an errno code. A path goes first to Locate, which resolves all but its last component, and
 * then to Step, which looks that last name up in the folder found; Find does both from the current
 * folder. Folder entries and open handles share ownership of nodes, so a file that loses its name
 * stays usable through its handles. Operations relative to a folder handle build a Place from that
 * handle and then share the same Step, RemoveAt and Move as the path-based ones. Locks belong to a
 * node and record the handle that holds them, until Close drops both.
 */
#include "host/memory_host_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace listora {
namespace {

// Linux's limits: a name of 255 bytes, a path of 4095, 40 links followed in one lookup.
constexpr size_t kMaxName = 255;
constexpr size_t kMaxPath = 4095;
constexpr int kMaxLinks = 40;

// Empty parts are dropped, so "/a//b/" gives "a" and "b", and "/" gives nothing. The parts are
// views into `path`, which must outlive them.
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The index runs one past the last character so that a part with no slash after it is closed
  // too; testing for the end first keeps path[i] in range.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Step resolves these two names without an entry in the folder, so code that adds, erases or moves
// entries has to turn them away by itself.
bool IsDots(std::string_view name) { return name == "." || name == ".."; }

}  // namespace

// The current folder starts out as the root because AddFolder resolves a relative path from it:
// "work" becomes "/work". Only once that folder exists can current_ be pointed at it.
MemoryHostFiles::MemoryHostFiles(std::string_view current_folder)
    : root_(std::make_shared<Node>(Node{HostEntryKind::kFolder, {}, {}, {}})),
      current_(root_),
      current_path_(current_folder.starts_with('/') ? std::string(current_folder)
                                                    : "/" + std::string(current_folder)) {
  AddFolder(current_folder);
  current_ = Find(current_folder, true).value;
}

// Finds the folder that holds the last component but does not look that component up, so callers
// can create, replace or remove it. For "a/b/c" it steps through a and b and returns b's node with
// the name "c". Components before the last are followed through links and must be folders.
MemoryHostFiles::Place MemoryHostFiles::Locate(std::string_view path, const NodePtr& start,
                                               int depth) const {
  if (path.empty()) return {ENOENT};
  // The limit applies to the text as passed in: 4095 bytes pass and 4096 fail. The text of a link
  // is measured separately when it is followed.
  if (path.size() > kMaxPath) return {ENAMETOOLONG};
  NodePtr folder = path.front() == '/' ? root_ : start;
  const std::vector<std::string_view> parts = Components(path);
  // A path of slashes alone has no last component; "." stands in for it, and Step turns that back
  // into the root.
  if (parts.empty()) return {0, folder, "."};
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    HostResult<NodePtr> next = Step(folder, parts[i], true, depth);
    if (next.error != 0) return {next.error};
    if (next.value->kind != HostEntryKind::kFolder) return {ENOTDIR};
    folder = std::move(next.value);
  }
  // MakeLinkIn and MakeFolderIn search the entries without calling Step, so this is the check that
  // keeps overlong names out of the tree for them.
  if (parts.back().size() > kMaxName) return {ENAMETOOLONG};
  // A trailing slash leaves no trace here: "d/f/" gives the name "f". FindFrom therefore looks at
  // the path itself for it.
  return {0, std::move(folder), std::string(parts.back())};
}

// Looks up one name in one folder. A link that is to be followed goes back through FindFrom and
// Locate, which call Step again with a greater depth; with `follow` false the link's own node is
// returned.
HostResult<MemoryHostFiles::NodePtr> MemoryHostFiles::Step(const NodePtr& folder,
                                                           std::string_view name, bool follow,
                                                           int depth) const {
  if (name.size() > kMaxName) return {ENAMETOOLONG};
  if (name == ".") return {0, folder};
  if (name == "..") {
    // Parents are held weakly, so a folder and its child do not keep each other alive. The root
    // has no parent, which makes its ".." the root itself.
    NodePtr parent = folder->parent.lock();
    return {0, parent ? parent : folder};
  }
  const auto found = folder->entries.find(name);
  if (found == folder->entries.end()) return {ENOENT};
  const NodePtr& node = found->second;
  if (node->kind != HostEntryKind::kLink || !follow) return {0, node};
  // The depth grows with each link met while resolving another. The 40th link of a chain arrives
  // with depth 39 and passes, the 41st arrives with 40 and fails; this also ends a link that
  // points to itself.
  if (depth + 1 > kMaxLinks) return {ELOOP};
  // A relative target is resolved from the folder that holds the link, not from the current
  // folder.
  return FindFrom(node->bytes, true, folder, depth + 1);
}

HostResult<MemoryHostFiles::NodePtr> MemoryHostFiles::Find(std::string_view path,
                                                           bool follow_last) const {
  return FindFrom(path, follow_last, current_, 0);
}

HostResult<MemoryHostFiles::NodePtr> MemoryHostFiles::FindFrom(std::string_view path,
                                                               bool follow_last,
                                                               const NodePtr& start,
                                                               int depth) const {
  const Place place = Locate(path, start, depth);
  // Locate refuses an empty path, so after this return path.back() has a character to read.
  if (place.error != 0) return {place.error};
  // "name/" names a folder: a link there is followed, and anything else is no folder.
  const bool folder_only = path.back() == '/';
  HostResult<NodePtr> node = Step(place.folder, place.name, follow_last || folder_only, depth);
  if (node.error == 0 && folder_only && node.value->kind != HostEntryKind::kFolder) {
    return {ENOTDIR};
  }
  return node;
}

// Builds the tree for the Add methods and reports no errors. Missing folders on the way are made,
// and anything in the way that does not lead to a folder, such as a file or a dangling link, is
// replaced by a new one. An entry already at the last name is replaced as well.
void MemoryHostFiles::Put(std::string_view path, NodePtr node) {
  NodePtr folder = path.starts_with('/') ? root_ : current_;
  const std::vector<std::string_view> parts = Components(path);
  if (parts.empty()) return;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    HostResult<NodePtr> next = Step(folder, parts[i], true, 0);
    if (next.error != 0 || next.value->kind != HostEntryKind::kFolder) {
      next.value = std::make_shared<Node>(Node{HostEntryKind::kFolder, {}, {}, folder});
      folder->entries.insert_or_assign(std::string(parts[i]), next.value);
    }
    folder = std::move(next.value);
  }
  // Only folders record a parent, for ".." and for the ancestor check in Move. A file may have
  // several names and so has no single parent.
  if (node->kind == HostEntryKind::kFolder) node->parent = folder;
  Touch(*node);
  folder->entries.insert_or_assign(std::string(parts.back()), std::move(node));
}

// A folder already there, even one reached through a link, is kept with its contents; Put alone
// would replace it with an empty one.
void MemoryHostFiles::AddFolder(std::string_view path) {
  const HostResult<NodePtr> found = Find(path, true);
  if (found.error == 0 && found.value->kind == HostEntryKind::kFolder) return;
  Put(path, std::make_shared<Node>(Node{HostEntryKind::kFolder, {}, {}, {}}));
}

// Puts a new node under the name instead of changing the old one: open handles and other hard
// links keep the old bytes. If the name was a link, the link is replaced and its target is
// untouched.
void MemoryHostFiles::AddFile(std::string_view path, std::string bytes) {
  Put(path, std::make_shared<Node>(Node{HostEntryKind::kRegular, std::move(bytes), {}, {}}));
}

// The target is stored as the node's bytes without being looked up, so it may be missing or form a
// loop until something follows it.
void MemoryHostFiles::AddLink(std::string_view path, std::string target) {
  Put(path, std::make_shared<Node>(Node{HostEntryKind::kLink, std::move(target), {}, {}}));
}

// Both names share one node, so bytes written through one are seen through the other. A missing
// file or a folder is skipped silently; keeping folders to one name is what lets LinkCount walk
// the tree without visiting any twice.
void MemoryHostFiles::AddHardLink(std::string_view path, std::string_view existing) {
  HostResult<NodePtr> found = Find(existing, false);
  if (found.error == 0 && found.value->kind != HostEntryKind::kFolder) {
    Put(path, std::move(found.value));
  }
}

void MemoryHostFiles::AddFifo(std::string_view path) {
  Put(path, std::make_shared<Node>(Node{HostEntryKind::kOther, {}, {}, {}}));
}

std::optional<HostEntryKind> MemoryHostFiles::KindAt(std::string_view path) const {
  const HostResult<NodePtr> found = Find(path, false);
  if (found.error != 0) return std::nullopt;
  return found.value->kind;
}

// Links are followed. An empty file gives an empty string, while a missing path or anything but a
// regular file gives nullopt.
std::optional<std::string> MemoryHostFiles::BytesAt(std::string_view path) const {
  const HostResult<NodePtr> found = Find(path, true);
  if (found.error != 0 || found.value->kind != HostEntryKind::kRegular) return std::nullopt;
  return found.value->bytes;
}

std::optional<std::string> MemoryHostFiles::LinkAt(std::string_view path) const {
  const HostResult<NodePtr> found = Find(path, false);
  if (found.error != 0 || found.value->kind != HostEntryKind::kLink) return std::nullopt;
  return found.value->bytes;
}

HostResult<HostEntryKind> MemoryHostFiles::Stat(const std::string& path) {
  const HostResult<NodePtr> found = Find(path, true);
  if (found.error != 0) return {found.error};
  return {0, found.value->kind};
}

// Differs from Stat only in the last name: for a dangling link Stat gives ENOENT and this gives
// kLink.
HostResult<HostEntryKind> MemoryHostFiles::Lstat(const std::string& path) {
  const HostResult<NodePtr> found = Find(path, false);
  if (found.error != 0) return {found.error};
  return {0, found.value->kind};
}

HostResult<std::vector<std::string>> MemoryHostFiles::ListFolder(const std::string& path) {
  const HostResult<NodePtr> found = Find(path, true);
  if (found.error != 0) return {found.error};
  if (found.value->kind != HostEntryKind::kFolder) return {ENOTDIR};
  HostResult<std::vector<std::string>> names;
  for (const auto& entry : found.value->entries) names.value.push_back(entry.first);
  return names;
}

// The node's address serves as the inode number. Hard links therefore compare equal and a rename
// keeps the number, but it is unique only while the node lives, since a later node may get the
// same address.
HostIdentity MemoryHostFiles::IdentityOf(const Node& node) const {
  return {node.kind,    1,           reinterpret_cast<uintptr_t>(&node), node.bytes.size(),
          node.changed, node.changed};
}

HostResult<HostIdentity> MemoryHostFiles::Identify(const std::string& path) {
  const HostResult<NodePtr> found = Find(path, true);
  if (found.error != 0) return {found.error};
  return {0, IdentityOf(*found.value)};
}

// Answers for the node the handle holds, even after its name was removed or given to another file.
// Comparing the result with Identify on the path shows whether the name still leads to the open
// file.
HostResult<HostIdentity> MemoryHostFiles::IdentifyOpen(HostHandle file) {
  const auto open = handles_.find(file);
  if (open == handles_.end()) return {EBADF};
  return {0, IdentityOf(*open->second.node)};
}

// Numbers only count up, here and in OpenFolderNode, so a closed handle gives EBADF instead of
// reaching a file opened later.
HostResult<HostHandle> MemoryHostFiles::Open(NodePtr node, bool writes, bool appends) {
  const HostHandle handle = next_handle_++;
  handles_.emplace(handle, OpenFile{std::move(node), writes, appends});
  return {0, handle};
}

HostResult<HostHandle> MemoryHostFiles::OpenForReading(const std::string& path) {
  HostResult<NodePtr> found = Find(path, true);
  if (found.error != 0) return {found.error};
  if (found.value->kind == HostEntryKind::kFolder) return {EISDIR};
  if (found.value->kind != HostEntryKind::kRegular) return {ENXIO};
  return Open(std::move(found.value), false, false);
}

// The last name is not followed if it is a link. kNew and kTemporary need a free name and create
// the file; the other ways need an existing regular file, whose bytes are kept on opening.
HostResult<HostHandle> MemoryHostFiles::OpenForWriting(const std::string& path, HostWriteWay way) {
  const Place place = Locate(path, current_, 0);
  if (place.error != 0) return {place.error};
  HostResult<NodePtr> found = Step(place.folder, place.name, false, 0);
  if (way == HostWriteWay::kNew || way == HostWriteWay::kTemporary) {
    // Success in the lookup means the name is taken. A dangling link counts as taken, and so do
    // "." and "..", which Step always resolves.
    if (found.error != ENOENT) return {found.error == 0 ? EEXIST : found.error};
    NodePtr made = std::make_shared<Node>(Node{HostEntryKind::kRegular, {}, {}, {}});
    Touch(*made);
    place.folder->entries.emplace(place.name, made);
    return Open(std::move(made), true, false);
  }
  if (found.error != 0) return {found.error};
  const HostEntryKind kind = found.value->kind;
  if (kind == HostEntryKind::kLink) return {ELOOP};
  if (kind == HostEntryKind::kFolder) return {EISDIR};
  if (kind != HostEntryKind::kRegular) return {ENXIO};
  return Open(std::move(found.value), true, way == HostWriteWay::kAppend);
}

// The new node has no entry in any folder and lives only through its handle, so closing it
// discards the bytes unless LinkUnnamed gave it a name. The folder is checked but not remembered.
// A nonzero unnamed_refusal_ is returned as the error once the folder has passed.
HostResult<HostHandle> MemoryHostFiles::OpenUnnamed(const std::string& folder) {
  const HostResult<NodePtr> found = Find(folder, true);
  if (found.error != 0) return {found.error};
  if (found.value->kind != HostEntryKind::kFolder) return {ENOTDIR};
  if (unnamed_refusal_ != 0) return {unnamed_refusal_};
  return Open(std::make_shared<Node>(Node{HostEntryKind::kRegular, {}, {}, {}}), true, false);
}

int MemoryHostFiles::LinkUnnamed(HostHandle file, const std::string& path, HostWriteWay) {
  const auto open = handles_.find(file);
  if (open == handles_.end() || open->second.folder) return EBADF;
  const Place place = Locate(path, current_, 0);
  if (place.error != 0) return place.error;
  if (IsDots(place.name)) return EEXIST;
  const HostResult<NodePtr> found = Step(place.folder, place.name, false, 0);
  if (found.error == 0) return EEXIST;
  if (found.error != ENOENT) return found.error;
  // The entry shares the node with the handle, which stays open; later writes through it show
  // under the new name.
  place.folder->entries.emplace(place.name, open->second.node);
  Touch(*open->second.node);
  return 0;
}

// Gives null for an unknown handle, a folder, or the wrong direction: a handle opened for writing
// cannot read, nor the reverse. The pointer leads into handles_ and must not be used after that
// handle is closed.
MemoryHostFiles::OpenFile* MemoryHostFiles::Handle(HostHandle file, bool writing) {
  const auto found = handles_.find(file);
  if (found == handles_.end() || found->second.folder || found->second.writes != writing) {
    return nullptr;
  }
  return &found->second;
}

HostResult<size_t> MemoryHostFiles::ReadAt(HostHandle file, uint64_t offset, std::span<char> out) {
  const auto folder = handles_.find(file);
  // Handle would give null for a folder and so EBADF; testing first yields EISDIR, as read does on
  // Linux.
  if (folder != handles_.end() && folder->second.folder) return {EISDIR};
  const OpenFile* open = Handle(file, false);
  if (open == nullptr) return {EBADF};
  const std::string& bytes = open->node->bytes;
  // Returning here also keeps the subtraction below from wrapping. With 10 bytes, offset 8 and
  // room for 4, the count is 2; offset 10 reads nothing and is no error.
  if (offset >= bytes.size()) return {0, 0};
  const size_t count = std::min<uint64_t>(out.size(), bytes.size() - offset);
  std::memcpy(out.data(), bytes.data() + offset, count);
  return {0, count};
}

HostResult<uint64_t> MemoryHostFiles::Length(HostHandle file) {
  const auto found = handles_.find(file);
  if (found == handles_.end()) return {EBADF};
  return {0, found->second.node->bytes.size()};
}

// The entries that name the file, counted over the whole tree, folder by folder.
HostResult<uint64_t> MemoryHostFiles::LinkCount(HostHandle file) {
  const auto found = handles_.find(file);
  if (found == handles_.end()) return {EBADF};
  const Node* const node = found->second.node.get();
  uint64_t names = 0;
  std::vector<const Node*> folders = {root_.get()};
  // Links are counted as entries but not followed, and each folder has one parent, so the walk
  // ends. A file with no name left gives 0, one with an extra hard link gives 2.
  while (!folders.empty()) {
    const Node* folder = folders.back();
    folders.pop_back();
    for (const auto& entry : folder->entries) {
      if (entry.second.get() == node) ++names;
      if (entry.second->kind == HostEntryKind::kFolder) folders.push_back(entry.second.get());
    }
  }
  return {0, names};
}

HostResult<size_t> MemoryHostFiles::Write(HostHandle file, std::string_view bytes) {
  OpenFile* open = Handle(file, true);
  if (open == nullptr) return {EBADF};
  // The end is taken anew before each write, so that two appending handles do not overwrite each
  // other: if one wrote up to 3 and another has since grown the file to 5, the first continues at
  // 5.
  if (open->appends) open->position = open->node->bytes.size();
  const HostResult<size_t> written = WriteAt(file, open->position, bytes);
  open->position += written.value;
  return written;
}

HostResult<size_t> MemoryHostFiles::WriteAt(HostHandle file, uint64_t offset,
                                            std::string_view bytes) {
  OpenFile* open = Handle(file, true);
  if (open == nullptr) return {EBADF};
  std::string& contents = open->node->bytes;
  // Growing comes first because std::string::replace throws when the offset lies past the end.
  // Writing "xy" at 5 into "abc" resizes to 7 and leaves two zero bytes in the gap. The handle's
  // own position is not moved.
  if (contents.size() < offset + bytes.size()) contents.resize(offset + bytes.size(), '\0');
  contents.replace(offset, bytes.size(), bytes);
  Touch(*open->node);
  return {0, bytes.size()};
}

int MemoryHostFiles::Close(HostHandle file) {
  // Locks go with the handle that took them; one left behind would make later LockFolder calls on
  // that folder fail, with no handle left to release it.
  std::erase_if(locks_, [file](const auto& lock) { return lock.second == file; });
  return handles_.erase(file) == 1 ? 0 : EBADF;
}

// Marks the lock as held by another process, which LockFolder treats differently from a handle of
// this object. A path that is not found is ignored.
void MemoryHostFiles::HoldLockElsewhere(std::string_view path) {
  const HostResult<NodePtr> found = Find(path, true);
  if (found.error == 0) locks_[found.value] = kElsewhere;
}

HostResult<HostFolder> MemoryHostFiles::OpenFolder(const std::string& path) {
  HostResult<NodePtr> found = Find(path, true);
  if (found.error != 0) return {found.error};
  if (found.value->kind != HostEntryKind::kFolder) return {ENOTDIR};
  // Read before the next line moves the pointer out of found.value, which would leave null here.
  const uint64_t inode = reinterpret_cast<uintptr_t>(found.value.get());
  return {0, {OpenFolderNode(std::move(found.value)), 1, inode}};
}

HostHandle MemoryHostFiles::OpenFolderNode(NodePtr node) {
  const HostHandle handle = next_handle_++;
  // The last value marks the handle as a folder: Handle then refuses it for reading and writing,
  // and FolderHeld accepts it.
  handles_.emplace(handle, OpenFile{std::move(node), false, false, 0, true});
  return handle;
}

// Locks are kept by node, so two handles on one folder compete even if opened by different paths.
// Taking a lock the same handle already holds succeeds.
int MemoryHostFiles::LockFolder(HostHandle folder, HostLockWay way) {
  const auto open = handles_.find(folder);
  if (open == handles_.end()) return EBADF;
  const auto held = locks_.find(open->second.node);
  if (held == locks_.end() || held->second == folder) {
    locks_[open->second.node] = folder;
    return 0;
  }
  if (way == HostLockWay::kTry) return EWOULDBLOCK;
  // A handle of this very process would hold it for ever: the real host would never return.
  if (held->second != kElsewhere) return EDEADLK;
  // The wait is only acted out: the outside holder gives way at once, the lock passes to this
  // handle, and waits_ records that a real caller would have waited.
  ++waits_;
  held->second = folder;
  return 0;
}

HostResult<std::string> MemoryHostFiles::CurrentFolder() { return {0, current_path_}; }

int MemoryHostFiles::Unlink(const std::string& path) {
  return RemoveAt(Locate(path, current_, 0), false);
}

// Serves both file and folder removal, with `folder` saying which kind is expected. It takes the
// error inside the Place too, so callers can pass the result of Locate or PlaceIn unchecked. Links
// are removed themselves, not their targets.
int MemoryHostFiles::RemoveAt(const Place& place, bool folder) {
  if (place.error != 0) return place.error;
  // Step would find a node for these names although no entry could be erased, and the call could
  // report success without removing anything.
  if (IsDots(place.name)) return folder ? EINVAL : EISDIR;
  const HostResult<NodePtr> found = Step(place.folder, place.name, false, 0);
  if (found.error != 0) return found.error;
  const bool is_folder = found.value->kind == HostEntryKind::kFolder;
  if (!folder && is_folder) return EISDIR;
  if (folder && !is_folder) return ENOTDIR;
  if (folder && !found.value->entries.empty()) return ENOTEMPTY;
  Touch(*found.value);
  place.folder->entries.erase(place.name);
  return 0;
}

int MemoryHostFiles::Rename(const std::string& from, const std::string& to) {
  return Move(Locate(from, current_, 0), Locate(to, current_, 0));
}

// Every check comes before the first change, so a failed move leaves the tree as it was. An
// existing target is replaced only by its own sort: a folder by a folder, and then only if empty,
// anything else by a non-folder.
int MemoryHostFiles::Move(const Place& source, const Place& target) {
  if (source.error != 0) return source.error;
  if (target.error != 0) return target.error;
  if (IsDots(source.name) || IsDots(target.name)) return EBUSY;
  const HostResult<NodePtr> moving = Step(source.folder, source.name, false, 0);
  if (moving.error != 0) return moving.error;
  const HostResult<NodePtr> replaced = Step(target.folder, target.name, false, 0);
  if (replaced.error == 0) {
    // Two names of one file: as with rename on Linux, nothing happens and both names stay.
    if (replaced.value == moving.value) return 0;
    const bool folder_moves = moving.value->kind == HostEntryKind::kFolder;
    const bool folder_replaced = replaced.value->kind == HostEntryKind::kFolder;
    if (folder_replaced && !folder_moves) return EISDIR;
    if (folder_moves && !folder_replaced) return ENOTDIR;
    if (folder_replaced && !replaced.value->entries.empty()) return ENOTEMPTY;
  } else if (replaced.error != ENOENT) {
    return replaced.error;
  }
  // A folder cannot go inside itself.
  for (NodePtr folder = target.folder; folder; folder = folder->parent.lock()) {
    // Moving "/a" to "/a/b/c" starts at b, climbs to a and stops here. Otherwise a would hang
    // below itself, cut off from the root.
    if (folder == moving.value) return EINVAL;
  }
  NodePtr node = moving.value;
  if (replaced.error == 0) Touch(*replaced.value);
  Touch(*node);
  source.folder->entries.erase(source.name);
  // Without this, ".." in the moved folder would still lead to the old place.
  if (node->kind == HostEntryKind::kFolder) node->parent = target.folder;
  target.folder->entries.insert_or_assign(target.name, std::move(node));
  return 0;
}

MemoryHostFiles::NodePtr MemoryHostFiles::FolderHeld(HostHandle folder) const {
  const auto open = handles_.find(folder);
  if (open == handles_.end() || !open->second.folder) return nullptr;
  return open->second.node;
}

// Resolution starts at the node the handle holds, so it still works after the folder was renamed.
// A leading slash is refused because Locate would then start at the root and ignore the handle.
MemoryHostFiles::Place MemoryHostFiles::PlaceIn(HostHandle folder, std::string_view name) const {
  const NodePtr node = FolderHeld(folder);
  if (!node) return {EBADF};
  if (name.starts_with('/')) return {EINVAL};
  return Locate(name, node, 0);
}

HostResult<HostHandle> MemoryHostFiles::OpenFolderIn(HostHandle folder, const std::string& name) {
  const Place place = PlaceIn(folder, name);
  if (place.error != 0) return {place.error};
  HostResult<NodePtr> found = Step(place.folder, place.name, false, 0);
  if (found.error != 0) return {found.error};
  // Linux says ENOTDIR of a link too, which O_NOFOLLOW does not follow.
  if (found.value->kind != HostEntryKind::kFolder) return {ENOTDIR};
  return {0, OpenFolderNode(std::move(found.value))};
}

// The names are copies, so a caller can remove entries while going through the list.
HostResult<std::vector<std::string>> MemoryHostFiles::ListFolderIn(HostHandle folder) {
  const NodePtr node = FolderHeld(folder);
  if (!node) return {EBADF};
  HostResult<std::vector<std::string>> names;
  for (const auto& entry : node->entries) names.value.push_back(entry.first);
  return names;
}

HostResult<HostEntryKind> MemoryHostFiles::LstatIn(HostHandle folder, const std::string& name) {
  const Place place = PlaceIn(folder, name);
  if (place.error != 0) return {place.error};
  const HostResult<NodePtr> found = Step(place.folder, place.name, false, 0);
  if (found.error != 0) return {found.error};
  return {0, found.value->kind};
}

HostResult<std::string> MemoryHostFiles::ReadLinkIn(HostHandle folder, const std::string& name) {
  const Place place = PlaceIn(folder, name);
  if (place.error != 0) return {place.error};
  const HostResult<NodePtr> found = Step(place.folder, place.name, false, 0);
  if (found.error != 0) return {found.error};
  if (found.value->kind != HostEntryKind::kLink) return {EINVAL};
  return {0, found.value->bytes};
}

int MemoryHostFiles::MakeLinkIn(HostHandle folder, const std::string& name,
                                const std::string& target, HostWriteWay) {
  const Place place = PlaceIn(folder, name);
  if (place.error != 0) return place.error;
  // The entries are searched directly, so a link counts as taken whether or not its target exists.
  // The dot names are tested apart because they have no entries.
  if (IsDots(place.name) || place.folder->entries.contains(place.name)) return EEXIST;
  place.folder->entries.emplace(place.name,
                                std::make_shared<Node>(Node{HostEntryKind::kLink, target, {}, {}}));
  return 0;
}

// Makes just the last folder; unlike Put, a missing one on the way gives ENOENT. The parent is set
// at creation so that ".." works at once.
int MemoryHostFiles::MakeFolderIn(HostHandle folder, const std::string& name) {
  const Place place = PlaceIn(folder, name);
  if (place.error != 0) return place.error;
  if (IsDots(place.name) || place.folder->entries.contains(place.name)) return EEXIST;
  place.folder->entries.emplace(
      place.name, std::make_shared<Node>(Node{HostEntryKind::kFolder, {}, {}, place.folder}));
  return 0;
}

int MemoryHostFiles::UnlinkIn(HostHandle folder, const std::string& name) {
  return RemoveAt(PlaceIn(folder, name), false);
}

int MemoryHostFiles::RemoveFolderIn(HostHandle folder, const std::string& name) {
  return RemoveAt(PlaceIn(folder, name), true);
}

// Both names are resolved from the same handle; a bad one puts EBADF in both Places, and Move
// returns it before touching anything.
int MemoryHostFiles::RenameIn(HostHandle folder, const std::string& from, const std::string& to) {
  return Move(PlaceIn(folder, from), PlaceIn(folder, to));
}

}  // namespace listora
