#ifndef LISTORA_HTML_SIDE_FILE_H_
#define LISTORA_HTML_SIDE_FILE_H_

#include <memory>
#include <string_view>

#include "base/file_role.h"
#include "host/file_system.h"

namespace listora {

// "listora.x" in the current folder: every URL link's name piece is written over its first
// bytes, never shortening it. Nothing reads it; it stays after the run.
class SideFile {
 public:
  virtual ~SideFile() = default;
  virtual void Overwrite(std::string_view piece) = 0;
};

// Keeps "listora.x" open from the first URL link to the end of the stage, writing each piece at
// byte 0, so that the file always holds what reopening it for every piece would leave.
class SideFileOnDisk : public SideFile {
 public:
  explicit SideFileOnDisk(FileSystem& fs) : fs_(fs) {}
  void Overwrite(std::string_view piece) override;
  // Closes the file when it was written, reporting a failed close.
  void Close();

 private:
  FileSystem& fs_;
  const WritePoints points_ = FailurePointsOf(WriteRole::kLinkSideFile);
  std::unique_ptr<WritableFile> file_;
};

}  // namespace listora

#endif  // LISTORA_HTML_SIDE_FILE_H_
