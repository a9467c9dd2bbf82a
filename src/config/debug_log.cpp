/*
 * Writes the sections of the debug log through the one writer held in file_. Create() and Reopen()
 * put a writer there and Close() takes it away. The section methods test enabled_ and not file_,
 * and their text ends up in Line(), which uses file_ unchecked. In an enabled log they may
 * therefore be called only between an opening and the next Close().
 */
#include "config/debug_log.h"

#include <cstdint>
#include <string>

#include "config/work_files.h"

namespace listora {

void DebugLog::Create() {
  if (!enabled_) return;
  file_ = std::make_unique<TextFileWriter>(fs_, kDebugLogFile, WriteMode::kCreate,
                                           WriteRole::kDebugLog);
}

void DebugLog::Reopen() {
  if (!enabled_) return;
  // The new writer is made before the one in file_ is destroyed, so Close() has to come first.
  file_ = std::make_unique<TextFileWriter>(fs_, kDebugLogFile, WriteMode::kAppend,
                                           WriteRole::kReopenedDebugLog);
}

void DebugLog::Close() {
  // Tests the writer, not enabled_, so closing a disabled or already closed log does nothing.
  if (!file_) return;
  file_->Close();
  file_.reset();
}

void DebugLog::CopyInputs(std::string_view skip_file, bool has_skip_list) {
  if (!enabled_) return;
  // Written by Line() and not Section(), so no blank line comes before this heading.
  Line("====== listora.cfg ======");
  CopyFile(kConfigurationFile, ReadRole::kConfigurationCopy);
  Section("====== clist.$$$======");
  CopyFile(kSelectionFile, ReadRole::kSelectionListCopy);
  if (has_skip_list) {
    Section("====== skip directory contents ======");
    CopyFile(skip_file, ReadRole::kSkipListCopy);
  }
}

void DebugLog::Groups(int range_count) {
  if (!enabled_) return;
  Section("====== Conference Groups ======");
  Line(NumberItem(static_cast<Number>(range_count)));
}

void DebugLog::Board(std::string_view bbs_name, std::string_view cnames) {
  if (!enabled_) return;
  Section("====== PCBOARD DAT VARIABLES ======");
  Line("GenDir$= ");
  Line("BBSName$= " + std::string(bbs_name));
  Line("Cnames$= " + std::string(cnames));
}

void DebugLog::Conferences(Number num_of_conferences) {
  if (!enabled_) return;
  Section("====== Number of Conferences ======");
  Line("NumOfConferences= " + NumberText(num_of_conferences));
}

// Copies what dirlist.$$$ holds at the moment of the call. Two stages write that file in turn, so
// the place of the call decides which list the log shows.
void DebugLog::CopyDirectoryList() {
  if (!enabled_) return;
  Section("====== dirlist.$$$ ======");
  CopyFile(kDirectoryListFile, ReadRole::kDirectoryListCopy);
}

void DebugLog::ConversionHeading() {
  if (!enabled_) return;
  Section("====== File text listings being processed ======");
}

void DebugLog::Page(std::string_view directory_path, std::string_view page_file_name) {
  if (!enabled_) return;
  Line(std::string(directory_path) + " - " + std::string(page_file_name));
}

void DebugLog::ClosingCopies(std::string_view pcboard_dat) {
  if (!enabled_) return;
  Section("====== CONTENTS PAGE ======");
  CopyFile(kContentsFile, ReadRole::kContentsCopy);
  Section("====== PCBOARD.DAT ======");
  PcboardDatSummary(pcboard_dat);
}

void DebugLog::Section(std::string_view heading) {
  Line("");
  Line(heading);
}

void DebugLog::Line(std::string_view text) { file_->WriteLine(text); }

void DebugLog::CopyFile(std::string_view path, ReadRole role) {
  TextFileReader source(fs_, path, role);
  while (source.HasLine()) Line(source.ReadLine());
}

// PCBOARD.DAT holds the board's passwords, so the log shows only how many lines it has and
// the two lines the run uses.
void DebugLog::PcboardDatSummary(std::string_view path) {
  TextFileReader source(fs_, path, ReadRole::kPcboardDatCopy);
  int64_t count = 0;
  std::string line31;
  std::string line94;
  while (source.HasLine()) {
    std::string line = source.ReadLine();
    ++count;
    if (count == 31) line31 = std::move(line);
    if (count == 94) line94 = std::move(line);
  }
  Line("Lines in file: " + std::to_string(count));
  Line("Line 31: " + line31);
  Line("Line 94: " + line94);
}

}  // namespace listora
