#ifndef LISTORA_BASE_FAILURE_H_
#define LISTORA_BASE_FAILURE_H_

#include <exception>
#include <string>
#include <utility>

#include "base/error_number.h"
#include "base/failure_point.h"

namespace listora {

// The one failure type of the program: what went wrong and which statement failed.
// Raised by the host layer and the stages; caught only where a failure policy applies.
// For the operator's diagnostics on standard error it also says where: the path of the file
// it concerns, as the settings or PCBoard's files give it, put on by whoever raises it (the
// host for what it met, the reader or writer of the file for what the file holds), and what
// was wrong, told with the host paths involved (a DOS-side text in it is put in as
// PrintableDosText gives it). Neither ever reaches the screen, the log, the work files or the
// pages.
class Failure : public std::exception {
 public:
  Failure(int error_number, FailurePoint point) : error_number_(error_number), point_(point) {}
  // `dos_path` is empty for a failure that concerns no file.
  Failure(int error_number, FailurePoint point, std::string dos_path, std::string reason)
      : error_number_(error_number),
        point_(point),
        dos_path_(std::move(dos_path)),
        reason_(std::move(reason)) {}

  int error_number() const { return error_number_; }
  FailurePoint point() const { return point_; }
  const std::string& dos_path() const { return dos_path_; }
  const std::string& reason() const { return reason_; }
  const char* what() const noexcept override { return "listora failure"; }

 private:
  int error_number_;
  FailurePoint point_;
  std::string dos_path_;
  std::string reason_;
};

}  // namespace listora

#endif  // LISTORA_BASE_FAILURE_H_
