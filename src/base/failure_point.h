#ifndef LISTORA_BASE_FAILURE_POINT_H_
#define LISTORA_BASE_FAILURE_POINT_H_

namespace listora {

// Identifies the statement that failed, for the "Error in Line Number" of the error report.
// The numbers are fixed here by hand so that they stay the same from build to build; a new
// failing statement gets a new number and no number is ever reused for another statement.
enum class FailurePoint : int {
  // Configuration and drive map.
  kOpenConfiguration = 100,
  kReadConfigurationLine = 101,
  kOpenDriveMap = 110,
  kReadDriveMap = 111,
  kDriveMapLength = 112,

  // Selection list.
  kCreateSelectionFile = 200,
  kWriteSelectionItem = 201,
  kCloseSelectionFile = 202,
  kOpenSelectionFile = 203,
  kReadSelectionItem = 204,
  kStoreRange = 205,
  kRemoveSelectionFile = 206,

  // Debug log.
  kCreateDebugLog = 300,
  kWriteDebugLog = 301,
  kCloseDebugLog = 302,
  kReopenDebugLog = 303,
  kOpenCopiedConfiguration = 310,
  kReadCopiedConfiguration = 311,
  kOpenCopiedSelection = 312,
  kReadCopiedSelection = 313,
  kOpenCopiedSkipFile = 314,
  kReadCopiedSkipFile = 315,
  kOpenCopiedDirectoryList = 316,
  kReadCopiedDirectoryList = 317,
  kOpenCopiedContents = 318,
  kReadCopiedContents = 319,
  kOpenCopiedPcboardDat = 320,
  kReadCopiedPcboardDat = 321,

  // PCBOARD.DAT.
  kOpenPcboardDatFirst = 400,
  kReadPcboardDatFirst = 401,
  kOpenPcboardDatSecond = 402,
  kReadPcboardDatSecond = 403,

  // Conference records and conference list.
  kOpenConferenceNames = 500,
  kOpenConferenceAdditions = 501,
  kCreateConferenceList = 502,
  kReadRecordSize = 503,
  kConferenceNamesLength = 512,
  kDivideByRecordSize = 504,
  kReadMainBoardName = 505,
  kReadMainBoardPath = 506,
  kWriteConferenceLine = 507,
  kReadConferenceName = 508,
  kReadNameContinuation = 509,
  kReadDirListPath = 510,
  kCloseConferenceList = 511,

  // Directory list assembly.
  kOpenConferenceList = 600,
  kReadConferenceLine = 601,
  kOpenDirListFile = 602,
  kReadDirListRecord = 603,
  kDirListFileLength = 608,
  kStoreDirectory = 604,
  kCreateDirectoryList = 605,
  kWriteDirectoryLine = 606,
  kCloseDirectoryList = 607,

  // File-location index.
  kOpenIndexHeader = 700,
  kReadIndexHeader = 701,
  kOpenIndexForLookup = 702,
  kReadIndexForLookup = 703,
  kEndOfPathRecord = 704,
  kIndexLength = 705,

  // Conversion stage.
  kRemoveOldPages = 800,
  kRemoveOldIndexPage = 801,
  kCreateContents = 802,
  kOpenDirectoryListForConversion = 803,
  kReadDirectoryListLine = 804,
  kOpenSkipFile = 805,
  kReadSkipFile = 806,
  kCloseContents = 807,
  kRemoveDirectoryListFile = 808,
  kRemoveContentsFile = 809,
  kRemoveOldFindPage = 810,
  kRemoveOldFindData = 811,
  kRemoveOldFeed = 812,

  // Directory page writer.
  kOpenDirectoryText = 900,
  kReadDirectoryText = 901,
  kWriteContentsLine = 902,
  kOpenMembersList = 903,
  kReadMembersList = 904,
  kCreatePage = 905,
  kWritePage = 906,
  kNameLineBlanks = 907,
  kDescriptionLineBlanks = 908,
  kClosePage = 909,
  kDescriptionLineEndBlanks = 910,

  // File entry formatter.
  kOpenSideFile = 1001,
  kWriteSideFile = 1002,
  kCloseSideFile = 1003,

  // Index page.
  kOpenContentsForIndex = 1100,
  kReadContentsForIndex = 1101,
  kCreateIndexPage = 1102,
  kWriteIndexPage = 1103,
  kTitleBlanks = 1104,
  kCloseIndexPage = 1105,

  // Look-ups that never end in a report: the host paths the set-up check shows.
  kLookUpForDisplay = 1200,

  // The locks that keep runs apart.
  kLockCurrentFolder = 1300,
  kLockHtmlDir = 1301,

  // Search page and its data.
  kCreateFindData = 1400,
  kWriteFindData = 1401,
  kCloseFindData = 1402,
  kCreateFindPage = 1403,
  kWriteFindPage = 1404,
  kCloseFindPage = 1405,

  // Feed of the newest files.
  kCreateFeed = 1406,
  kWriteFeed = 1407,
  kCloseFeed = 1408,
  // The link tree (--link-tree).
  kOpenLinkTreeFolder = 1600,
  kListLinkTreeFolder = 1601,
  kLookAtLinkTreeEntry = 1602,
  kMakeLinkTreeFolder = 1603,
  kMakeLink = 1604,
  kReplaceLink = 1605,
  kRemoveOldLink = 1606,
  kRemoveOldLinkTreeFolder = 1607,
};

}  // namespace listora

#endif  // LISTORA_BASE_FAILURE_POINT_H_
