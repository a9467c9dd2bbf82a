#include "run/setup_check.h"

#include <optional>
#include <set>
#include <string>

#include "base/failure.h"
#include "config/drive_map_file.h"
#include "config/path_list.h"
#include "config/selection_list.h"
#include "config/settings.h"
#include "config/setup_hints.h"
#include "config/work_files.h"
#include "host/drive_map.h"
#include "host/file_streams.h"
#include "host/link_tree.h"
#include "html/directory_text.h"
#include "html/entry_formatter.h"
#include "html/index_page.h"
#include "html/page_tally.h"
#include "html/page_writer.h"
#include "pcboard/conference_list.h"
#include "pcboard/directory_list.h"
#include "pcboard/directory_table.h"
#include "pcboard/file_index.h"
#include "pcboard/pcboard_dat.h"
#include "run/check_report.h"
#include "run/conversion_stage.h"
#include "run/diagnostics.h"
#include "run/driver.h"
#include "text/text_rules.h"

namespace listora {
namespace {

// One reading a run would make. Its failure becomes the status of the reading's line: the
// check's own policy, which reports and goes on wherever the rest can still be read.
template <typename Reading>
std::optional<Failure> Attempt(Reading&& reading) {
  try {
    reading();
  } catch (const Failure& failure) {
    return failure;
  }
  return std::nullopt;
}

constexpr std::string_view kStops = ", a run stops here";

// The status of a reading that stops a run when it fails: `good` when it worked, else the
// failure, `why` and that a run stops here, with the stop marked in the report.
std::string StatusOrStop(CheckReport& report, const std::optional<Failure>& failure,
                         std::string good, std::string_view why = {}) {
  if (!failure) return good;
  report.MarkStop();
  return FailureText(*failure) + std::string(why) + std::string(kStops);
}

// The lines of a text file, read to its end as the run reads the skip and members lists.
int64_t CountLines(FileSystem& fs, std::string_view path, ReadRole role) {
  TextFileReader file(fs, path, role);
  int64_t lines = 0;
  for (; file.HasLine(); ++lines) file.lines().NextLine();
  return lines;
}

// What the stages tell while the check reads through them: the check draws no screen, and its
// report already says what a policy would pass over; the set-up hints go to standard error as
// in a run.
class HintsOnlyStatus : public RunStatus {
 public:
  explicit HintsOnlyStatus(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

  void ShowConferenceNumber(Number) override {}
  void ShowConferenceScreen(std::string_view, Number) override {}
  void ShowPageScreen(std::string_view) override {}
  void ShowPageFileName(std::string_view) override {}
  void PassedOver(const Failure&, std::string_view) override {}
  void Warn(std::string_view file, std::string_view warning) override {
    diagnostics_.Warn(file, warning);
  }

 private:
  Diagnostics& diagnostics_;
};

// The check's steps of the directory-list stage: a line per conference, with what its
// directory-list file added or where it failed.
class ConferenceChecks : public ConferenceSteps {
 public:
  ConferenceChecks(DosFileSystem& fs, CheckReport& report) : fs_(fs), report_(report) {}

  void Collected(std::string_view conference_line, size_t new_directories,
                 const Failure* failure) override {
    if (failure != nullptr) ++passed_over_;
    const std::string added =
        Count(static_cast<int64_t>(new_directories), "new directory", "new directories");
    const std::string_view path = DirListPathOfLine(conference_line);
    report_.File("conference " + std::string(TrimBlanks(Columns(conference_line, 1, 9))), path,
                 fs_.HostPathOf(path),
                 failure != nullptr ? FailureText(*failure) +
                                          ", the rest of the conference passed over (" + added + ")"
                                    : "readable, " + added);
  }

  // The conferences a run would pass over.
  int64_t passed_over() const { return passed_over_; }

 private:
  DosFileSystem& fs_;
  CheckReport& report_;
  int64_t passed_over_ = 0;
};

// The check's steps of the conversion stage: a line per directory text, whether it is in the
// skip list or opens, and the pages a run would write.
class TextChecks : public DirectorySteps {
 public:
  // `skip_list_readable`: whether the skip list read to its end when its setting was checked.
  // If not, that line of the report says a run stops, and the texts are checked as though
  // there were no skip list.
  TextChecks(DosFileSystem& fs, CheckReport& report, const Settings& settings,
             bool skip_list_readable)
      : fs_(fs),
        report_(report),
        settings_(settings),
        skips_(settings.HasSkipList() && skip_list_readable),
        skip_list_(settings.SkipFile, PathList::LineForm::kTrimmed, ReadRole::kSkipList) {}

  bool PassesOver(const DirectoryEntry& entry) override {
    // The closing line, which names no text: a number but never a page.
    if (entry.Path.empty()) return true;
    bool skipped = false;
    const auto failure = Attempt([&] { skipped = skips_ && skip_list_.Holds(fs_, entry.Path); });
    if (failure) {
      Report(entry, "skip list " + StatusOrStop(report_, failure, ""));
    } else if (skipped) {
      Report(entry, "in the skip list, no page");
    }
    return failure || skipped;
  }

  // A text that opens is read as far as the warnings of an empty site need: past its header
  // lines, and up to the first file entry of the board.
  void Convert(const DirectoryEntry& entry, int64_t page_number) override {
    std::optional<ByteFileReader> file;
    const auto failure = Attempt([&] { file.emplace(fs_, entry.Path, ReadRole::kDirectoryText); });
    if (failure) {
      ++tally_.passed_over;
      Report(entry, FailureText(*failure) + ", passed over: no page");
      return;
    }
    ++pages_;
    const auto read_failure = Attempt([&] {
      FileSource source(*file);
      DirectoryText text(source);
      TallyText(text, settings_.SkipLines, tally_);
    });
    Report(entry, StatusOrStop(
                      report_, read_failure,
                      "readable, page " + UpperCase(PageFileName(settings_.HtmlDir, page_number))));
  }

  int64_t pages() const { return pages_; }
  const PageTally& tally() const { return tally_; }

 private:
  void Report(const DirectoryEntry& entry, std::string_view status) {
    report_.File("directory text", entry.Path, fs_.HostPathOf(entry.Path), status);
  }

  DosFileSystem& fs_;
  CheckReport& report_;
  const Settings& settings_;
  bool skips_;
  PathList skip_list_;
  int64_t pages_ = 0;
  PageTally tally_;
};

// The drive letter of a DOS path, upper-cased, or nothing for a path without one.
std::optional<char> DriveOf(std::string_view dos_path) {
  if (dos_path.size() < 2 || !IsDriveLetter(dos_path[0]) || dos_path[1] != ':') return {};
  return UpperCaseByte(dos_path[0]);
}

class SetUpCheck {
 public:
  SetUpCheck(DosFileSystem& fs, CheckReport& report, Diagnostics& diagnostics, bool link_tree)
      : fs_(fs), report_(report), status_(diagnostics), link_tree_(link_tree) {}

  void Run() {
    if (!CheckConfiguration() || !CheckDriveMap()) return;
    CheckSettings();
    BoardValues board;
    if (!CheckPcboardDat(board)) return;
    if (!link_tree_) WarnOfServedDrives(board);
    MemorySink conference_list;
    if (!CheckConferences(board.Cnames, conference_list)) return;
    MemorySink directory_list;
    CheckDirectoryLists(conference_list.bytes(), directory_list);
    CheckDirectoryTexts(directory_list.bytes());
  }

 private:
  bool CheckConfiguration() {
    const auto failure = Attempt([&] { lines_ = ReadConfigurationLines(fs_, status_); });
    const bool short_file = failure && failure->error_number() == kInputPastEnd;
    report_.File(kConfigurationFile, std::nullopt, fs_.HostPathOf(kConfigurationFile),
                 StatusOrStop(report_, failure, "readable",
                              short_file ? ": fewer than 13 lines ended by CR LF" : ""));
    if (failure) return false;
    settings_ = SettingsFromLines(lines_);
    WarnOfSettingMistakes(lines_, settings_, status_);
    return true;
  }

  bool CheckDriveMap() {
    std::optional<DriveMapParse> parse;
    const auto failure = Attempt([&] { parse = ReadDriveMapFile(fs_); });
    const std::optional<std::string> host = fs_.HostPathOf(kDriveMapFile);
    if (failure || (parse && !parse->map)) {
      report_.File(kDriveMapFile, std::nullopt, host,
                   failure ? StatusOrStop(report_, failure, "")
                           : "line " + std::to_string(parse->bad_line) + " is not understood" +
                                 std::string(kStops));
      report_.MarkStop();
      return false;
    }
    if (!parse) {
      report_.File(kDriveMapFile, std::nullopt, host, "not there: every drive is the root /");
      return true;
    }
    fs_.SetDriveMap(parse->map);
    int drives = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) drives += parse->map->FolderOf(letter) ? 1 : 0;
    report_.File(kDriveMapFile, std::nullopt, host,
                 "readable, " + Count(drives, "drive") + " mapped; any other drive names nothing");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      if (!parse->map->FolderOf(letter)) continue;
      const std::string drive = std::string(1, letter) + ":";
      const auto missing = Attempt([&] { fs_.FindFolder(drive, FailurePoint::kLookUpForDisplay); });
      const std::string folder = *parse->map->FolderOf(letter);
      const std::optional<std::string> missing_part =
          missing ? fs_.MissingPartOf(folder) : std::nullopt;
      report_.File("drive " + drive, std::nullopt, folder,
                   missing ? FailureText(*missing) : "folder", missing_part.value_or(""));
    }
    return true;
  }

  // Lines 1 to 13 of the configuration, in their order.
  void CheckSettings() {
    CheckIndexFile();
    CheckSkipLines();
    CheckHtmlDir();
    if (link_tree_) CheckLinkTree();
    CheckPcbDir();
    CheckSkipFile();
    CheckMembersFile();
    CheckFtpHost();
    CheckWebBase();
    CheckUrlBase();
    if (link_tree_) CheckLinksReachTheTree();
    CheckLinkMode();
    CheckMainBoard();
    CheckConfSelect();
    CheckDebugSwitch();
  }

  void CheckIndexFile() {
    const std::string& path = settings_.IndexFile;
    IndexHeader index;
    const auto failure = Attempt([&] { index = LoadIndexHeader(fs_, path); });
    report_.File(
        "line 1 IndexFile", path, fs_.HostPathOf(path),
        StatusOrStop(report_, failure, "readable, " + Count(index.NameCount, "file name")));
    if (!failure) index_header_ = index;
  }

  // Where a run with --link-tree keeps its tree, and what stands there now.
  void CheckLinkTree() {
    const std::string tree = settings_.HtmlDir + "\\" + std::string(kLinkTreeName);
    const HostResult<HostEntryKind> entry = fs_.EntryAt(tree);
    std::string status = "not there: a run makes it";
    if (entry.error == 0) {
      status =
          entry.value == HostEntryKind::kFolder
              ? "folder: a run keeps in it a link for each file the pages link"
              : std::string(entry.value == HostEntryKind::kLink ? "a symbolic link" : "a file") +
                    ", not a folder: a run makes no tree and ends with exit status 1";
    }
    report_.File("link tree", tree, fs_.HostPathOf(tree), status);
  }

  // The pages' links lead into the tree when UrlBase is the tree's address on the web server
  // that serves HtmlDir.
  void CheckLinksReachTheTree() {
    if (settings_.LinkMode != LinkKind::kUrl) {
      report_.Line(
          "warning: the link tree is reached only by URL links: LinkMode URL, "
          "MembersFile ALL and UrlBase \"http://" +
          settings_.WebBase + "/" + std::string(kLinkTreeName) + "/\"");
      return;
    }
    const std::string tree = settings_.WebBase + "/" + std::string(kLinkTreeName) + "/";
    const std::string_view url_base = TrimBlanks(settings_.UrlBase);
    if (url_base == "http://" + tree || url_base == "https://" + tree) return;
    report_.Line("warning: UrlBase \"" + settings_.UrlBase + "\" is not \"http://" + tree +
                 "\" (http:// + WebBase + /" + std::string(kLinkTreeName) +
                 "/): the file links do not lead into the link tree");
  }

  // In URL mode without the link tree, the web server serves the drives of the linked files
  // themselves: a drive that also holds PCBOARD.DAT or the board's lists publishes them.
  void WarnOfServedDrives(const BoardValues& board) {
    if (settings_.LinkMode != LinkKind::kUrl || !settings_.MembersAll || !index_header_) return;
    std::set<char> drives;
    Attempt([&] {
      const FileIndex index = LoadFileIndex(fs_, settings_.IndexFile, *index_header_);
      for (const std::string_view directory : index.Directories()) {
        if (const std::optional<char> drive = DriveOf(directory)) drives.insert(*drive);
      }
    });
    const std::string pcboard_dat = PcboardDatPath(settings_.PcbDir);
    const std::string cnames = board.Cnames + ".@@@";
    const struct {
      std::string_view label;
      const std::string& path;
      bool there;
    } files[] = {{"PCBOARD.DAT", pcboard_dat, true},
                 {"the file-location index", settings_.IndexFile, true},
                 {"CNAMES.@@@", cnames, true},
                 {"the skip list", settings_.SkipFile, settings_.HasSkipList()}};
    for (const char drive : drives) {
      for (const auto& file : files) {
        if (!file.there || DriveOf(file.path) != drive) continue;
        const std::string letter(1, drive);
        report_.File(
            "warning: drive " + letter + ": holds files the pages link and " +
                std::string(file.label),
            file.path, fs_.HostPathOf(file.path),
            "a web server that serves the drive's folder under UrlBase + \"" + letter +
                "/\", as the links ask, gives every visitor PCBOARD.DAT with the board's "
                "passwords, its conference and directory lists, the members list and the "
                "file-location index, wherever they lie on the drive; serve HtmlDir alone and "
                "run with --link-tree");
        break;
      }
    }
  }

  void CheckSkipLines() {
    const Number skip_lines = settings_.SkipLines;
    report_.Setting("line 2 SkipLines", lines_[1],
                    DirectoryText::CountsHeaderLines(skip_lines)
                        ? Count(RoundHalfEven(skip_lines), "header line") + " passed over"
                        : "no whole number: every directory text is passed over whole");
  }

  void CheckHtmlDir() {
    const std::string folder = settings_.HtmlDir + "\\";
    const auto failure = Attempt([&] { fs_.FindFolder(folder, FailurePoint::kCreatePage); });
    report_.File("line 3 HtmlDir", settings_.HtmlDir, fs_.HostPathOf(folder),
                 StatusOrStop(report_, failure, "folder", ": no page can be written"));
  }

  // Only a line of the report: the run opens PCBOARD.DAT in it, which has a line of its own.
  void CheckPcbDir() {
    const std::string folder = settings_.PcbDir + "\\";
    const auto failure =
        Attempt([&] { fs_.FindFolder(folder, FailurePoint::kOpenPcboardDatFirst); });
    report_.File("line 4 PcbDir", settings_.PcbDir, fs_.HostPathOf(folder),
                 failure ? FailureText(*failure) : "folder");
  }

  void CheckSkipFile() {
    const std::string& path = settings_.SkipFile;
    if (!settings_.HasSkipList()) {
      report_.Setting("line 5 SkipFile", path, "no skip list");
      return;
    }
    int64_t lines = 0;
    skip_list_failure_ = Attempt([&] { lines = CountLines(fs_, path, ReadRole::kSkipList); });
    report_.File("line 5 SkipFile", path, fs_.HostPathOf(path),
                 StatusOrStop(report_, skip_list_failure_, "readable, " + Count(lines, "line")));
  }

  // A run reads the members list at its first page, so a failure stops only a run with pages.
  void CheckMembersFile() {
    const std::string& path = settings_.MembersFile;
    if (settings_.MembersAll) {
      report_.Setting("line 6 MembersFile", path, "no members list: every page is open");
      return;
    }
    int64_t lines = 0;
    members_failure_ = Attempt([&] { lines = CountLines(fs_, path, ReadRole::kMembersList); });
    report_.File("line 6 MembersFile", path, fs_.HostPathOf(path),
                 members_failure_
                     ? FailureText(*members_failure_) + ", a run stops at its first page"
                     : "readable, " + Count(lines, "line"));
  }

  void CheckFtpHost() {
    report_.Setting("line 7 FtpHost", settings_.FtpHost,
                    settings_.LinkMode == LinkKind::kFtp ? "host of the file links"
                                                         : "not used: LinkMode is not FTP");
  }

  void CheckWebBase() {
    const std::optional<std::string_view> scheme = SchemeOfWebBase(settings_.WebBase);
    report_.Setting("line 8 WebBase", settings_.WebBase,
                    scheme ? "the index page's links begin \"http://" + std::string(*scheme) +
                                 "\": leave out \"" + std::string(*scheme) + "\""
                           : "host and path of the index page's links");
  }

  void CheckUrlBase() {
    report_.Setting("line 9 UrlBase", settings_.UrlBase,
                    settings_.LinkMode == LinkKind::kUrl ? "prefix of the file links"
                                                         : "not used: LinkMode is not URL");
  }

  void CheckLinkMode() {
    const bool ftp = settings_.LinkMode == LinkKind::kFtp;
    const bool url = settings_.LinkMode == LinkKind::kUrl;
    std::string meaning = "no links";
    if (ftp) meaning = "FTP links";
    if (url) {
      // Whether a page of a directory that the members list names gets links.
      meaning = LinksNames(LinkKind::kUrl, settings_.MembersAll, true)
                    ? "URL links"
                    : "URL mode: no links while a members list is named";
    }
    if (!ftp && !url && UpperCase(lines_[9]) != "NO") meaning = "not FTP, URL or NO: no links";
    report_.Setting("line 10 LinkMode", lines_[9], meaning);
  }

  void CheckMainBoard() {
    report_.Setting("line 11 MainBoard", lines_[10],
                    settings_.MainBoard ? "the main board (conference 0) is converted too"
                                        : "the main board is not converted");
  }

  void CheckConfSelect() {
    const std::string& conf_select = settings_.ConfSelect;
    if (settings_.SelectAll) {
      report_.Setting("line 12 ConfSelect", conf_select, "every conference");
      return;
    }
    const auto failure = Attempt([&] { ReadSelectionInMemory(conf_select, ranges_); });
    report_.Setting(
        "line 12 ConfSelect", conf_select,
        StatusOrStop(report_, failure, Count(ranges_.RangeCount, "item"), ": more than 100 items"));
  }

  void CheckDebugSwitch() {
    report_.Setting(
        "line 13 DebugSwitch", lines_[12],
        settings_.DebugSwitch ? "the run writes the debug log debug.htm" : "no debug log");
  }

  bool CheckPcboardDat(BoardValues& board) {
    const std::string path = PcboardDatPath(settings_.PcbDir);
    const auto failure = Attempt([&] { board = ReadPcboardDat(fs_, settings_.PcbDir); });
    const bool short_file = failure && failure->error_number() == kInputPastEnd;
    const std::string readable = "readable, board name \"" + board.BBSName + "\"";
    // Every run that gets so far writes the index page, which stops on a name too long for
    // its title.
    const auto title_failure =
        failure ? std::nullopt : Attempt([&] { IndexTitleIndent(board.BBSName, path); });
    if (title_failure) report_.MarkStop();
    report_.File("PCBOARD.DAT", path, fs_.HostPathOf(path),
                 title_failure ? readable + ": " + FailureText(*title_failure) +
                                     ", too long for the index page's title: a run stops there"
                               : StatusOrStop(report_, failure, readable,
                                              short_file ? ": fewer than 94 lines" : ""));
    return !failure;
  }

  // The conference stage, its list of conferences written to `list` in place of "dirlist.$$$".
  bool CheckConferences(const std::string& cnames, MemorySink& list) {
    const std::string names = cnames + ".@@@";
    const std::string additions = cnames + ".add";
    const auto names_failure =
        Attempt([&] { const ByteFileReader opened(fs_, names, ReadRole::kConferenceNames); });
    report_.File("CNAMES.@@@", names, fs_.HostPathOf(names),
                 StatusOrStop(report_, names_failure, "readable"));
    const auto additions_failure = Attempt(
        [&] { const ByteFileReader opened(fs_, additions, ReadRole::kConferenceAdditions); });
    report_.File("CNAMES.ADD", additions, fs_.HostPathOf(additions),
                 StatusOrStop(report_, additions_failure, "readable"));
    if (names_failure || additions_failure) return false;

    int64_t selected = 0;
    const auto failure = Attempt([&] {
      TextLineWriter lines(list);
      ConferenceList conferences(fs_, cnames, settings_.MainBoard, lines);
      num_of_conferences_ = conferences.NumOfConferences();
      selected = conferences.ListSelection(ranges_, settings_.SelectAll, status_);
      conferences.Close();
      conferences_listed_ = conferences.ConferencesListed();
      WarnOfConferenceSelection(settings_, num_of_conferences_, selected, status_);
    });
    report_.Line("conference records: " +
                 StatusOrStop(report_, failure,
                              "NumOfConferences " + Digits(num_of_conferences_) + ", " +
                                  Count(selected, "conference") + " selected"));
    return !failure;
  }

  // The directory-list stage: each listed conference's directory-list file, and the directory
  // list written to `list` in place of "dirlist.$$$".
  void CheckDirectoryLists(std::string_view conference_list, MemorySink& list) {
    MemorySource source(conference_list);
    TextLineReader conferences(source);
    DirectoryTable table;
    ConferenceChecks checks(fs_, report_);
    CollectDirectories(fs_, conferences, status_, num_of_conferences_, table, checks);
    conferences_passed_over_ = checks.passed_over();
    TextLineWriter lines(list);
    WriteDirectoryList(table, lines);
    lines.Flush();
  }

  // The conversion stage's choice of directories: each line of the directory list whose text
  // opens and which the skip list does not name gets a page.
  void CheckDirectoryTexts(std::string_view directory_list) {
    MemorySource source(directory_list);
    TextLineReader directories(source);
    TextChecks texts(fs_, report_, settings_, !skip_list_failure_);
    WalkDirectoryList(directories, texts);
    if (members_failure_ && texts.pages() > 0) report_.MarkStop();
    report_.Line("pages a run would write: " + std::to_string(texts.pages()));
    // What a finished run would warn of; a run that stops never gets so far.
    if (!report_.RunCanGoAhead()) return;
    PageTally tally = texts.tally();
    tally.passed_over += conferences_passed_over_;
    WarnOfEmptyPages(tally, settings_, status_);
    WarnOfIndexPageWithoutRows(tally, conferences_listed_, settings_, status_);
  }

  DosFileSystem& fs_;
  CheckReport& report_;
  std::array<std::string, kSettingsLines> lines_;
  Settings settings_;
  RangeTable ranges_;
  Number num_of_conferences_ = 0;
  int64_t conferences_listed_ = 0;
  int64_t conferences_passed_over_ = 0;
  std::optional<Failure> skip_list_failure_;
  std::optional<Failure> members_failure_;
  std::optional<IndexHeader> index_header_;  // once it has been read
  HintsOnlyStatus status_;
  bool link_tree_;
};

}  // namespace

int CheckSetUp(DosFileSystem& fs, ByteSink& out, Diagnostics& diagnostics, bool link_tree) {
  CheckReport report(out);
  SetUpCheck(fs, report, diagnostics, link_tree).Run();
  report.Line(report.RunCanGoAhead() ? "a run can go ahead" : "a run would stop");
  return report.RunCanGoAhead() ? kFinished : kStopped;
}

}  // namespace listora
