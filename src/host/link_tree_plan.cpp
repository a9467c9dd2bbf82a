/*
 * Collects links under numbered folders and numbered target folders, then settles them into arrays
 * that can be walked without a search. Adding checks a path before it makes a folder for it, so a
 * refused path leaves nothing behind. Settling sorts the links by folder and name, takes out those
 * that cannot stand, and builds the child lists and link ranges the walk reads. The walk therefore
 * needs a settled plan, and links added later need another settling. Folder numbers stay valid
 * throughout, and a folder whose links were all taken out remains.
 */
#include "host/link_tree_plan.h"

#include <algorithm>
#include <map>

#include "host/dos_path.h"

namespace listora {
namespace {

constexpr size_t kMaxName = 255;

// Only a whole piece is compared, so "..." and "..X" pass, as does a name of exactly 255 bytes.
bool Unfit(std::string_view piece) {
  return piece == "." || piece == ".." || piece.size() > kMaxName ||
         piece.find('\0') != std::string_view::npos;
}

// Calls `take` with each piece of a "/"-separated path, empty ones dropped; false as soon as it
// gives false.
template <typename Take>
bool EachPiece(std::string_view path, Take take) {
  size_t start = 0;
  // Runs one step past the end, so that a last piece with no "/" after it is taken too.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (i > start && !take(path.substr(start, i - start))) return false;
      start = i + 1;
    }
  }
  return true;
}

bool SamePlace(const TreeLink& a, const TreeLink& b) {
  return a.folder == b.folder && a.name == b.name;
}

}  // namespace

LinkTreePlan::Addition LinkTreePlan::Add(std::string_view path, std::string_view target_folder,
                                         std::string_view target_name, uint32_t source) {
  std::string_view name;
  // `name` stays a view into `path`, which the pointer difference below relies on: for
  // "C/FILES/A.ZIP" it is 8, giving "C/FILES/".
  const bool fit = EachPiece(path, [&name](std::string_view piece) {
    name = piece;
    return !Unfit(piece);
  });
  // Without the last test "C/X/" would become a link named X; "" and "/" have no piece and leave
  // the name empty.
  if (!fit || name.empty() || path.ends_with('/')) return Addition::kUnfit;
  // The folder part as written, for the look-up of folders met before.
  const std::string_view folder_text =
      path.substr(0, static_cast<size_t>(name.data() - path.data()));
  links_.push_back({FolderOf(folder_text), std::string(name), TargetFolderOf(target_folder),
                    std::string(target_name), source});
  return Addition::kAdded;
}

uint32_t LinkTreePlan::FolderOf(std::string_view path) {
  const auto known = folder_by_path_.find(path);
  if (known != folder_by_path_.end()) return known->second;
  uint32_t folder = 0;
  std::string walked;
  EachPiece(path, [&](std::string_view piece) {
    // Rebuilt with single slashes, so that "C//FILES/" and "C/FILES/" meet at one key and one
    // folder.
    walked.append(piece);
    walked.push_back('/');
    const auto [slot, added] =
        folder_by_path_.try_emplace(walked, static_cast<uint32_t>(folders_.size()));
    if (added) folders_.push_back({static_cast<int32_t>(folder), std::string(piece)});
    folder = slot->second;
    return true;
  });
  // Remembers the path as written as well, so the next link with this spelling skips the walk; an
  // empty path maps to folder 0.
  folder_by_path_.emplace(path, folder);
  return folder;
}

// Target folders are told apart by their text alone, and Settle compares their numbers.
uint32_t LinkTreePlan::TargetFolderOf(std::string_view host_folder) {
  const auto known = target_folder_by_path_.find(host_folder);
  if (known != target_folder_by_path_.end()) return known->second;
  const auto number = static_cast<uint32_t>(target_folders_.size());
  target_folders_.emplace_back(host_folder);
  target_folder_by_path_.emplace(host_folder, number);
  return number;
}

std::vector<uint32_t> LinkTreePlan::Settle() {
  // Sorted by position, the links of one place keep the order they were added in.
  std::vector<uint32_t> order(links_.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
    const TreeLink& x = links_[a];
    const TreeLink& y = links_[b];
    if (x.folder != y.folder) return x.folder < y.folder;
    const int names = x.name.compare(y.name);
    // std::sort is not stable, so the index decides between equal places.
    return names != 0 ? names < 0 : a < b;
  });
  std::vector<TreeLink> sorted;
  sorted.reserve(links_.size());
  for (const uint32_t i : order) sorted.push_back(std::move(links_[i]));
  links_ = std::move(sorted);
  // The folders by the folder they stand in and their name, to find a link at a folder's place.
  std::map<std::pair<int32_t, std::string_view>, uint32_t> folder_at;
  // The keys view the names in folders_, which must not change while this map is used. Folder 0
  // has no place in another folder.
  for (uint32_t folder = 1; folder < folders_.size(); ++folder) {
    folder_at.emplace(
        std::make_pair(folders_[folder].parent, std::string_view(folders_[folder].name)), folder);
  }
  std::vector<uint32_t> clashes;
  std::vector<TreeLink> kept;
  kept.reserve(links_.size());
  // Each round takes one place. If all its links agree on the target the first is kept, and the
  // sources of the dropped repeats are not reported; otherwise every source there is a clash.
  for (size_t first = 0; first < links_.size();) {
    size_t last = first + 1;
    bool one_target = true;
    while (last < links_.size() && SamePlace(links_[first], links_[last])) {
      one_target = one_target && links_[last].target_folder == links_[first].target_folder &&
                   links_[last].target_name == links_[first].target_name;
      ++last;
    }
    const TreeLink& link = links_[first];
    const bool at_a_folder = folder_at.contains(
        std::make_pair(static_cast<int32_t>(link.folder), std::string_view(link.name)));
    if (one_target && !at_a_folder) {
      kept.push_back(std::move(links_[first]));
    } else {
      for (size_t i = first; i < last; ++i) clashes.push_back(links_[i].source);
    }
    first = last;
  }
  links_ = std::move(kept);

  children_.assign(folders_.size(), {});
  for (uint32_t folder = 1; folder < folders_.size(); ++folder) {
    children_[static_cast<size_t>(folders_[folder].parent)].push_back(folder);
  }
  for (std::vector<uint32_t>& children : children_) {
    std::sort(children.begin(), children.end(),
              [this](uint32_t a, uint32_t b) { return folders_[a].name < folders_[b].name; });
  }
  // With three folders and two links, both in folder 1, this gives 2,2,2,2, then 2,0,2,2, and the
  // backward minimum makes it 0,0,2,2: folders 0 and 2 get empty ranges, folder 1 gets both links.
  first_link_.assign(folders_.size() + 1, links_.size());
  for (size_t i = links_.size(); i-- > 0;) first_link_[links_[i].folder] = i;
  for (size_t folder = folders_.size(); folder-- > 0;) {
    first_link_[folder] = std::min(first_link_[folder], first_link_[folder + 1]);
  }
  std::sort(clashes.begin(), clashes.end());
  return clashes;
}

// The pointers hold only until links_ changes; an empty folder gives two equal ones.
std::pair<const TreeLink*, const TreeLink*> LinkTreePlan::LinksIn(uint32_t folder) const {
  return {links_.data() + first_link_[folder], links_.data() + first_link_[folder + 1]};
}

std::string LinkTreePlan::TargetOf(const TreeLink& link) const {
  return JoinHostPath(target_folders_[link.target_folder], link.target_name);
}

void LinkTreePlan::TargetOf(const TreeLink& link, std::string& target) const {
  const std::string& folder = target_folders_[link.target_folder];
  // Assigning reuses the caller's buffer from link to link.
  target.assign(folder);
  if (target.empty() || target.back() != '/') target.push_back('/');
  target.append(link.target_name);
}

}  // namespace listora
