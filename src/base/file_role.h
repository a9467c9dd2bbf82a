#ifndef LISTORA_BASE_FILE_ROLE_H_
#define LISTORA_BASE_FILE_ROLE_H_

#include "base/failure_point.h"

namespace listora {

// What a file the run reads is to it. A file read as two things has a role for each:
// "dirlist.$$$" is first the conference list and then the directory list, the file-location
// index is read for its header and later whole, PCBOARD.DAT twice, and each file that the
// debug log copies once more for its copy.
enum class ReadRole {
  kConfiguration,        // listora.cfg
  kDriveMap,             // listora.drv
  kSelectionList,        // clist.$$$
  kConfigurationCopy,    // listora.cfg, for the debug log
  kSelectionListCopy,    // clist.$$$, for the debug log
  kSkipListCopy,         // SkipFile, for the debug log
  kDirectoryListCopy,    // dirlist.$$$, for the debug log
  kContentsCopy,         // contents.$$$, for the debug log
  kPcboardDatCopy,       // PCBOARD.DAT, for the debug log's summary of it
  kPcboardDatFirst,      // PCBOARD.DAT, for the board name
  kPcboardDatSecond,     // PCBOARD.DAT, again, for Cnames
  kIndexHeader,          // IndexFile, its header at start-up
  kConferenceNames,      // CNAMES.@@@
  kConferenceAdditions,  // CNAMES.ADD
  kConferenceList,       // dirlist.$$$ as the conference stage wrote it
  kDirListFile,          // a conference's directory-list file
  kDirectoryList,        // dirlist.$$$ as the directory-list stage wrote it
  kSkipList,             // SkipFile
  kDirectoryText,        // a directory's text listing
  kMembersList,          // MembersFile
  kIndex,                // IndexFile, whole, at the first look-up
  kContents,             // contents.$$$
};

// What a file the run writes is to it.
enum class WriteRole {
  kSelectionList,     // clist.$$$
  kDebugLog,          // debug.htm, created
  kReopenedDebugLog,  // debug.htm, opened again to be appended to
  kConferenceList,    // dirlist.$$$ as the conference stage writes it
  kDirectoryList,     // dirlist.$$$ as the directory-list stage writes it
  kContents,          // contents.$$$
  kPage,              // a directory page, DERIR + number + .HTM
  kLinkSideFile,      // listora.x, the URL links' side file
  kIndexPage,         // dovora.htm
  kFindData,          // dovfind.js (--find)
  kFindPage,          // dovfind.htm (--find)
  kFeed,              // dovnew.xml (--feed)
};

// The failure points of what is done to a file read: its opening, each read, asking its
// length. FailurePoint{} (0) stands for what is never done to the file of that role, and for
// the reads of CNAMES.@@@, whose fields are each read by a statement of its own.
struct ReadPoints {
  FailurePoint open{};
  FailurePoint read{};
  FailurePoint length{};
};

// The failure points of what is done to a file written: its opening (to be created,
// replaced, appended to or written over), each write, its closing.
struct WritePoints {
  FailurePoint open{};
  FailurePoint write{};
  FailurePoint close{};
};

// The one table of the failure points of file operations, by the role of the file, so that a
// reader or writer is told the role of its file rather than a failure point for each thing it
// does to it.
ReadPoints FailurePointsOf(ReadRole role);
WritePoints FailurePointsOf(WriteRole role);

}  // namespace listora

#endif  // LISTORA_BASE_FILE_ROLE_H_
