#include "host/link_tree_plan.h"

#include <algorithm>
#include <map>

#include "host/dos_path.h"

namespace listora {
namespace {

constexpr size_t kMaxName = 255;

bool Unfit(std::string_view piece) {
  return piece == "." || piece == ".." || piece.size() > kMaxName ||
         piece.find('\0') != std::string_view::npos;
}

// The pieces of a "/"-separated path, empty ones dropped.
std::vector<std::string_view> Pieces(std::string_view path) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (i > start) pieces.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

bool SamePlace(const TreeLink& a, const TreeLink& b) {
  return a.folder == b.folder && a.name == b.name;
}

}  // namespace

LinkTreePlan::Addition LinkTreePlan::Add(std::string_view path, std::string_view target_folder,
                                         std::string_view target_name, uint32_t source) {
  const std::vector<std::string_view> pieces = Pieces(path);
  if (pieces.empty() || path.ends_with('/') || std::any_of(pieces.begin(), pieces.end(), Unfit)) {
    return Addition::kUnfit;
  }
  const std::string_view name = pieces.back();
  // The folder part as written, for the look-up of folders met before.
  const std::string_view folder_text =
      path.substr(0, static_cast<size_t>(name.data() - path.data()));
  links_.push_back({FolderOf(folder_text), std::string(name), TargetFolderOf(target_folder),
                    std::string(target_name), source});
  return Addition::kAdded;
}

uint32_t LinkTreePlan::FolderOf(std::string_view path) {
  const auto known = folder_by_path_.find(std::string(path));
  if (known != folder_by_path_.end()) return known->second;
  uint32_t folder = 0;
  std::string walked;
  for (const std::string_view piece : Pieces(path)) {
    walked.append(piece);
    walked.push_back('/');
    const auto [slot, added] =
        folder_by_path_.try_emplace(walked, static_cast<uint32_t>(folders_.size()));
    if (added) folders_.push_back({static_cast<int32_t>(folder), std::string(piece)});
    folder = slot->second;
  }
  folder_by_path_.emplace(path, folder);
  return folder;
}

uint32_t LinkTreePlan::TargetFolderOf(std::string_view host_folder) {
  const auto [slot, added] = target_folder_by_path_.try_emplace(
      std::string(host_folder), static_cast<uint32_t>(target_folders_.size()));
  if (added) target_folders_.emplace_back(host_folder);
  return slot->second;
}

std::vector<uint32_t> LinkTreePlan::Settle() {
  std::stable_sort(links_.begin(), links_.end(), [](const TreeLink& a, const TreeLink& b) {
    return a.folder != b.folder ? a.folder < b.folder : a.name < b.name;
  });
  // The folders by the folder they stand in and their name, to find a link at a folder's place.
  std::map<std::pair<int32_t, std::string_view>, uint32_t> folder_at;
  for (uint32_t folder = 1; folder < folders_.size(); ++folder) {
    folder_at.emplace(
        std::make_pair(folders_[folder].parent, std::string_view(folders_[folder].name)), folder);
  }
  std::vector<uint32_t> clashes;
  std::vector<TreeLink> kept;
  kept.reserve(links_.size());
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
  first_link_.assign(folders_.size() + 1, links_.size());
  for (size_t i = links_.size(); i-- > 0;) first_link_[links_[i].folder] = i;
  for (size_t folder = folders_.size(); folder-- > 0;) {
    first_link_[folder] = std::min(first_link_[folder], first_link_[folder + 1]);
  }
  std::sort(clashes.begin(), clashes.end());
  return clashes;
}

std::pair<const TreeLink*, const TreeLink*> LinkTreePlan::LinksIn(uint32_t folder) const {
  return {links_.data() + first_link_[folder], links_.data() + first_link_[folder + 1]};
}

std::string LinkTreePlan::TargetOf(const TreeLink& link) const {
  return JoinHostPath(target_folders_[link.target_folder], link.target_name);
}

}  // namespace listora
