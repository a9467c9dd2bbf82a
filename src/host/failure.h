#ifndef LISTORA_HOST_FAILURE_H_
#define LISTORA_HOST_FAILURE_H_

#include <exception>

#include "host/failure_point.h"

namespace listora {

// The numbered kinds of failure the error report can show.
enum ErrorNumber : int {
  kInvalidArgument = 5,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kFileNotFound = 53,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The one failure type of the program: what went wrong and which statement failed.
// Raised by the host layer and the stages; caught only where a failure policy applies.
class Failure : public std::exception {
 public:
  Failure(int error_number, FailurePoint point) : error_number_(error_number), point_(point) {}

  int error_number() const { return error_number_; }
  FailurePoint point() const { return point_; }
  const char* what() const noexcept override { return "listora failure"; }

 private:
  int error_number_;
  FailurePoint point_;
};

}  // namespace listora

#endif  // LISTORA_HOST_FAILURE_H_
