#ifndef LISTORA_RUN_LINK_TREE_STAGE_H_
#define LISTORA_RUN_LINK_TREE_STAGE_H_

#include "config/settings.h"
#include "host/file_system.h"
#include "html/linked_files.h"
#include "run/diagnostics.h"

namespace listora {

// The link tree stage (--link-tree), once the pages and the index page are written: the folder
// "dovfiles" of HtmlDir is brought in line with the files the pages link, one symbolic link each
// at the path its href gives, pointing to the host file the run's own path rules find for it.
// Only a regular file that the run does not read gets a link. Standard error is told of every
// linked file that gets none and of what stands in the tree's way. False when something stands
// in the way: the run then ends with exit status 1.
bool RunLinkTreeStage(FileSystem& fs, const Settings& settings, const LinkedFiles& linked,
                      Diagnostics& diagnostics);

}  // namespace listora

#endif  // LISTORA_RUN_LINK_TREE_STAGE_H_
