#include "html/side_file.h"

#include "config/work_files.h"

namespace listora {

void SideFileOnDisk::Overwrite(std::string_view piece) {
  if (!file_) file_ = fs_.OpenForWriting(kSideFile, WriteMode::kOverwrite, points_.open);
  file_->WriteAt(0, piece, points_.write);
}

void SideFileOnDisk::Close() {
  if (!file_) return;
  file_->Close(points_.close);
  file_.reset();
}

}  // namespace listora
