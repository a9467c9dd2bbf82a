/*
 * Maps the role in which a file is opened to the FailurePoint numbers for its failures, one
 * function for reading and one for writing. Roles follow the purpose, not the file: the selection
 * list is written under 200 to 202, read under 203 and 204, and copied under 312 and 313. Both
 * functions are plain look-ups that keep no state.
 */
#include "base/file_role.h"

namespace listora {

// Neither switch has a default, so that a new role fails the build until its points are
// placed.

ReadPoints FailurePointsOf(ReadRole role) {
  using enum FailurePoint;
  // The braces fill by position: open, read, then for some roles a length point. All are
  // FailurePoint values, so a swapped pair still compiles but names the wrong statement.
  switch (role) {
    case ReadRole::kConfiguration:
      return {kOpenConfiguration, kReadConfigurationLine};
    case ReadRole::kDriveMap:
      return {kOpenDriveMap, kReadDriveMap, kDriveMapLength};
    case ReadRole::kSelectionList:
      return {kOpenSelectionFile, kReadSelectionItem};
    case ReadRole::kConfigurationCopy:
      return {kOpenCopiedConfiguration, kReadCopiedConfiguration};
    case ReadRole::kSelectionListCopy:
      return {kOpenCopiedSelection, kReadCopiedSelection};
    case ReadRole::kSkipListCopy:
      return {kOpenCopiedSkipFile, kReadCopiedSkipFile};
    case ReadRole::kDirectoryListCopy:
      return {kOpenCopiedDirectoryList, kReadCopiedDirectoryList};
    case ReadRole::kContentsCopy:
      return {kOpenCopiedContents, kReadCopiedContents};
    case ReadRole::kPcboardDatCopy:
      return {kOpenCopiedPcboardDat, kReadCopiedPcboardDat};
    case ReadRole::kPcboardDatFirst:
      return {kOpenPcboardDatFirst, kReadPcboardDatFirst};
    // Has its own pair, 402 and 403 against 400 and 401, so the number tells which of the two
    // readings failed.
    case ReadRole::kPcboardDatSecond:
      return {kOpenPcboardDatSecond, kReadPcboardDatSecond};
    case ReadRole::kIndexHeader:
      return {kOpenIndexHeader, kReadIndexHeader};
    case ReadRole::kConferenceNames:
      // The read point stays empty because no single number fits: the reads are numbered apart,
      // such as 503 for the record size and 508 for a conference name.
      return {kOpenConferenceNames, {}, kConferenceNamesLength};
    case ReadRole::kConferenceAdditions:
      return {kOpenConferenceAdditions, kReadNameContinuation};
    case ReadRole::kConferenceList:
      return {kOpenConferenceList, kReadConferenceLine};
    case ReadRole::kDirListFile:
      return {kOpenDirListFile, kReadDirListRecord, kDirListFileLength};
    case ReadRole::kDirectoryList:
      return {kOpenDirectoryListForConversion, kReadDirectoryListLine};
    case ReadRole::kSkipList:
      return {kOpenSkipFile, kReadSkipFile};
    case ReadRole::kDirectoryText:
      return {kOpenDirectoryText, kReadDirectoryText};
    case ReadRole::kMembersList:
      return {kOpenMembersList, kReadMembersList};
    case ReadRole::kIndex:
      return {kOpenIndexForLookup, kReadIndexForLookup, kIndexLength};
    case ReadRole::kContents:
      return {kOpenContentsForIndex, kReadContentsForIndex};
  }
  // Reached only by a value that no case above names, such as one made by a cast.
  return {};
}

WritePoints FailurePointsOf(WriteRole role) {
  using enum FailurePoint;
  switch (role) {
    case WriteRole::kSelectionList:
      return {kCreateSelectionFile, kWriteSelectionItem, kCloseSelectionFile};
    case WriteRole::kDebugLog:
      return {kCreateDebugLog, kWriteDebugLog, kCloseDebugLog};
    case WriteRole::kReopenedDebugLog:
      // Shares 301 and 302 with kDebugLog; only the opening differs, 303 against 300.
      return {kReopenDebugLog, kWriteDebugLog, kCloseDebugLog};
    case WriteRole::kConferenceList:
      return {kCreateConferenceList, kWriteConferenceLine, kCloseConferenceList};
    case WriteRole::kDirectoryList:
      return {kCreateDirectoryList, kWriteDirectoryLine, kCloseDirectoryList};
    case WriteRole::kContents:
      return {kCreateContents, kWriteContentsLine, kCloseContents};
    case WriteRole::kPage:
      return {kCreatePage, kWritePage, kClosePage};
    case WriteRole::kLinkSideFile:
      return {kOpenSideFile, kWriteSideFile, kCloseSideFile};
    case WriteRole::kIndexPage:
      return {kCreateIndexPage, kWriteIndexPage, kCloseIndexPage};
    case WriteRole::kFindData:
      return {kCreateFindData, kWriteFindData, kCloseFindData};
    case WriteRole::kFindPage:
      return {kCreateFindPage, kWriteFindPage, kCloseFindPage};
    case WriteRole::kFeed:
      return {kCreateFeed, kWriteFeed, kCloseFeed};
  }
  return {};
}

}  // namespace listora
