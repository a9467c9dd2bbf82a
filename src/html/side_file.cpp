#include "html/side_file.h"

#include "base/failure.h"
#include "config/work_files.h"

namespace listora {

SideFileOnDisk::~SideFileOnDisk() {
  try {
    Flush();
  } catch (const Failure&) {
    // The run is stopping for a failure already; the file keeps what reached it.
  }
}

void SideFileOnDisk::Overwrite(std::string_view piece) {
  if (image_.size() < piece.size()) image_.resize(piece.size());
  image_.replace(0, piece.size(), piece);
  pending_ = true;
}

void SideFileOnDisk::Flush() {
  if (!pending_) return;
  if (!file_) file_ = fs_.OpenForWriting(kSideFile, WriteMode::kOverwrite, points_.open);
  file_->WriteAt(0, image_, points_.write);
  pending_ = false;
}

void SideFileOnDisk::Close() {
  Flush();
  if (!file_) return;
  file_->Close(points_.close);
  file_.reset();
}

}  // namespace listora
