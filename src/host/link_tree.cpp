#include "host/link_tree.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <type_traits>

#include "base/error_number.h"
#include "base/failure.h"
#include "host/dos_path.h"
#include "host/errno_error_number.h"

namespace listora {
namespace {

// The name a changed link is made under before it is renamed over the old one. It is longer
// than a listing's 12-byte name field, so that hardly a link of the tree has it; where a name of
// the folder has it, a number is put in.
constexpr std::string_view kTemporaryLink = "listora-link";

constexpr size_t kTop = SIZE_MAX;

// New links are made together, side by side where the host can (HostFiles::MakeLinks): on ext4
// a link whose target is longer than the inode holds waits for a block of its own. Links in one
// folder wait on each other in the kernel, so a batch spans many folders, each held open until
// its links are made: up to kLinksTogether links in up to kFoldersWaiting folders left.
constexpr size_t kLinksTogether = 4096;
constexpr size_t kFoldersWaiting = 128;
constexpr uint64_t kNoBatch = UINT64_MAX;

std::string KindText(HostEntryKind kind) {
  switch (kind) {
    case HostEntryKind::kRegular:
      return "a file";
    case HostEntryKind::kFolder:
      return "a folder";
    case HostEntryKind::kLink:
      return "a symbolic link";
    case HostEntryKind::kOther:
      return "a FIFO, a socket or a device";
  }
  return "an entry";
}

// One walk of the tree, folder by folder, with the folders still to do on a stack of its own:
// each folder is held open until everything below it is done, so that its entries are always
// reached through the folder itself and never by a path.
class TreeUpdate {
 public:
  TreeUpdate(HostFiles& host, HostHandle html_dir, const LinkTreePlan& plan,
             std::string_view dos_folder, LinkTreeReport& report)
      : host_(host), html_dir_(html_dir), plan_(plan), dos_folder_(dos_folder), report_(report) {}
  ~TreeUpdate() {
    for (const Frame& frame : stack_) {
      if (frame.handle >= 0) host_.Close(frame.handle);
    }
    for (const HostHandle folder : closing_) host_.Close(folder);
  }
  TreeUpdate(const TreeUpdate&) = delete;
  TreeUpdate& operator=(const TreeUpdate&) = delete;

  void Run(const std::string& html_path) {
    stack_.push_back(Frame{kTop, std::string(kLinkTreeName), JoinHostPath(html_path, kLinkTreeName),
                           0, nullptr});
    while (!stack_.empty()) {
      const size_t top = stack_.size() - 1;
      if (stack_[top].state == State::kToVisit) {
        Visit(top);
      } else {
        Leave(top);
        stack_.pop_back();
      }
    }
    MakePendingLinks();
  }

 private:
  enum class State { kToVisit, kOpen, kGone, kNoFolder };
  struct Frame {
    size_t parent;     // the frame of the folder it stands in; kTop for HtmlDir
    std::string name;  // its name there
    std::string path;  // its host path, for the operator
    int64_t folder;    // its folder of the plan, or -1 for a folder of earlier runs
    // A link of the plan to make in its place once this folder of earlier runs is removed.
    const TreeLink* link_after;
    State state = State::kToVisit;
    HostHandle handle = -1;
    // The batch of pending links that holds its last new link, if any.
    uint64_t batch = kNoBatch;
  };
  // A new link of the plan waiting to be made with others, and where it goes.
  struct PendingLink {
    HostHandle folder;
    std::string folder_path;
    const TreeLink* link;
    std::string target;
  };

  HostHandle ParentOf(const Frame& frame) const {
    return frame.parent == kTop ? html_dir_ : stack_[frame.parent].handle;
  }

  Failure Fail(int err, FailurePoint point, const std::string& doing) const {
    const int number = err == ENOENT ? kPathNotFound : ErrorNumberForErrno(err);
    return Failure(number, point, std::string(dos_folder_), doing + ": " + std::strerror(err));
  }

  void InTheWay(const std::string& path, const std::string& what) {
    report_.in_the_way.push_back(path + " (" + what + ")");
  }

  void Visit(size_t index) {
    const bool made = Open(index);
    if (stack_[index].state != State::kOpen) return;
    const Frame& frame = stack_[index];
    // A folder made just now holds nothing yet.
    HostResult<std::vector<std::string>> listed;
    if (!made) listed = WithDescriptors([&] { return host_.ListFolderIn(frame.handle); });
    if (listed.error != 0) {
      throw Fail(listed.error, FailurePoint::kListLinkTreeFolder, "cannot list " + frame.path);
    }
    std::vector<std::string>& names = listed.value;
    std::sort(names.begin(), names.end());
    std::vector<Frame> below;
    BringInLine(index, names, below);
    // Visited in the order of their names, the first on top.
    std::sort(below.begin(), below.end(),
              [](const Frame& a, const Frame& b) { return a.name > b.name; });
    for (Frame& folder : below) stack_.push_back(std::move(folder));
  }

  // Opens the frame's folder, making a folder of the plan where it is missing; whether it was
  // made. Whatever stands at its name and is no folder is never opened: a link is not followed.
  bool Open(size_t index) {
    Frame& frame = stack_[index];
    frame.state = State::kNoFolder;
    const HostHandle parent = ParentOf(frame);
    const auto open = [&] {
      return WithDescriptors([&] { return host_.OpenFolderIn(parent, frame.name); });
    };
    HostResult<HostHandle> opened = open();
    bool made = false;
    if (opened.error == ENOENT && frame.folder >= 0) {
      const int making = host_.MakeFolderIn(parent, frame.name);
      if (making != 0 && making != EEXIST) {
        throw Fail(making, FailurePoint::kMakeLinkTreeFolder,
                   "cannot make the folder " + frame.path);
      }
      made = making == 0;
      opened = open();
    }
    if (opened.error == ENOENT && frame.folder < 0) {
      frame.state = State::kGone;
      return false;
    }
    if (opened.error == ELOOP || opened.error == ENOTDIR) {
      // What stands there says whether it is in the way or the host failed.
      const HostResult<HostEntryKind> entry = host_.LstatIn(parent, frame.name);
      if (entry.error == 0 && entry.value != HostEntryKind::kFolder) {
        if (frame.folder >= 0) InTheWay(frame.path, KindText(entry.value) + ", not a folder");
        return false;
      }
      opened.error = entry.error != 0 ? entry.error : opened.error;
    }
    if (opened.error != 0) {
      throw Fail(opened.error, FailurePoint::kOpenLinkTreeFolder,
                 "cannot open the folder " + frame.path);
    }
    frame.handle = opened.value;
    frame.state = State::kOpen;
    return made;
  }

  // Brings the entries of an open folder, `names`, in line with the plan; the folders to walk
  // below it go to `below`.
  void BringInLine(size_t index, const std::vector<std::string>& names, std::vector<Frame>& below) {
    const Frame& frame = stack_[index];
    const auto [first, last] = frame.folder >= 0
                                   ? plan_.LinksIn(static_cast<uint32_t>(frame.folder))
                                   : std::pair<const TreeLink*, const TreeLink*>{nullptr, nullptr};
    static const std::vector<uint32_t> kNoFolders;
    const std::vector<uint32_t>& folders =
        frame.folder >= 0 ? plan_.FoldersIn(static_cast<uint32_t>(frame.folder)) : kNoFolders;
    // The entries of earlier runs go first: one of them may hold the temporary name.
    std::vector<std::string> standing;  // in the order of names, as `names`
    for (const std::string& name : names) {
      if (PlansLink(first, last, name) || PlansFolder(folders, name) ||
          !RemoveOld(index, name, below)) {
        standing.push_back(name);
      }
    }
    for (const TreeLink* link = first; link != last; ++link) {
      if (std::binary_search(names.begin(), names.end(), link->name)) {
        Renew(index, *link, standing, folders, below);
      } else {
        AddPendingLink(stack_[index], *link);
      }
    }
    for (const uint32_t folder : folders) {
      const std::string& name = plan_.folders()[folder].name;
      below.push_back(Frame{index, name, JoinHostPath(stack_[index].path, name), folder, nullptr});
    }
  }

  static bool PlansLink(const TreeLink* first, const TreeLink* last, std::string_view name) {
    const TreeLink* found = std::lower_bound(
        first, last, name, [](const TreeLink& link, std::string_view n) { return link.name < n; });
    return found != last && found->name == name;
  }

  bool PlansFolder(const std::vector<uint32_t>& folders, std::string_view name) const {
    const auto found = std::lower_bound(
        folders.begin(), folders.end(), name,
        [this](uint32_t folder, std::string_view n) { return plan_.folders()[folder].name < n; });
    return found != folders.end() && plan_.folders()[*found].name == name;
  }

  // An entry the plan does not hold: a link or folder of an earlier run goes, anything else is
  // someone else's and stays. Whether it is gone.
  bool RemoveOld(size_t index, const std::string& name, std::vector<Frame>& below) {
    const Frame& frame = stack_[index];
    const std::string path = JoinHostPath(frame.path, name);
    const HostResult<HostEntryKind> entry = host_.LstatIn(frame.handle, name);
    if (entry.error == ENOENT) return true;
    if (entry.error != 0) {
      throw Fail(entry.error, FailurePoint::kLookAtLinkTreeEntry, "cannot look at " + path);
    }
    switch (entry.value) {
      case HostEntryKind::kLink: {
        const int removed = host_.UnlinkIn(frame.handle, name);
        if (removed != 0 && removed != ENOENT) {
          throw Fail(removed, FailurePoint::kRemoveOldLink, "cannot remove the link " + path);
        }
        ++report_.removed;
        return true;
      }
      case HostEntryKind::kFolder:
        below.push_back(Frame{index, name, path, -1, nullptr});
        return false;
      case HostEntryKind::kRegular:
      case HostEntryKind::kOther:
        break;
    }
    report_.foreign.push_back(path);
    return false;
  }

  // A link of the plan whose name stands in the folder: kept when it points where it should,
  // replaced when it points elsewhere.
  void Renew(size_t index, const TreeLink& link, const std::vector<std::string>& standing,
             const std::vector<uint32_t>& folders, std::vector<Frame>& below) {
    const Frame& frame = stack_[index];
    plan_.TargetOf(link, target_);
    const HostResult<std::string> now = host_.ReadLinkIn(frame.handle, link.name);
    if (now.error == 0) {
      if (now.value == target_) {
        ++report_.kept;
      } else {
        Replace(frame, link, target_, standing, folders);
      }
      return;
    }
    const std::string path = JoinHostPath(frame.path, link.name);
    if (now.error == ENOENT) return MakeLink(frame.handle, frame.path, link);
    if (now.error != EINVAL) {
      throw Fail(now.error, FailurePoint::kLookAtLinkTreeEntry, "cannot read the link " + path);
    }
    const HostResult<HostEntryKind> entry = host_.LstatIn(frame.handle, link.name);
    if (entry.error == ENOENT) return MakeLink(frame.handle, frame.path, link);
    if (entry.error != 0 || entry.value == HostEntryKind::kLink) {
      throw Fail(entry.error != 0 ? entry.error : EINVAL, FailurePoint::kLookAtLinkTreeEntry,
                 "cannot look at " + path);
    }
    if (entry.value == HostEntryKind::kFolder) {
      // A folder of earlier runs where the link goes now: the link follows its removal.
      below.push_back(Frame{index, link.name, path, -1, &link});
      return;
    }
    InTheWay(path, KindText(entry.value) + " that is not the run's, where a link goes");
  }

  void Replace(const Frame& frame, const TreeLink& link, const std::string& target,
               const std::vector<std::string>& standing, const std::vector<uint32_t>& folders) {
    const std::string temporary = TemporaryName(frame, standing, folders);
    const std::string path = JoinHostPath(frame.path, link.name);
    const int made = host_.MakeLinkIn(frame.handle, temporary, target, HostWriteWay::kTemporary);
    if (made != 0) {
      throw Fail(made, FailurePoint::kReplaceLink,
                 "cannot make the link " + JoinHostPath(frame.path, temporary) + " to " + target);
    }
    const int renamed = host_.RenameIn(frame.handle, temporary, link.name);
    if (renamed != 0) {
      host_.UnlinkIn(frame.handle, temporary);
      throw Fail(renamed, FailurePoint::kReplaceLink,
                 "cannot rename " + JoinHostPath(frame.path, temporary) + " to " + path);
    }
    ++report_.replaced;
  }

  // A name for a link being made that no entry of the folder has, nor any of the plan's there.
  std::string TemporaryName(const Frame& frame, const std::vector<std::string>& standing,
                            const std::vector<uint32_t>& folders) const {
    const auto [first, last] = plan_.LinksIn(static_cast<uint32_t>(frame.folder));
    for (int number = 0;; ++number) {
      const std::string name = std::string(kTemporaryLink) +
                               (number == 0 ? std::string() : std::to_string(number)) + ".tmp";
      if (!std::binary_search(standing.begin(), standing.end(), name) &&
          !PlansLink(first, last, name) && !PlansFolder(folders, name)) {
        return name;
      }
    }
  }

  void MakeLink(HostHandle folder, const std::string& folder_path, const TreeLink& link) {
    plan_.TargetOf(link, target_);
    const int made = host_.MakeLinkIn(folder, link.name, target_, HostWriteWay::kNew);
    if (made != 0) {
      throw Fail(made, FailurePoint::kMakeLink,
                 "cannot make the link " + JoinHostPath(folder_path, link.name) + " to " + target_);
    }
    ++report_.made;
  }

  void AddPendingLink(Frame& frame, const TreeLink& link) {
    frame.batch = batch_;
    pending_.push_back(PendingLink{frame.handle, frame.path, &link, std::string()});
    plan_.TargetOf(link, pending_.back().target);
    if (pending_.size() == kLinksTogether) MakePendingLinks();
  }

  // Makes the links waiting to be made, then gives up the folders left meanwhile that they go
  // in. The first that cannot be made raises Failure, once all were tried.
  void MakePendingLinks() {
    const std::vector<size_t> order = FoldersInTurn();
    std::vector<LinkToMake> batch;
    batch.reserve(order.size());
    for (const size_t k : order) {
      const PendingLink& pending = pending_[k];
      batch.push_back(LinkToMake{pending.folder, &pending.link->name, &pending.target});
    }
    const std::vector<int> made = host_.MakeLinks(batch);
    std::vector<int> errors(order.size());
    for (size_t k = 0; k < order.size(); ++k) errors[order[k]] = made[k];
    std::optional<Failure> failure;
    for (size_t k = 0; k < pending_.size(); ++k) {
      if (errors[k] == 0) {
        ++report_.made;
      } else if (!failure) {
        const PendingLink& pending = pending_[k];
        failure =
            Fail(errors[k], FailurePoint::kMakeLink,
                 "cannot make the link " + JoinHostPath(pending.folder_path, pending.link->name) +
                     " to " + pending.target);
      }
    }
    pending_.clear();
    ++batch_;
    for (const HostHandle folder : closing_) host_.Close(folder);
    closing_.clear();
    if (failure) throw *failure;
  }

  // The pending links in an order that takes their folders in turn (the first link of each
  // folder, then the second of each, and so on), by their places in pending_, where each
  // folder's links stand together.
  std::vector<size_t> FoldersInTurn() const {
    std::vector<size_t> order(pending_.size());
    std::vector<size_t> place_in_folder(pending_.size());
    for (size_t k = 0; k < pending_.size(); ++k) {
      order[k] = k;
      const bool same_folder = k > 0 && pending_[k - 1].folder == pending_[k].folder;
      place_in_folder[k] = same_folder ? place_in_folder[k - 1] + 1 : 0;
    }
    std::stable_sort(order.begin(), order.end(), [&place_in_folder](size_t a, size_t b) {
      return place_in_folder[a] < place_in_folder[b];
    });
    return order;
  }

  // A folder left open while its links wait holds a descriptor: where the host has none to
  // spare for `call`, those links are made and their folders given up, and it is tried again.
  template <typename Call>
  std::invoke_result_t<Call> WithDescriptors(Call call) {
    std::invoke_result_t<Call> result = call();
    if (result.error == EMFILE && !closing_.empty()) {
      MakePendingLinks();
      result = call();
    }
    return result;
  }

  // Gives up the frame's folder once no link waits to be made in it.
  void GiveUp(Frame& frame) {
    const HostHandle folder = frame.handle;
    frame.handle = -1;
    if (frame.batch != batch_) {
      host_.Close(folder);
      return;
    }
    closing_.push_back(folder);
    if (closing_.size() == kFoldersWaiting) MakePendingLinks();
  }

  // Done with everything below the frame's folder: it is given up, and a folder of earlier
  // runs is removed once it is empty.
  void Leave(size_t index) {
    Frame& frame = stack_[index];
    if (frame.handle >= 0) GiveUp(frame);
    if (frame.folder >= 0) return;
    if (frame.state == State::kNoFolder) {
      if (frame.link_after != nullptr) InTheWay(frame.path, "no folder now, where a link goes");
      return;
    }
    const HostHandle parent = ParentOf(frame);
    const int removed =
        frame.state == State::kGone ? ENOENT : host_.RemoveFolderIn(parent, frame.name);
    if (removed == ENOTEMPTY) {
      if (frame.link_after != nullptr) {
        InTheWay(frame.path, "a folder of entries that are not the run's, where a link goes");
      }
      return;
    }
    if (removed != 0 && removed != ENOENT) {
      throw Fail(removed, FailurePoint::kRemoveOldLinkTreeFolder,
                 "cannot remove the folder " + frame.path);
    }
    if (removed == 0) ++report_.removed;
    if (frame.link_after != nullptr) {
      const std::string folder_path = HostFolderOf(frame.path);
      MakeLink(parent, folder_path, *frame.link_after);
    }
  }

  HostFiles& host_;
  HostHandle html_dir_;
  const LinkTreePlan& plan_;
  std::string_view dos_folder_;
  LinkTreeReport& report_;
  // The folders being walked: each below the one it stands in, which stays open meanwhile.
  std::vector<Frame> stack_;
  std::string target_;  // the target of the link at hand
  std::vector<PendingLink> pending_;
  uint64_t batch_ = 0;               // the number of the batch pending_ holds
  std::vector<HostHandle> closing_;  // folders left whose links wait in pending_
};

}  // namespace

LinkTreeReport UpdateLinkTree(HostFiles& host, HostHandle html_dir, const std::string& html_path,
                              const LinkTreePlan& plan, std::string_view dos_folder) {
  LinkTreeReport report;
  TreeUpdate(host, html_dir, plan, dos_folder, report).Run(html_path);
  return report;
}

}  // namespace listora
