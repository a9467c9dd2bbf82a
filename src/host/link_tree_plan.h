#ifndef LISTORA_HOST_LINK_TREE_PLAN_H_
#define LISTORA_HOST_LINK_TREE_PLAN_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace listora {

// A folder of the link tree: its name in the folder it stands in. Folder 0 is the tree's own
// folder, which has no parent and no name.
struct TreeFolder {
  int32_t parent = -1;
  std::string name;
};

// One link of the tree: the folder of the tree it stands in and its name there, and the file it
// points to, a name in one of the plan's host folders. `source` is the caller's number for the
// linked file, so that a link taken out can be named.
struct TreeLink {
  uint32_t folder = 0;
  std::string name;
  uint32_t target_folder = 0;
  std::string target_name;
  uint32_t source = 0;
};

// The links a run wants in its link tree, each at the path its href gives below the tree's
// folder. Folders and target folders are kept once each, so that the plan of a board's 65,535
// names holds little more than the names.
class LinkTreePlan {
 public:
  enum class Addition {
    kAdded,
    kUnfit,  // the path has a piece the host cannot hold as a name, or ends in no name
  };

  // Makes room for `links` links at once.
  void Reserve(size_t links) { links_.reserve(links); }
  // Adds the link at `path` (pieces separated by "/"; an empty piece is dropped, as a web
  // server drops it) to `target_name` in the host folder `target_folder`. A piece is unfit when
  // it is "." or ".." (a browser takes them out of an href, so no request could reach it), is
  // longer than 255 bytes or holds a NUL.
  Addition Add(std::string_view path, std::string_view target_folder, std::string_view target_name,
               uint32_t source);

  // Puts the links in the order the tree is walked in and drops the same link added twice.
  // Returns the sources of the links that cannot stand: two links at one place that point to
  // different files, and a link where a folder of other links must stand. They are taken out.
  std::vector<uint32_t> Settle();

  const std::vector<TreeFolder>& folders() const { return folders_; }
  // The folders standing in `folder`, in the order of their names (after Settle).
  const std::vector<uint32_t>& FoldersIn(uint32_t folder) const { return children_[folder]; }
  // The links standing in `folder`, in the order of their names (after Settle).
  std::pair<const TreeLink*, const TreeLink*> LinksIn(uint32_t folder) const;
  const std::vector<TreeLink>& links() const { return links_; }
  // The host path a link points to; into `target`, so that a walk of the tree makes no string
  // per link.
  std::string TargetOf(const TreeLink& link) const;
  void TargetOf(const TreeLink& link, std::string& target) const;

 private:
  // The folder of the tree that the pieces of `path` name, made where missing.
  uint32_t FolderOf(std::string_view path);
  uint32_t TargetFolderOf(std::string_view host_folder);

  // A map by text that is asked with a string_view, so that a look makes no string.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using ByText = std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>>;

  std::vector<TreeFolder> folders_ = {TreeFolder{}};
  ByText folder_by_path_;  // the folder part of a link path, as written
  std::vector<std::string> target_folders_;
  ByText target_folder_by_path_;
  std::vector<TreeLink> links_;
  std::vector<std::vector<uint32_t>> children_;
  std::vector<size_t> first_link_;  // of each folder, in links_; one more for the end
};

}  // namespace listora

#endif  // LISTORA_HOST_LINK_TREE_PLAN_H_
