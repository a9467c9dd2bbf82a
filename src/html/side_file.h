#ifndef LISTORA_HTML_SIDE_FILE_H_
#define LISTORA_HTML_SIDE_FILE_H_

#include <memory>
#include <string>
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

// "listora.x" as the pieces written over its first bytes leave it. Each piece goes into an image
// of those bytes, and the image is written at byte 0 once a page is done (Flush) and at the end
// of the stage: after every page, and after the run, the file holds what writing every piece
// over it would leave, with one write a page instead of one a linked name. It is opened at its
// first write and kept open to the end of the stage.
class SideFileOnDisk : public SideFile {
 public:
  explicit SideFileOnDisk(FileSystem& fs) : fs_(fs) {}
  // A run stopped by a failure leaves the file as writing every piece so far would have.
  ~SideFileOnDisk() override;
  SideFileOnDisk(const SideFileOnDisk&) = delete;
  SideFileOnDisk& operator=(const SideFileOnDisk&) = delete;
  void Overwrite(std::string_view piece) override;
  // Writes the pieces that came since the last flush.
  void Flush();
  // Flushes, then closes the file when it was written, reporting a failed close.
  void Close();

 private:
  FileSystem& fs_;
  const WritePoints points_ = FailurePointsOf(WriteRole::kLinkSideFile);
  std::unique_ptr<WritableFile> file_;
  // Byte k is that of the last piece long enough to reach it, as written over each other.
  std::string image_;
  bool pending_ = false;  // pieces came since the image was written
};

}  // namespace listora

#endif  // LISTORA_HTML_SIDE_FILE_H_
