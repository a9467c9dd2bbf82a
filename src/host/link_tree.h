#ifndef LISTORA_HOST_LINK_TREE_H_
#define LISTORA_HOST_LINK_TREE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_files.h"
#include "host/link_tree_plan.h"

namespace listora {

// The link tree's folder in HtmlDir: a web server that serves HtmlDir and follows symbolic links
// answers a download's href under it with the file.
inline constexpr std::string_view kLinkTreeName = "dovfiles";

// What bringing the link tree in line with a plan did and found, for the operator.
struct LinkTreeReport {
  uint64_t made = 0;      // links made where none stood
  uint64_t replaced = 0;  // links that pointed elsewhere
  uint64_t kept = 0;      // links left untouched, as they already pointed where they should
  uint64_t removed = 0;   // links and emptied folders of earlier runs
  // Entries that are neither links nor folders of the tree (a file someone put there), kept,
  // by host path.
  std::vector<std::string> foreign;
  // Where a folder of the tree or a link must stand and something else does: no link is made
  // there or below it. Each is its host path and what stands there.
  std::vector<std::string> in_the_way;
};

// Brings the folder kLinkTreeName of the open folder `html_dir` (its host path `html_path`) in
// line with `plan`, making it when it is missing: afterwards it holds exactly the plan's links
// and folders, and what the run may not touch. A link that already points where it should is
// left as it is; one that points elsewhere is replaced by a new link made under a temporary
// name and renamed over it, so that the name always leads to a whole link, old or new. Links
// and folders of earlier runs are removed, a folder only once it is empty. Every entry is made,
// looked at and removed by its name in a folder held open, never through a link: a symbolic
// link, or anything else but a folder, standing where a folder of the tree must be, is left as
// it is and nothing is made below it. A failing host operation raises Failure with `dos_folder`
// as its DOS path.
LinkTreeReport UpdateLinkTree(HostFiles& host, HostHandle html_dir, const std::string& html_path,
                              const LinkTreePlan& plan, std::string_view dos_folder);

}  // namespace listora

#endif  // LISTORA_HOST_LINK_TREE_H_
