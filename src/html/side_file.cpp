/*
 * Opens the file at the first piece and keeps it open; after Close, a further piece would open it
 * again.
 */
#include "html/side_file.h"

#include "config/work_files.h"

namespace listora {

void SideFileOnDisk::Overwrite(std::string_view piece) {
  if (!file_)
    file_ = fs_.OpenForWriting(kSideFile, WriteMode::kOverwrite, FailurePoint::kOpenSideFile);
  file_->WriteAt(0, piece, FailurePoint::kWriteSideFile);
}

void SideFileOnDisk::Close() {
  if (!file_) return;
  file_->Close(FailurePoint::kCloseSideFile);
  file_.reset();
}

}  // namespace listora
