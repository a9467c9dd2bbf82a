#include "run/setup_check.h"

#include <optional>
#include <string>

#include "config/drive_map_file.h"
#include "config/path_list.h"
#include "config/selection_list.h"
#include "config/settings.h"
#include "config/setup_hints.h"
#include "config/work_files.h"
#include "host/failure.h"
#include "host/file_streams.h"
#include "html/index_page.h"
#include "html/page_writer.h"
#include "pcboard/conference_list.h"
#include "pcboard/directory_list.h"
#include "pcboard/directory_table.h"
#include "pcboard/file_index.h"
#include "pcboard/pcboard_dat.h"
#include "run/check_report.h"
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

// The lines of a text file, read to its end as the run reads the skip and members lists.
int64_t CountLines(FileSystem& fs, std::string_view path, FailurePoint open_point,
                   FailurePoint read_point) {
  TextFileReader file(fs, path, open_point, read_point);
  int64_t lines = 0;
  for (; file.HasLine(); ++lines) file.lines().NextLine(read_point);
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
  void PassedOver(const Failure&, std::string_view, std::string_view) override {}
  void Warn(std::string_view file, std::string_view warning) override {
    diagnostics_.Warn(file, warning);
  }

 private:
  Diagnostics& diagnostics_;
};

class SetUpCheck {
 public:
  SetUpCheck(DosFileSystem& fs, CheckReport& report, Diagnostics& diagnostics)
      : fs_(fs), report_(report), status_(diagnostics) {}

  void Run() {
    if (!CheckConfiguration() || !CheckDriveMap()) return;
    CheckSettings();
    BoardValues board;
    if (!CheckPcboardDat(board)) return;
    MemorySink conference_list;
    if (!CheckConferences(board.Cnames, conference_list)) return;
    MemorySink directory_list;
    CheckDirectoryLists(conference_list.bytes(), directory_list);
    CheckDirectoryTexts(directory_list.bytes());
  }

 private:
  // The status of a reading that stops a run when it fails.
  std::string Needed(const std::optional<Failure>& failure, std::string good,
                     std::string_view why = {}) {
    if (!failure) return good;
    report_.MarkStop();
    return FailureText(*failure) + std::string(why) + std::string(kStops);
  }

  bool CheckConfiguration() {
    const auto failure = Attempt([&] { lines_ = ReadConfigurationLines(fs_, status_); });
    const bool short_file = failure && failure->error_number() == kInputPastEnd;
    report_.File(
        kConfigurationFile, std::nullopt, fs_.HostPathOf(kConfigurationFile),
        Needed(failure, "readable", short_file ? ": fewer than 13 lines ended by CR LF" : ""));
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
                   failure ? Needed(failure, "")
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
      report_.File("drive " + drive, std::nullopt, parse->map->FolderOf(letter),
                   missing ? FailureText(*missing) : "folder");
    }
    return true;
  }

  void CheckSettings() {
    const Settings& s = settings_;
    IndexHeader index;
    const auto index_failure = Attempt([&] { index = LoadIndexHeader(fs_, s.IndexFile); });
    report_.File("line 1 IndexFile", s.IndexFile, fs_.HostPathOf(s.IndexFile),
                 Needed(index_failure, "readable, " + Count(index.NameCount, "file name")));

    const bool whole = s.SkipLines >= 0 && static_cast<double>(s.SkipLines) ==
                                               static_cast<double>(RoundHalfEven(s.SkipLines));
    report_.Setting("line 2 SkipLines", lines_[1],
                    whole ? Count(RoundHalfEven(s.SkipLines), "header line") + " passed over"
                          : "no whole number: every directory text is passed over whole");

    const std::string pages_folder = s.HtmlDir + "\\";
    const auto html_failure =
        Attempt([&] { fs_.FindFolder(pages_folder, FailurePoint::kCreatePage); });
    report_.File("line 3 HtmlDir", s.HtmlDir, fs_.HostPathOf(pages_folder),
                 Needed(html_failure, "folder", ": no page can be written"));

    const std::string board_folder = s.PcbDir + "\\";
    const auto pcb_failure =
        Attempt([&] { fs_.FindFolder(board_folder, FailurePoint::kOpenPcboardDatFirst); });
    report_.File("line 4 PcbDir", s.PcbDir, fs_.HostPathOf(board_folder),
                 pcb_failure ? FailureText(*pcb_failure) : "folder");

    if (s.HasSkipList()) {
      int64_t lines = 0;
      skip_list_failure_ = Attempt([&] {
        lines =
            CountLines(fs_, s.SkipFile, FailurePoint::kOpenSkipFile, FailurePoint::kReadSkipFile);
      });
      report_.File("line 5 SkipFile", s.SkipFile, fs_.HostPathOf(s.SkipFile),
                   Needed(skip_list_failure_, "readable, " + Count(lines, "line")));
    } else {
      report_.Setting("line 5 SkipFile", s.SkipFile, "no skip list");
    }

    if (s.MembersAll) {
      report_.Setting("line 6 MembersFile", s.MembersFile, "no members list: every page is open");
    } else {
      int64_t lines = 0;
      members_failure_ = Attempt([&] {
        lines = CountLines(fs_, s.MembersFile, FailurePoint::kOpenMembersList,
                           FailurePoint::kReadMembersList);
      });
      report_.File("line 6 MembersFile", s.MembersFile, fs_.HostPathOf(s.MembersFile),
                   members_failure_
                       ? FailureText(*members_failure_) + ", a run stops at its first page"
                       : "readable, " + Count(lines, "line"));
    }

    const bool ftp = s.LinkMode == LinkKind::kFtp;
    const bool url = s.LinkMode == LinkKind::kUrl;
    report_.Setting("line 7 FtpHost", s.FtpHost,
                    ftp ? "host of the file links" : "not used: LinkMode is not FTP");
    report_.Setting("line 8 WebBase", s.WebBase, "host and path of the index page's links");
    report_.Setting("line 9 UrlBase", s.UrlBase,
                    url ? "prefix of the file links" : "not used: LinkMode is not URL");
    std::string link_meaning = "no links";
    if (ftp) link_meaning = "FTP links";
    if (url)
      link_meaning = s.MembersAll ? "URL links"
                                  : "URL mode: no links while a members "
                                    "list is named";
    if (!ftp && !url && UpperCase(lines_[9]) != "NO") {
      link_meaning = "not FTP, URL or NO: no links";
    }
    report_.Setting("line 10 LinkMode", lines_[9], link_meaning);
    report_.Setting("line 11 MainBoard", lines_[10],
                    s.MainBoard ? "the main board (conference 0) is converted too"
                                : "the main board is not converted");

    if (s.SelectAll) {
      report_.Setting("line 12 ConfSelect", s.ConfSelect, "every conference");
    } else {
      const auto failure = Attempt([&] { ReadSelectionInMemory(s.ConfSelect, ranges_); });
      report_.Setting("line 12 ConfSelect", s.ConfSelect,
                      Needed(failure, Count(ranges_.RangeCount, "item"), ": more than 100 items"));
    }
    report_.Setting("line 13 DebugSwitch", lines_[12],
                    s.DebugSwitch ? "the run writes the debug log debug.htm" : "no debug log");
  }

  bool CheckPcboardDat(BoardValues& board) {
    const std::string path = PcboardDatPath(settings_.PcbDir);
    const auto failure = Attempt([&] { board = ReadPcboardDat(fs_, settings_.PcbDir); });
    const bool short_file = failure && failure->error_number() == kInputPastEnd;
    const std::string readable = "readable, board name \"" + BoardText(board.BBSName) + "\"";
    const auto title_failure = failure ? std::nullopt : IndexTitleFailure(board.BBSName);
    if (title_failure) report_.MarkStop();
    report_.File("PCBOARD.DAT", path, fs_.HostPathOf(path),
                 title_failure
                     ? readable + ": " + FailureText(*title_failure) +
                           ", too long for the index page's title: a run stops there"
                     : Needed(failure, readable, short_file ? ": fewer than 94 lines" : ""));
    return !failure;
  }

  // The index page centres the board name in its title, and is written by every run that gets
  // so far: a name too long for it stops the run there. Written into memory, with no pages.
  std::optional<Failure> IndexTitleFailure(std::string_view bbs_name) {
    return Attempt([&] {
      MemorySource no_pages("");
      TextLineReader contents(no_pages);
      MemorySink page;
      TextLineWriter lines(page);
      WriteIndexPage(contents, lines, bbs_name, settings_.WebBase);
    });
  }

  // The conference stage, its list of conferences written to `list` in place of "dirlist.$$$".
  bool CheckConferences(const std::string& cnames, MemorySink& list) {
    const std::string names = cnames + ".@@@";
    const std::string additions = cnames + ".add";
    const auto names_failure =
        Attempt([&] { fs_.OpenForReading(names, FailurePoint::kOpenConferenceNames); });
    report_.File("CNAMES.@@@", names, fs_.HostPathOf(names), Needed(names_failure, "readable"));
    const auto additions_failure =
        Attempt([&] { fs_.OpenForReading(additions, FailurePoint::kOpenConferenceAdditions); });
    report_.File("CNAMES.ADD", additions, fs_.HostPathOf(additions),
                 Needed(additions_failure, "readable"));
    if (names_failure || additions_failure) return false;

    Number num_of_conferences = 0;
    int64_t selected = 0;
    const auto failure = Attempt([&] {
      TextLineWriter lines(list);
      ConferenceList conferences(fs_, cnames, settings_.MainBoard, lines);
      num_of_conferences = conferences.NumOfConferences();
      if (settings_.SelectAll) SetAllRange(ranges_, num_of_conferences);
      SelectionWalk walk(ranges_, num_of_conferences);
      while (const std::optional<int64_t> conference = walk.Next()) {
        conferences.ListConference(*conference, status_);
        ++selected;
      }
      conferences.Close();
    });
    report_.Line("conference records: " +
                 Needed(failure, "NumOfConferences " + Digits(num_of_conferences) + ", " +
                                     Count(selected, "conference") + " selected"));
    return !failure;
  }

  // The directory-list stage: each listed conference's directory-list file, and the directory
  // list written to `list` in place of "dirlist.$$$".
  void CheckDirectoryLists(std::string_view conference_list, MemorySink& list) {
    MemorySource source(conference_list);
    TextLineReader conferences(source);
    DirectoryTable table;
    while (conferences.HasLine()) {
      const std::string_view line = conferences.NextLine(FailurePoint::kReadConferenceLine);
      const size_t known = table.EntryCount();
      const auto failure = Attempt([&] { AddConferenceDirectories(fs_, line, table); });
      const std::string added = Count(static_cast<int64_t>(table.EntryCount() - known),
                                      "new directory", "new directories");
      const std::string_view path = DirListPathOfLine(line);
      report_.File(
          "conference " + std::string(TrimBlanks(Columns(line, 1, 9))), path, fs_.HostPathOf(path),
          failure
              ? FailureText(*failure) + ", the rest of the conference passed over (" + added + ")"
              : "readable, " + added);
    }
    TextLineWriter lines(list);
    WriteDirectoryList(table, lines);
    lines.Flush();
  }

  // The conversion stage's choice of directories: each line of the directory list whose text
  // opens and which the skip list does not name gets a page.
  void CheckDirectoryTexts(std::string_view directory_list) {
    MemorySource source(directory_list);
    TextLineReader directories(source);
    PathList skip_list(settings_.SkipFile, PathList::LineForm::kTrimmed,
                       FailurePoint::kOpenSkipFile, FailurePoint::kReadSkipFile);
    const bool skips = settings_.HasSkipList() && !skip_list_failure_;
    int64_t page_number = 0;
    int64_t pages = 0;
    while (directories.HasLine()) {
      ++page_number;
      const DirectoryEntry entry =
          ParseDirectoryListLine(directories.NextLine(FailurePoint::kReadDirectoryListLine));
      // The closing line, which names no text: a number but never a page.
      if (entry.Path.empty()) continue;
      bool skipped = false;
      const auto skip_failure =
          Attempt([&] { skipped = skips && skip_list.Holds(fs_, entry.Path); });
      std::string status;
      if (skip_failure) {
        status = "skip list " + Needed(skip_failure, "");
      } else if (skipped) {
        status = "in the skip list, no page";
      } else {
        const auto failure =
            Attempt([&] { fs_.OpenForReading(entry.Path, FailurePoint::kOpenDirectoryText); });
        if (!failure) ++pages;
        status = failure ? FailureText(*failure) + ", passed over: no page"
                         : "readable, page " +
                               BoardText(UpperCase(PageFileName(settings_.HtmlDir, page_number)));
      }
      report_.File("directory text", entry.Path, fs_.HostPathOf(entry.Path), status);
    }
    if (members_failure_ && pages > 0) report_.MarkStop();
    report_.Line("pages a run would write: " + std::to_string(pages));
  }

  DosFileSystem& fs_;
  CheckReport& report_;
  std::array<std::string, kSettingsLines> lines_;
  Settings settings_;
  RangeTable ranges_;
  std::optional<Failure> skip_list_failure_;
  std::optional<Failure> members_failure_;
  HintsOnlyStatus status_;
};

}  // namespace

int CheckSetUp(DosFileSystem& fs, ByteSink& out, Diagnostics& diagnostics) {
  CheckReport report(out);
  SetUpCheck(fs, report, diagnostics).Run();
  report.Line(report.RunCanGoAhead() ? "a run can go ahead" : "a run would stop");
  return report.RunCanGoAhead() ? kFinished : kStopped;
}

}  // namespace listora
