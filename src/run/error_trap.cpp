/*
 * Turns a failure that ends a run into what the operator sees. ReportFailure clears the console,
 * then for error 53 writes the line MissingFileMessage picks by failure point. Other errors get
 * three lines: the error number, the failure point's number and the support address.
 */
#include "run/error_trap.h"

#include <string>

#include "text/numbers.h"

namespace listora {

std::string_view SupportAddress() { return LISTORA_SUPPORT_ADDRESS; }

std::string_view MissingFileMessage(FailurePoint point) {
  switch (point) {
    case FailurePoint::kOpenConfiguration:
      return "LISTORA Config file not found";
    case FailurePoint::kOpenCopiedSkipFile:
    case FailurePoint::kOpenSkipFile:
      return "SKIP DIRECTORY file not found";
    case FailurePoint::kOpenPcboardDatFirst:
      return "PCB.DAT file not found";
    case FailurePoint::kOpenIndexHeader:
      return "BBS INDEX file not found";
    case FailurePoint::kOpenConferenceNames:
      return "CNAMES.@@@ file not found";
    case FailurePoint::kOpenConferenceAdditions:
      return "CNAMES.ADD file not found";
    case FailurePoint::kOpenMembersList:
      return "do.lnk file not found";
    default:
      return {};
  }
}

void ReportFailure(const Failure& failure, Console& console) {
  console.Clear();
  if (failure.error_number() == kFileNotFound) {
    const std::string_view message = MissingFileMessage(failure.point());
    // Some points have no message; skipping the write leaves the screen blank.
    if (!message.empty()) console.WriteLine(message);
    console.Show();
    return;
  }
  // NumberItem puts a blank on both sides of a positive number, so 5 reads "Error :  5 " and the
  // next label needs no blank after its colon.
  console.WriteLine("Error : " + NumberItem(static_cast<Number>(failure.error_number())));
  console.WriteLine("Error in Line Number :" +
                    NumberItem(static_cast<Number>(static_cast<int>(failure.point()))));
  console.WriteLine("Notify " + std::string(SupportAddress()) + " of this problem.");
  console.Show();
}

}  // namespace listora
