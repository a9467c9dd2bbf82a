#ifndef LISTORA_RUN_RUN_STATE_H_
#define LISTORA_RUN_RUN_STATE_H_

#include <cstdint>
#include <optional>

#include "config/selection_list.h"
#include "config/settings.h"
#include "html/linked_files.h"
#include "html/new_files.h"
#include "html/page_tally.h"
#include "pcboard/file_index.h"
#include "pcboard/pcboard_dat.h"
#include "text/numbers.h"

namespace listora {

// The one record of a run: what the stages fill in, in the order they run, for the stages
// after them. The directory table lives only inside the directory-list stage, which hands its
// content on in "dirlist.$$$".
struct RunState {
  Settings settings;
  RangeTable ranges;
  BoardValues board;
  IndexHeader index;
  Number NumOfConferences = 0;
  int64_t conferences_listed = 0;  // the lines of the conference list
  PageTally pages;                 // what the pages hold, for the warnings of an empty site
  bool find_page = false;          // --find: the search page and its data are written too
  bool feed = false;               // --feed: the feed of the newest files is written too
  // With --feed, the newest files, kept by the conversion stage for the feed after it.
  std::optional<NewFiles> new_files;
  bool link_tree = false;  // --link-tree: the pages' linked files are linked in HtmlDir too
  LinkedFiles linked;      // with link_tree, the files the pages link
};

}  // namespace listora

#endif  // LISTORA_RUN_RUN_STATE_H_
