#ifndef LISTORA_CONFIG_DEBUG_LOG_H_
#define LISTORA_CONFIG_DEBUG_LOG_H_

#include <memory>
#include <string_view>

#include "host/file_streams.h"
#include "host/file_system.h"
#include "text/numbers.h"

namespace listora {

// The plain-text diagnostic log "debug.htm" (CR LF lines, no HTML despite the name): copies
// of the run's inputs and work lists and one line per page, in sections headed by
// "====== ... ======". A disabled log writes nothing and touches no file.
class DebugLog {
 public:
  DebugLog(FileSystem& fs, bool enabled) : fs_(fs), enabled_(enabled) {}

  // Creates the log empty, replacing an earlier run's.
  void Create();
  // Opens it again for appending after a Close().
  void Reopen();
  void Close();

  // The inputs of a list selection: the configuration, the selection list, the skip file.
  void CopyInputs(std::string_view skip_file, bool has_skip_list);
  void Groups(int range_count);
  void Board(std::string_view bbs_name, std::string_view cnames);
  void Conferences(Number num_of_conferences);
  void CopyDirectoryList();
  void ConversionHeading();
  void Page(std::string_view directory_path, std::string_view page_file_name);
  // The closing sections: "contents.$$$", and what may be shown of PCBOARD.DAT.
  void ClosingCopies(std::string_view pcboard_dat);

 private:
  void Section(std::string_view heading);
  void Line(std::string_view text);
  void CopyFile(std::string_view path, ReadRole role);
  void PcboardDatSummary(std::string_view path);

  FileSystem& fs_;
  bool enabled_;
  std::unique_ptr<TextFileWriter> file_;
};

}  // namespace listora

#endif  // LISTORA_CONFIG_DEBUG_LOG_H_
